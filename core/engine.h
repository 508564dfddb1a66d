// Engine — the scene, the frame loop and the services behaviours use. One per running game.
//
// [SECTION] frame       Tick, time, time scale, time holds, physics step
// [SECTION] services    input, physics, random (the launch's and the run's), the run tape, media, haptics,
//                       the sound and music switches, prefs, web, clock, clipboard, widgets
// [SECTION] objects     create, clone, destroy, keep across loads, find by tag
// [SECTION] named calls an operation of every behaviour of an object, by name, with a number
// [SECTION] scenes      registry by name and build position, load, background load
// [SECTION] app         pause and resume, quit, debug drawing
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/async_operation.h"
#include "core/audio_switches.h"
#include "core/frame_time.h"
#include "core/maths.h"
#include "core/object_template.h"
#include "core/ref.h"
#include "core/screen_strips.h"

class Behaviour;
class Camera;
class Canvas;
class Clock;
class Clipboard;
class Component;
class DebugDraw;
class Engine;
class EventCounters;
class EventSystem;
class FileWorker;
class Haptics;
class Input;
class InputSource;
class MediaBackend;
class Physics;
class Random;
class RunTape;
class SavedPrefs;
class Scene;
class SceneObject;
class Scheduler;
class UiModal;
class WebClient;

// Draws a frame between step 6 and step 7 (the platform's renderer).
class FrameRenderer {
 public:
  virtual ~FrameRenderer() = default;
  virtual void Draw(Engine& engine) = 0;
};

class Engine {
 public:
  using SceneBuilder = std::function<void(Scene& scene)>;

  Engine();
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  // [SECTION] frame
  // One frame, in this order:
  //   0. time advances (real × time scale, capped; a simulated clock by the real time); input and
  //      finished web requests come in (waiting for those in flight when the web client is told to),
  //      and finished file work
  //   1. a requested scene load takes effect: the old scene goes (but objects kept across loads),
  //      the new one gets OnCreate and OnEnable for every active behaviour, in creation order
  //   2. OnStart of every enabled behaviour that has not had it
  //   3. physics steps due (zero or several, at most what one capped frame and a step of carry
  //      hold): every OnPhysicsStep, then contacts, then OnTriggerBegin/OnTriggerEnd on both
  //      objects' behaviours
  //   4. widget events (pointer, submit, text), then every OnFrame
  //   5. delayed named calls that are due, then routines that are due
  //   6. every OnLateFrame
  //   7. drawing (by the platform), then destruction of what was destroyed during the frame
  // A replay playing faster than real time runs several frames in one Tick and draws the last.
  // Steps 3, 4 and 6 visit only the behaviours in that step's live list: started, enabled on an
  // active object, not removed, and overriding the step; pooled (inactive) objects cost nothing.
  // Changes made during one of these passes:
  //   - a behaviour enabled (or its object activated) during a pass runs in that pass only if it
  //     comes later in creation order than the one running;
  //   - a behaviour disabled, deactivated, removed or destroyed during a pass gets no further
  //     step in it;
  //   - ones created during the pass (or never started yet) wait for the next frame's OnStart.
  void Tick(float realDeltaSeconds);
  const FrameTime& Time() const { return time_; }
  // The game's own time scale. While time is held the effective one (Time().timeScale) is 0, but
  // this keeps what the game set: a game that pauses itself during a hold stays paused after it.
  float TimeScale() const { return gameTimeScale_; }
  void SetTimeScale(float scale);              // 0 pauses; negative is taken as 0, beyond 100 as 100
  // Holds the game's time, counted (an advert over the game): while any hold lasts, scaled time
  // stands still from the next frame on (frame time 0, no physics steps, timed waits and delayed
  // calls wait); real time goes on. The last release brings back the game's own time scale.
  void HoldTime();
  void ReleaseTime();                          // one hold less; an unmatched release is ignored
  bool TimeHeld() const { return timeHolds_ > 0; }
  void SetFixedStep(float seconds);            // physics step length (default 0.02; 0.0005 … 10 s)
  std::uint64_t FrameCount() const { return time_.frameCount; }
  std::uint64_t PhysicsStepsLastFrame() const { return physicsStepsLastFrame_; }
  // The steps that run every frame from a live list, and what those lists hold (tests, F3 overlay).
  enum class Step : std::uint8_t { PhysicsStep, Frame, LateFrame };
  static constexpr int kStepCount = 3;
  std::size_t LiveCount(Step step) const;                      // behaviours in the list now
  std::uint64_t StepsRunLastFrame() const { return stepsRunLastFrame_; }  // calls in the last Tick

  // [SECTION] services
  Input& GetInput() { return *input_; }
  Physics& GetPhysics() { return *physics_; }
  Random& Rng() { return *random_; }          // the launch's generator: menus, services, new run seeds
  // The run's own stream, seeded as each run starts (RunTape): every draw of the run scene comes
  // from here, so a run replays the same whatever drew from Rng() before it.
  Random& RunRng() { return *runRandom_; }
  RunTape& Tape() { return *tape_; }          // the run's record and playback, and its controls
  Haptics& GetHaptics() { return *haptics_; }
  AudioSwitches& Audio() { return audio_; }   // SOUND and MUSIC, for every source of every scene
  const AudioSwitches& Audio() const { return audio_; }
  Clock& GetClock() { return *clock_; }
  Clipboard& GetClipboard() { return *clipboard_; }  // in memory until SetClipboard
  WebClient& Web() { return *web_; }
  FileWorker& Files() { return *files_; }      // file work off the main thread
  SavedPrefs& Prefs() { return *prefs_; }      // memory-only until SetPrefs
  MediaBackend& Media() { return *media_; }
  EventCounters& Counters() { return *counters_; }   // game events counted for reports
  Scheduler& GetScheduler() { return *scheduler_; }
  void SetPrefs(SavedPrefs* prefs);            // not owned; none = back to memory-only
  void SetMedia(MediaBackend* media);          // not owned; none = the silent backend
  void SetClipboard(Clipboard* clipboard);     // not owned; none = back to the in-memory one
  void SetRenderer(FrameRenderer* renderer) { renderer_ = renderer; }
  void SetInputSource(InputSource* source) { inputSource_ = source; }  // fed at the start of a frame
  Vec2 ScreenSize() const { return screenSize_; }                   // pixels
  void SetScreenSize(Vec2 pixels) { screenSize_ = pixels; }
  // What the one owner of the screen's edges (the advert stage) keeps there; none by default.
  ScreenStrips ReservedStrips() const { return reservedStrips_; }
  void SetReservedStrips(ScreenStrips strips) { reservedStrips_ = strips; }
  EventSystem* Events() const;                 // the live widget event system, if any
  Camera* MainCamera() const;                  // first active camera tagged "MainCamera"
  const std::vector<Canvas*>& Canvases() const { return canvases_; }  // enabled canvases
  const std::vector<UiModal*>& Modals() const { return modals_; }      // enabled modal panels

  // [SECTION] objects
  // A new, active object under parent, or top level in the active scene (in a scene builder: the
  // scene being built).
  SceneObject& CreateObject(std::string name, SceneObject* parent = nullptr);
  // A fresh copy of a template at a world position and rotation, optionally under a parent; its
  // behaviours get OnCreate and OnEnable before this returns. With active false the copy's root is
  // inactive: none of its components gets a step until it is first activated, when OnCreate and
  // OnEnable run (OnStart before its next frame), as for any object that starts inactive (pools).
  // Inside a scene builder the copy belongs to the scene being built, and its steps wait for that
  // scene to take over, like every object built there.
  SceneObject& Clone(const ObjectTemplate& source, Vec3 position, Quat rotation, SceneObject* parent = nullptr,
                     bool active = true);
  // At the end of the frame, or after delay seconds of scaled time; a delayed destroy of an object
  // kept across loads survives them.
  void Destroy(SceneObject& object, float delay = 0);
  void KeepAcrossLoads(SceneObject& object);           // its whole tree survives scene loads
  SceneObject* FindWithTag(std::string_view tag) const;  // first active object with the tag
  void FindAllWithTag(std::string_view tag, std::vector<SceneObject*>& out) const;
  SceneObject* FindByName(std::string_view name) const;  // first active object with the name
  std::size_t ObjectCount() const;                       // in the active scene and kept ones
  std::size_t ActiveBehaviourCount() const;
  std::uint64_t ClonesMade() const { return clonesMade_; }      // templates cloned so far
  std::uint64_t ScenesLoaded() const { return scenesLoaded_; }  // scenes that took over so far

  // [SECTION] named calls
  // Runs the operation called name on every behaviour of target that offers it; the number goes
  // to an int or float parameter, or is dropped. False, with a log line, when nobody offers it.
  bool SendNamedCall(SceneObject& target, std::string_view name, float number = 0);
  bool SendNamedCallToTag(std::string_view tag, std::string_view name, float number = 0);

  // [SECTION] scenes
  void RegisterScene(std::string name, SceneBuilder builder);  // build position = order registered
  bool HasScene(std::string_view name) const;
  int SceneCount() const { return static_cast<int>(registry_.size()); }
  // A new request replaces one still pending or built and waiting: that scene is torn down unseen
  // (its behaviours leave every list, their routines and delayed calls end) and its operation
  // completes as failed.
  void LoadScene(std::string_view name);       // replaces the current scene at the next frame
  void LoadScene(int buildIndex);
  std::shared_ptr<AsyncOperation> LoadSceneAsync(std::string_view name);  // built next frame, live the one after
  const std::string& ActiveSceneName() const;
  int ActiveSceneIndex() const;
  Scene& ActiveScene() { return *active_; }
  Scene& KeptScene() { return *kept_; }          // objects kept across loads

  // [SECTION] app
  void SetAppPaused(bool paused);              // OnAppPause on every live behaviour, when it changes
  bool AppPaused() const { return appPaused_; }
  void Quit() { quitRequested_ = true; }
  // Every object, of the active scene and kept ones, goes with its disable and destroy steps: what
  // the game does when it closes, so that leaving behaviours can keep what they must.
  void UnloadAll();
  bool QuitRequested() const { return quitRequested_; }
  void DrawDebug(DebugDraw& draw);             // OnDrawDebug of every live behaviour

  // [SECTION] used by components (not by game code)
  void OnComponentAttached(Component& component);
  void OnActiveChanged(SceneObject& object);
  void OnEnabledChanged(Component& component);
  void RemoveComponent(Component& component);
  void RegisterCanvas(Canvas& canvas, bool enabled);
  void RegisterModal(UiModal& modal, bool enabled);
  void RegisterEvents(EventSystem& events, bool enabled);
  bool Building() const { return buildDepth_ > 0; }
  std::uint64_t NextObjectId() { return nextObjectId_++; }
  void Reparent(SceneObject& object, SceneObject* parent);

 private:
  friend class RunTape;  // a replay sets the clocks as its run found them
  void Frame(float realDeltaSeconds, bool draw);
  struct SceneEntry {
    std::string name;
    SceneBuilder builder;
  };
  struct LoadRequest {
    int index;
    std::shared_ptr<AsyncOperation> operation;  // none for a plain load
    std::unique_ptr<Scene> staged;              // built, waiting to take over
    std::uint64_t serial;                       // tells a request from the one that replaced it
  };
  struct DelayedDestroy {
    Ref<SceneObject> object;
    double at;
  };

  int SceneIndex(std::string_view name) const;
  void RequestLoad(int index, std::shared_ptr<AsyncOperation> operation);
  std::unique_ptr<Scene> BuildScene(int index);
  void ApplySceneLoad();
  void ActivateScene(std::unique_ptr<Scene> scene);
  void RunStarts();
  // One entry of a live list; a hole (no behaviour) is left by a removal during that list's pass
  // and keeps its sequence number, so that the list stays sorted by it.
  struct LiveEntry {
    std::uint64_t seq;
    Behaviour* behaviour;
  };
  struct LiveList {
    std::vector<LiveEntry> entries;  // creation order
    std::size_t registered = 0;      // behaviours that override the step; entries never exceed it
    std::uint64_t inserts = 0;       // tells a pass that entries moved
    bool passing = false;
    bool holes = false;
  };
  void SyncLive(Behaviour& b);       // puts b in or out of its lists, from its state
  void RunPass(Step step, void (Behaviour::*call)());
  void RunPhysics();
  void ProcessDestroys();
  void EnableSteps(Component& c);
  void DisableSteps(Component& c);
  void Propagate(SceneObject& object, bool parentActive);
  void EnsureLifecycle(SceneObject& object);
  void PrepareColliders(SceneObject& object);
  void BeginBuild() { ++buildDepth_; }
  void EndBuild(SceneObject* root);
  void MarkDead(SceneObject& object);
  void FinishComponent(Component& c);
  void FinishRemovals();
  void RetireScene(std::unique_ptr<Scene> scene);
  void FreeDead();
  void MoveTree(SceneObject& object, Scene& to);

  FrameTime time_;
  float gameTimeScale_ = 1;
  int timeHolds_ = 0;
  double physicsAccumulator_ = 0;
  std::uint64_t physicsStepsLastFrame_ = 0;

  std::unique_ptr<Scheduler> scheduler_;
  std::unique_ptr<Input> input_;
  std::unique_ptr<Physics> physics_;
  std::unique_ptr<Random> random_;
  std::unique_ptr<Random> runRandom_;
  std::unique_ptr<RunTape> tape_;
  std::unique_ptr<Haptics> haptics_;
  AudioSwitches audio_;
  std::unique_ptr<Clock> clock_;
  std::unique_ptr<Clipboard> memoryClipboard_;
  Clipboard* clipboard_;
  std::unique_ptr<WebClient> web_;
  std::unique_ptr<FileWorker> files_;
  std::unique_ptr<EventCounters> counters_;
  std::unique_ptr<SavedPrefs> memoryPrefs_;
  std::unique_ptr<MediaBackend> silentMedia_;
  SavedPrefs* prefs_;
  MediaBackend* media_;
  FrameRenderer* renderer_ = nullptr;
  InputSource* inputSource_ = nullptr;
  Vec2 screenSize_{1280, 720};
  ScreenStrips reservedStrips_;

  std::vector<SceneEntry> registry_;
  std::unique_ptr<Scene> active_;
  std::unique_ptr<Scene> kept_;
  std::optional<LoadRequest> load_;
  std::uint64_t loadSerial_ = 0;
  Scene* building_ = nullptr;                     // the scene a builder is filling, if any
  std::vector<std::unique_ptr<Scene>> retired_;  // torn down unseen; freed at FreeDead

  std::vector<Behaviour*> behaviours_;  // creation order; removed ones dropped at frame end
  LiveList live_[kStepCount];
  std::uint64_t stepsRun_ = 0;
  std::uint64_t stepsRunLastFrame_ = 0;
  std::vector<Canvas*> canvases_;
  std::vector<UiModal*> modals_;
  std::vector<Ref<EventSystem>> events_;
  std::vector<Ref<SceneObject>> destroyQueue_;
  std::vector<DelayedDestroy> delayedDestroys_;
  std::vector<Ref<Component>> removedComponents_;
  std::vector<SceneObject*> pendingRoots_;  // cloned while building, lifecycle once it ends
  std::vector<SceneObject*> scratch_;
  std::vector<Behaviour*> toStart_;  // enabled, not yet started: the next RunStarts takes them
  std::vector<Behaviour*> startSweep_;
  bool deadObjects_ = false;
  bool appPaused_ = false;
  bool quitRequested_ = false;
  int buildDepth_ = 0;
  std::uint64_t nextObjectId_ = 1;
  std::uint64_t clonesMade_ = 0;
  std::uint64_t scenesLoaded_ = 0;
  std::uint64_t nextComponentSeq_ = 1;
};
