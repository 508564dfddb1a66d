// Behaviour — the base of every game class: override only the steps you use.
//
// Steps, in the order one frame runs them (Engine::Tick has the whole list):
//   OnStart                once in the behaviour's life, before its first frame, after every
//                          behaviour of a loaded scene has had OnCreate and OnEnable
//   OnPhysicsStep          each fixed physics step due this frame (zero or several)
//   OnTriggerBegin/End     contacts found by that physics step, on both objects' behaviours
//   OnFrame                once per frame
//   (delayed named calls and routines that are due)
//   OnLateFrame            after every behaviour's OnFrame
// Behaviours of an inactive object, or disabled ones, get none of these. Within one step the order
// among behaviours is their creation order.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "core/component.h"
#include "core/frame_time.h"
#include "core/named_op.h"
#include "core/routine.h"

class Collider;
class DebugDraw;
class Input;
class Random;

class Behaviour : public Component {
 public:
  Behaviour();

  // [SECTION] steps (called by the engine only)
  virtual void OnStart() {}
  virtual void OnPhysicsStep() {}
  virtual void OnTriggerBegin(Collider& other) { (void)other; }
  virtual void OnTriggerEnd(Collider& other) { (void)other; }
  virtual void OnFrame() {}
  virtual void OnLateFrame() {}
  virtual void OnAppPause(bool paused) { (void)paused; }  // the app went to the background or back
  virtual void OnDrawDebug(DebugDraw& draw) { (void)draw; }

  // [SECTION] named operations (see named_op.h)
  virtual std::span<const NamedOp> NamedOps() const { return {}; }
  const NamedOp* FindOp(std::string_view name) const;  // none when the class offers no such name

  // [SECTION] engine services
  const FrameTime& Time() const;
  Input& GetInput() const;
  Random& Rng() const;     // the launch's generator (menus)
  Random& RunRng() const;  // the run's own stream: every draw of the run scene

  // [SECTION] delayed named calls: an operation of this behaviour, by name, later
  void Invoke(std::string_view name, float delay);                        // once, after delay
  void InvokeRepeating(std::string_view name, float first, float every);  // after first, then every
  void CancelInvokes();                                                   // all pending of this one
  void CancelInvoke(std::string_view name);
  bool IsInvoking(std::string_view name) const;

  // [SECTION] routines
  void StartRoutine(Routine routine);  // runs now up to its first wait
  void StopRoutines();                 // ends every routine this behaviour runs

  // Removes this behaviour from its object: no further steps from now on, freed at frame end.
  void RemoveFromObject();
  bool Started() const { return started_; }

 private:
  friend class Engine;
  bool started_ = false;
  bool queuedToStart_ = false;  // in the engine's list of behaviours waiting for OnStart
  bool live_ = false;        // in the engine's per-step lists (started, enabled, active, not removed)
  std::uint8_t steps_ = 0;   // the per-frame steps this class overrides, one bit per Engine::Step
};

