// Component — anything attached to a scene object: behaviours, colliders, widgets, media.
//
// Lifecycle, as the engine runs it (the full frame order is written above Engine::Tick):
//   OnCreate   once, the first time the owner is active in the scene (or when added to an
//              active owner); for a loaded scene, after the whole scene is built
//   OnEnable   each time the component becomes enabled on an active owner (right after OnCreate
//              the first time)
//   OnDisable  each time it stops being so (owner deactivated, component disabled, destroyed)
//   OnDestroy  once, when the component or its owner is destroyed, if OnCreate ran
// A component removed from its object gets the same OnDisable and OnDestroy as a destroyed one,
// at the end of the frame or, when a scene load comes first, before the old scene goes.
#pragma once

#include <cstdint>

#include "core/ref.h"

class Behaviour;
class Engine;
class SceneObject;

class Component : public Object {
 public:
  Component() = default;
  ~Component() override = default;

  SceneObject& Owner() const { return *owner_; }   // the scene object this is attached to
  Engine& GetEngine() const;
  bool Enabled() const { return enabled_; }        // own flag
  void SetEnabled(bool enabled);                   // runs OnEnable/OnDisable where that changes
  bool IsActiveAndEnabled() const { return enabledState_; }  // enabled on an active owner
  bool Removed() const { return removed_; }        // destroyed or removed; gets no more steps
  std::uint64_t Sequence() const { return seq_; }  // creation order across the engine

  // First component of type T on the owner (include core/scene_object.h where it is used).
  template <class T, class Owner = SceneObject> T* Get() const {
    return static_cast<const Owner*>(owner_)->template Get<T>();
  }

  // Lifecycle steps (called by the engine only).
  virtual void OnCreate() {}
  virtual void OnEnable() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}

 private:
  friend class Behaviour;
  friend class Engine;
  friend class SceneObject;
  SceneObject* owner_ = nullptr;
  Behaviour* behaviour_ = nullptr;  // this, when the component is a behaviour
  std::uint64_t seq_ = 0;
  bool enabled_ = true;
  bool created_ = false;
  bool destroyed_ = false;  // OnDestroy ran
  bool enabledState_ = false;
  bool removed_ = false;
};
