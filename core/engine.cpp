#include "core/engine.h"

#include <algorithm>
#include <cmath>

#include "core/behaviour.h"
#include "core/camera.h"
#include "core/canvas.h"
#include "core/clipboard.h"
#include "core/clock.h"
#include "core/collider.h"
#include "core/event_counters.h"
#include "core/event_system.h"
#include "core/file_worker.h"
#include "core/haptics.h"
#include "core/input.h"
#include "core/log.h"
#include "core/media_backend.h"
#include "core/physics.h"
#include "core/random.h"
#include "core/run_tape.h"
#include "core/saved_prefs.h"
#include "core/scene.h"
#include "core/scene_object.h"
#include "core/scheduler.h"
#include "core/web_client.h"

Engine::Engine()
    : scheduler_(std::make_unique<Scheduler>(time_)),
      input_(std::make_unique<Input>()),
      physics_(std::make_unique<Physics>(*this)),
      random_(std::make_unique<Random>(1)),
      runRandom_(std::make_unique<Random>(1)),
      tape_(std::make_unique<RunTape>(*this)),
      haptics_(std::make_unique<Haptics>(*this)),
      clock_(std::make_unique<Clock>()),
      memoryClipboard_(std::make_unique<Clipboard>()),
      clipboard_(memoryClipboard_.get()),
      web_(std::make_unique<WebClient>()),
      files_(std::make_unique<FileWorker>()),
      counters_(std::make_unique<EventCounters>()),
      memoryPrefs_(std::make_unique<SavedPrefs>()),
      silentMedia_(std::make_unique<SilentMedia>()),
      prefs_(memoryPrefs_.get()),
      media_(silentMedia_.get()),
      active_(std::make_unique<Scene>(*this, "", -1)),
      kept_(std::make_unique<Scene>(*this, "KeptAcrossLoads", -1)) {
  behaviours_.reserve(1024);
  toStart_.reserve(256);
  startSweep_.reserve(256);
  modals_.reserve(16);
  destroyQueue_.reserve(64);
  delayedDestroys_.reserve(256);  // bullets, missiles and effects timed out while driving
  scratch_.reserve(256);
}

Engine::~Engine() {
  // Objects go first (their components still reach the services), without lifecycle steps.
  load_.reset();
  retired_.clear();
  active_.reset();
  kept_.reset();
}

void Engine::SetTimeScale(float scale) {
  gameTimeScale_ = std::isnan(scale) ? 0.0f : std::clamp(scale, 0.0f, FrameTime::kLargestTimeScale);
  if (timeHolds_ == 0) time_.timeScale = gameTimeScale_;
}

void Engine::HoldTime() {
  ++timeHolds_;
  time_.timeScale = 0;
}

void Engine::ReleaseTime() {
  if (timeHolds_ == 0) return;
  if (--timeHolds_ == 0) time_.timeScale = gameTimeScale_;
}

void Engine::SetFixedStep(float seconds) {
  if (seconds > FrameTime::kShortestFixedStep && seconds < FrameTime::kLongestFixedStep) time_.fixedDeltaTime = seconds;
}

void Engine::SetPrefs(SavedPrefs* prefs) { prefs_ = prefs ? prefs : memoryPrefs_.get(); }
void Engine::SetMedia(MediaBackend* media) { media_ = media ? media : silentMedia_.get(); }
void Engine::SetClipboard(Clipboard* clipboard) { clipboard_ = clipboard ? clipboard : memoryClipboard_.get(); }

// [SECTION] frame ------------------------------------------------------------------------------

void Engine::Tick(float realDeltaSeconds) {
  const int frames = tape_->FramesThisTick();
  for (int i = 0; i < frames; ++i) Frame(realDeltaSeconds, i + 1 == frames);
}

void Engine::Frame(float realDeltaSeconds, bool draw) {
  files_->Poll();  // first: a replay file read for the tape is taken in the same frame
  tape_->BeginFrame(realDeltaSeconds);
  const float real = FrameTime::RealStep(realDeltaSeconds);
  ++time_.frameCount;
  time_.unscaledDeltaTime = real;
  time_.unscaledTime += real;
  const float scaled = std::min(real * time_.timeScale, time_.maximumDeltaTime);
  time_.deltaTime = time_.frameDeltaTime = scaled;
  time_.time += scaled;

  if (inputSource_) inputSource_->Feed(*input_, time_.frameCount);
  input_->BeginFrame(real);
  clock_->OnFrame(real);
  web_->Poll();

  ApplySceneLoad();                         // 1
  RunStarts();                              // 2
  RunPhysics();                             // 3
  tape_->BeforeWidgets();
  if (EventSystem* events = Events()) events->Process();  // 4
  RunPass(Step::Frame, &Behaviour::OnFrame);
  scheduler_->RunDueInvokes();              // 5
  scheduler_->ResumeDue();
  RunPass(Step::LateFrame, &Behaviour::OnLateFrame);  // 6
  tape_->EndFrame();
  if (renderer_ && draw) renderer_->Draw(*this);  // 7
  ProcessDestroys();
  stepsRunLastFrame_ = stepsRun_;
  stepsRun_ = 0;
}

void Engine::RunStarts() {
  // In creation order. Behaviours enabled by an OnStart (a pool filling itself) start in the same
  // pass: those created later than the one starting join this sweep, earlier ones the next.
  while (!toStart_.empty()) {
    std::sort(toStart_.begin(), toStart_.end(), [](const Behaviour* a, const Behaviour* b) { return a->seq_ < b->seq_; });
    startSweep_.swap(toStart_);
    toStart_.clear();
    for (std::size_t i = 0; i < startSweep_.size(); ++i) {
      Behaviour* b = startSweep_[i];
      b->queuedToStart_ = false;
      if (b->started_ || b->removed_ || !b->enabledState_) continue;
      b->started_ = true;
      SyncLive(*b);
      b->OnStart();
      if (toStart_.empty()) continue;
      const auto later = std::stable_partition(toStart_.begin(), toStart_.end(), [&](const Behaviour* q) { return q->seq_ < b->seq_; });
      for (auto it = later; it != toStart_.end(); ++it) {
        const auto at = std::lower_bound(startSweep_.begin() + static_cast<std::ptrdiff_t>(i) + 1, startSweep_.end(), *it,
                                         [](const Behaviour* x, const Behaviour* y) { return x->seq_ < y->seq_; });
        startSweep_.insert(at, *it);
      }
      toStart_.erase(later, toStart_.end());
    }
    startSweep_.clear();
  }
}

// OverriddenSteps (core/component.h) numbers its bits by Step.
static_assert(static_cast<int>(Engine::Step::PhysicsStep) == 0 && static_cast<int>(Engine::Step::Frame) == 1 &&
              static_cast<int>(Engine::Step::LateFrame) == 2 && Engine::kStepCount == 3);

// A behaviour is in the lists of the steps it overrides while it is started, enabled on an active
// object and not removed. Inserted by sequence number (creation order). Out of a list that a pass
// is walking it leaves a hole with its sequence number, compacted after the pass; otherwise it is
// erased. Entries never outnumber the behaviours registered for the step, and the lists are
// reserved for those when they register: activating a pooled object allocates nothing.
void Engine::SyncLive(Behaviour& b) {
  const bool live = b.started_ && b.enabledState_ && !b.removed_;
  if (live == b.live_) return;
  b.live_ = live;
  for (int s = 0; s < kStepCount; ++s) {
    if (!(b.steps_ & (1u << s))) continue;
    LiveList& list = live_[s];
    auto& e = list.entries;
    auto at = std::lower_bound(e.begin(), e.end(), b.seq_, [](const LiveEntry& x, std::uint64_t seq) { return x.seq < seq; });
    if (live) {
      if (at != e.end() && at->seq == b.seq_) {
        at->behaviour = &b;  // its own hole, left earlier in this pass
      } else {
        e.insert(at, LiveEntry{b.seq_, &b});
        ++list.inserts;
      }
    } else if (at != e.end() && at->behaviour == &b) {
      if (list.passing) {
        at->behaviour = nullptr;
        list.holes = true;
      } else {
        e.erase(at);
      }
    }
  }
}

std::size_t Engine::LiveCount(Step step) const {
  const auto& e = live_[static_cast<int>(step)].entries;
  return static_cast<std::size_t>(std::count_if(e.begin(), e.end(), [](const LiveEntry& x) { return x.behaviour; }));
}

// Walks the step's live list by position. A call that inserted entries (enabled or activated
// behaviours) may have moved the rest: the walk goes on from the first entry after the sequence
// number of the one just run, so a behaviour enabled during the pass runs in it only if it comes
// later in creation order. Removals leave holes, so positions stay put.
void Engine::RunPass(Step step, void (Behaviour::*call)()) {
  LiveList& list = live_[static_cast<int>(step)];
  auto& e = list.entries;
  list.passing = true;
  for (std::size_t i = 0; i < e.size();) {
    // A late street's behaviours lie all over memory: each is asked for a few turns ahead.
    if (i + 8 < e.size()) __builtin_prefetch(e[i + 8].behaviour);
    Behaviour* b = e[i].behaviour;
    if (!b) {
      ++i;
      continue;
    }
    const std::uint64_t seq = e[i].seq;
    const std::uint64_t inserts = list.inserts;
    ++stepsRun_;
    (b->*call)();
    if (list.inserts == inserts) {
      ++i;
    } else {
      i = static_cast<std::size_t>(
          std::upper_bound(e.begin(), e.end(), seq, [](std::uint64_t s, const LiveEntry& x) { return s < x.seq; }) -
          e.begin());
    }
  }
  list.passing = false;
  if (list.holes) {
    list.holes = false;
    std::erase_if(e, [](const LiveEntry& x) { return !x.behaviour; });
  }
}

void Engine::RunPhysics() {
  physicsStepsLastFrame_ = 0;
  const double step = time_.fixedDeltaTime;
  // A frame brings at most its capped length on top of less than a step of carry, so the steps
  // due are held to that whatever the clocks were set to (a replay's first frame): the catch-up
  // ends, and a frame of real play is never cut.
  const double due = physicsAccumulator_ + time_.frameDeltaTime;
  physicsAccumulator_ = std::isnan(due) ? 0.0 : std::clamp(due, -step, time_.maximumDeltaTime + step);
  while (physicsAccumulator_ + 1e-7 >= step) {
    physicsAccumulator_ -= step;
    time_.fixedTime += step;
    time_.inPhysicsStep = true;
    time_.deltaTime = time_.fixedDeltaTime;
    RunPass(Step::PhysicsStep, &Behaviour::OnPhysicsStep);
    physics_->Step();
    time_.inPhysicsStep = false;
    time_.deltaTime = time_.frameDeltaTime;
    ++physicsStepsLastFrame_;
  }
}

// [SECTION] lifecycle --------------------------------------------------------------------------

void Engine::EnableSteps(Component& c) {
  SceneObject& o = *c.owner_;
  if (c.removed_ || o.dead_ || !o.activeInHierarchy_) return;
  if (!c.created_) {
    c.created_ = true;
    c.OnCreate();
  }
  if (c.removed_ || !o.activeInHierarchy_ || !c.enabled_ || c.enabledState_) return;
  c.enabledState_ = true;
  if (c.behaviour_) {
    Behaviour& b = *c.behaviour_;
    if (!b.started_ && !b.queuedToStart_) {
      b.queuedToStart_ = true;
      toStart_.push_back(&b);
    }
    SyncLive(*c.behaviour_);
  }
  c.OnEnable();
}

void Engine::DisableSteps(Component& c) {
  if (!c.enabledState_) return;
  c.enabledState_ = false;
  if (c.behaviour_) SyncLive(*c.behaviour_);
  c.OnDisable();
}

void Engine::Propagate(SceneObject& o, bool parentActive) {
  const bool now = o.activeSelf_ && parentActive;
  if (now == o.activeInHierarchy_) return;
  o.activeInHierarchy_ = now;
  o.scene_->SyncTag(o);
  if (now) o.shownFrame_ = time_.frameCount;
  if (!Building()) {
    for (std::size_t i = 0; i < o.components_.size(); ++i) {
      // A step of this walk turned the object back (an OnEnable deactivated it, an OnDisable
      // activated it): that inner walk has done the rest.
      if (o.activeInHierarchy_ != now) break;
      Component& c = *o.components_[i];
      if (now) {
        EnableSteps(c);
      } else {
        if (c.behaviour_) scheduler_->Stop(*c.behaviour_);  // before OnDisable, which may reactivate
        DisableSteps(c);
      }
    }
  }
  for (std::size_t i = 0; i < o.children_.size(); ++i) Propagate(*o.children_[i], o.activeInHierarchy_);
}

void Engine::EnsureLifecycle(SceneObject& o) {
  if (!o.activeInHierarchy_) return;
  for (std::size_t i = 0; i < o.components_.size() && o.activeInHierarchy_; ++i) EnableSteps(*o.components_[i]);
  for (std::size_t i = 0; i < o.children_.size(); ++i) EnsureLifecycle(*o.children_[i]);
}

void Engine::OnComponentAttached(Component& c) {
  c.seq_ = nextComponentSeq_++;
  if (Behaviour* b = c.behaviour_) {
    behaviours_.push_back(b);
    // Attached other than by Add<T>, the class is unknown: every step (an empty one is harmless).
    b->steps_ = c.type_ ? c.type_->steps : static_cast<std::uint8_t>((1u << kStepCount) - 1);
    for (int s = 0; s < kStepCount; ++s) {
      if (!(b->steps_ & (1u << s))) continue;
      LiveList& list = live_[s];
      if (++list.registered > list.entries.capacity()) list.entries.reserve(std::max<std::size_t>(64, 2 * list.registered));
    }
  }
  if (!Building()) EnableSteps(c);
}

void Engine::OnActiveChanged(SceneObject& o) { Propagate(o, o.parent_ ? o.parent_->activeInHierarchy_ : true); }

void Engine::OnEnabledChanged(Component& c) {
  if (Building()) return;
  if (c.enabled_)
    EnableSteps(c);
  else
    DisableSteps(c);
}

void Engine::RemoveComponent(Component& c) {
  if (c.removed_) return;
  c.removed_ = true;
  if (c.behaviour_) SyncLive(*c.behaviour_);
  removedComponents_.push_back(Ref<Component>(c));
}

void Engine::EndBuild(SceneObject* root) {
  if (root) pendingRoots_.push_back(root);
  if (--buildDepth_ > 0) return;
  // Lifecycle steps of everything built, once the whole tree and its field values exist.
  for (std::size_t i = 0; i < pendingRoots_.size(); ++i) {
    SceneObject* r = pendingRoots_[i];
    if (!r->dead_) EnsureLifecycle(*r);
  }
  pendingRoots_.clear();
}

void Engine::RegisterModal(UiModal& modal, bool enabled) {
  std::erase(modals_, &modal);
  if (enabled) modals_.push_back(&modal);
}

void Engine::RegisterCanvas(Canvas& canvas, bool enabled) {
  std::erase(canvases_, &canvas);
  if (enabled) canvases_.push_back(&canvas);
}

void Engine::RegisterEvents(EventSystem& events, bool enabled) {
  std::erase_if(events_, [&](const Ref<EventSystem>& e) { return !e || e.Get() == &events; });
  if (enabled) events_.push_back(Ref<EventSystem>(events));
}

EventSystem* Engine::Events() const {
  for (const auto& e : events_)
    if (EventSystem* es = e.Get(); es && es->IsActiveAndEnabled()) return es;
  return nullptr;
}

Camera* Engine::MainCamera() const {
  for (const Scene* s : {active_.get(), kept_.get()})
    for (SceneObject* o : s->Tagged("MainCamera"))
      if (Camera* c = o->Get<Camera>(); c && c->IsActiveAndEnabled()) return c;
  return nullptr;
}

// [SECTION] objects ----------------------------------------------------------------------------

SceneObject& Engine::CreateObject(std::string name, SceneObject* parent) {
  Scene& scene = parent ? parent->GetScene() : building_ ? *building_ : *active_;
  return scene.CreateObject(std::move(name), parent);
}

SceneObject& Engine::Clone(const ObjectTemplate& source, Vec3 position, Quat rotation, SceneObject* parent, bool active) {
  ++clonesMade_;
  BeginBuild();
  Scene& scene = parent ? parent->GetScene() : building_ ? *building_ : *active_;
  SceneObject& root = scene.CreateObject(source.Name(), parent);
  source.Build(root);
  root.SetPositionAndRotation(position, rotation);
  if (!active) {
    root.SetActive(false);  // still building: no steps, now or at EndBuild
    PrepareColliders(root);
  }
  EndBuild(&root);
  return root;
}

// An inactive copy's colliders get their physics objects now, so that the frame that first hands
// the copy out allocates nothing for them.
void Engine::PrepareColliders(SceneObject& o) {
  for (const auto& c : o.components_)
    if (auto* collider = c->As<Collider>()) physics_->Prepare(*collider);
  for (SceneObject* child : o.children_) PrepareColliders(*child);
}

void Engine::Reparent(SceneObject& o, SceneObject* parent) {
  o.Moved();
  o.DetachFromParent();
  if (parent) {
    parent->children_.push_back(&o);
    o.parent_ = parent;
    if (&parent->GetScene() != &o.GetScene()) MoveTree(o, parent->GetScene());
  }
  OnActiveChanged(o);
}

void Engine::MoveTree(SceneObject& o, Scene& to) {
  Scene& from = *o.scene_;
  auto it = std::find_if(from.objects_.begin(), from.objects_.end(), [&](const auto& p) { return p.get() == &o; });
  if (it != from.objects_.end()) {
    from.TagLeaves(o);
    std::unique_ptr<SceneObject> moved = std::move(*it);
    from.objects_.erase(it);
    to.Adopt(std::move(moved));
  }
  o.scene_ = &to;
  for (SceneObject* c : o.children_) MoveTree(*c, to);
}

void Engine::KeepAcrossLoads(SceneObject& object) {
  SceneObject& root = object.Root();
  if (&root != &object) Log::Info("'", object.Name(), "' is not top level: its topmost ancestor '", root.Name(), "' is kept");
  if (root.scene_ != kept_.get()) MoveTree(root, *kept_);
}

void Engine::Destroy(SceneObject& object, float delay) {
  if (delay > 0) {
    delayedDestroys_.push_back({Ref<SceneObject>(object), time_.time + delay});
    return;
  }
  if (object.destroyRequested_) return;
  object.destroyRequested_ = true;
  destroyQueue_.push_back(Ref<SceneObject>(object));
}

// The untagged (nearly every object) are not listed by tag: a lookup for them scans the scene.
SceneObject* Engine::FindWithTag(std::string_view tag) const {
  for (const Scene* s : {active_.get(), kept_.get()}) {
    if (tag == Scene::kUntagged) {
      for (const auto& o : s->objects_)
        if (o->activeInHierarchy_ && o->tag_ == tag) return o.get();
    } else if (const auto& tagged = s->Tagged(tag); !tagged.empty()) {
      return tagged.front();
    }
  }
  return nullptr;
}

void Engine::FindAllWithTag(std::string_view tag, std::vector<SceneObject*>& out) const {
  out.clear();
  for (const Scene* s : {active_.get(), kept_.get()}) {
    if (tag == Scene::kUntagged) {
      for (const auto& o : s->objects_)
        if (o->activeInHierarchy_ && o->tag_ == tag) out.push_back(o.get());
    } else {
      const auto& tagged = s->Tagged(tag);
      out.insert(out.end(), tagged.begin(), tagged.end());
    }
  }
}

SceneObject* Engine::FindByName(std::string_view name) const {
  for (const Scene* s : {active_.get(), kept_.get()})
    for (const auto& o : s->objects_)
      if (o->activeInHierarchy_ && o->name_ == name) return o.get();
  return nullptr;
}

std::size_t Engine::ObjectCount() const { return active_->objects_.size() + kept_->objects_.size(); }

std::size_t Engine::ActiveBehaviourCount() const {
  return static_cast<std::size_t>(std::count_if(behaviours_.begin(), behaviours_.end(), [](const Behaviour* b) {
    return b->enabledState_ && !b->removed_;
  }));
}

// Takes an object tree out: disable and destroy steps now, memory at FreeDead.
void Engine::MarkDead(SceneObject& root) {
  // Indices, not iterators: a step below may tear down another tree (a replaced load) here too.
  const std::size_t base = scratch_.size();
  scratch_.push_back(&root);
  for (std::size_t i = base; i < scratch_.size(); ++i)
    for (SceneObject* c : scratch_[i]->children_) scratch_.push_back(c);
  const std::size_t end = scratch_.size();
  for (std::size_t i = base; i < end; ++i) {
    scratch_[i]->destroyRequested_ = true;
    scratch_[i]->dead_ = true;
  }
  for (std::size_t i = base; i < end; ++i)
    for (std::size_t k = 0; k < scratch_[i]->components_.size(); ++k) DisableSteps(*scratch_[i]->components_[k]);
  for (std::size_t i = base; i < end; ++i)
    for (std::size_t k = 0; k < scratch_[i]->components_.size(); ++k) FinishComponent(*scratch_[i]->components_[k]);
  scratch_.resize(base);
  root.DetachFromParent();
  root.Moved();
  deadObjects_ = true;
}

// The last steps of a component that goes (destroyed or removed); then nothing of it runs again.
void Engine::FinishComponent(Component& c) {
  DisableSteps(c);
  if (c.created_ && !c.destroyed_) {
    c.destroyed_ = true;
    c.OnDestroy();
  }
  c.removed_ = true;
  if (c.behaviour_) {
    SyncLive(*c.behaviour_);
    scheduler_->Forget(*c.behaviour_);
  }
}

void Engine::FinishRemovals() {
  for (std::size_t i = 0; i < removedComponents_.size(); ++i)  // their steps may remove more
    if (Component* c = removedComponents_[i].Get()) FinishComponent(*c);
}

// A built scene that never took over: its objects go like destroyed ones, and its memory at FreeDead.
void Engine::RetireScene(std::unique_ptr<Scene> scene) {
  for (std::size_t i = 0; i < scene->objects_.size(); ++i) {
    SceneObject& o = *scene->objects_[i];
    if (!o.parent_ && !o.dead_) MarkDead(o);
  }
  tape_->SceneLeaving(*scene);
  retired_.push_back(std::move(scene));
}

// Memory of everything that went, once its steps have run. Only between passes: at a scene load
// or at the end of a frame.
void Engine::FreeDead() {
  FinishRemovals();
  std::erase_if(toStart_, [](const Behaviour* b) { return b->removed_; });
  std::erase_if(behaviours_, [&](const Behaviour* b) {
    if (!b->removed_) return false;
    for (int s = 0; s < kStepCount; ++s)
      if (b->steps_ & (1u << s)) --live_[s].registered;
    return true;
  });
  for (auto& ref : removedComponents_) {
    Component* c = ref.Get();
    if (!c) continue;
    SceneObject& o = *c->owner_;
    std::erase(o.behaviours_, c->behaviour_);
    std::erase_if(o.components_, [&](const auto& p) { return p.get() == c; });
  }
  removedComponents_.clear();
  retired_.clear();
  if (!deadObjects_) return;
  deadObjects_ = false;
  for (Scene* s : {active_.get(), kept_.get()})
    std::erase_if(s->objects_, [&](const auto& o) {
      if (o->dead_) s->TagLeaves(*o);
      return o->dead_;
    });
}

void Engine::ProcessDestroys() {
  if (!delayedDestroys_.empty()) {
    for (auto& d : delayedDestroys_)
      if (SceneObject* o = d.object.Get(); o && d.at <= time_.time) Destroy(*o);
    std::erase_if(delayedDestroys_, [&](const DelayedDestroy& d) { return !d.object || d.at <= time_.time; });
  }
  // Destroy steps may destroy more; take them in the same frame.
  for (std::size_t i = 0; i < destroyQueue_.size(); ++i)
    if (SceneObject* o = destroyQueue_[i].Get(); o && !o->dead_) MarkDead(*o);
  destroyQueue_.clear();
  if (!removedComponents_.empty() || deadObjects_ || !retired_.empty()) FreeDead();
}

// [SECTION] named calls ------------------------------------------------------------------------

bool Engine::SendNamedCall(SceneObject& target, std::string_view name, float number) {
  bool offered = false;
  const auto& list = target.behaviours_;
  for (std::size_t i = 0; i < list.size(); ++i) {
    Behaviour* b = list[i];
    if (b->removed_) continue;
    if (const NamedOp* op = b->FindOp(name)) {
      op->call(*b, number);
      offered = true;
    }
  }
  if (!offered) Log::Error("named call '", name, "' has no receiver on '", target.name_, "'");
  return offered;
}

bool Engine::SendNamedCallToTag(std::string_view tag, std::string_view name, float number) {
  SceneObject* target = FindWithTag(tag);
  if (!target) {
    Log::Error("named call '", name, "': no active object tagged '", tag, "'");
    return false;
  }
  return SendNamedCall(*target, name, number);
}

// [SECTION] scenes -----------------------------------------------------------------------------

void Engine::RegisterScene(std::string name, SceneBuilder builder) {
  if (HasScene(name)) {
    Log::Error("scene '", name, "' is registered twice; the first stays");
    return;
  }
  registry_.push_back({std::move(name), std::move(builder)});
}

int Engine::SceneIndex(std::string_view name) const {
  for (std::size_t i = 0; i < registry_.size(); ++i)
    if (registry_[i].name == name) return static_cast<int>(i);
  return -1;
}

bool Engine::HasScene(std::string_view name) const { return SceneIndex(name) >= 0; }

const std::string& Engine::ActiveSceneName() const { return active_->Name(); }
int Engine::ActiveSceneIndex() const { return active_->BuildIndex(); }

void Engine::RequestLoad(int index, std::shared_ptr<AsyncOperation> operation) {
  if (index >= 0 && !tape_->AllowsLoad()) {
    // What the run did next is not part of its replay: the replay stays on its run.
    Log::Info("replay: the run's scene load is not played");
    if (operation) {
      operation->failed = true;
      operation->done = true;
    }
    return;
  }
  std::optional<LoadRequest> replaced = std::move(load_);
  load_ = LoadRequest{index, std::move(operation), nullptr, ++loadSerial_};
  if (!replaced) return;
  if (replaced->operation) {
    replaced->operation->failed = true;
    replaced->operation->done = true;
  }
  if (replaced->staged) RetireScene(std::move(replaced->staged));
}

void Engine::LoadScene(std::string_view name) {
  const int index = SceneIndex(name);
  if (index < 0) {
    Log::Error("scene '", name, "' is not in the build; load ignored");
    return;
  }
  RequestLoad(index, nullptr);
}

void Engine::LoadScene(int buildIndex) {
  if (buildIndex < 0 || buildIndex >= SceneCount()) {
    Log::Error("no scene at build position ", buildIndex, "; load ignored");
    return;
  }
  RequestLoad(buildIndex, nullptr);
}

std::shared_ptr<AsyncOperation> Engine::LoadSceneAsync(std::string_view name) {
  auto op = std::make_shared<AsyncOperation>();
  const int index = SceneIndex(name);
  if (index < 0) {
    Log::Error("scene '", name, "' is not in the build; load ignored");
    op->failed = true;
    op->done = true;
    return op;
  }
  RequestLoad(index, op);
  return op;
}

std::unique_ptr<Scene> Engine::BuildScene(int index) {
  auto scene = std::make_unique<Scene>(*this, registry_[static_cast<std::size_t>(index)].name, index);
  Scene* const outer = building_;
  building_ = scene.get();
  const std::size_t firstRoot = pendingRoots_.size();
  BeginBuild();
  registry_[static_cast<std::size_t>(index)].builder(*scene);
  building_ = outer;
  // Lifecycle waits for the scene to take over, for what the builder cloned into it too; a clone
  // it put under an object of another scene (a kept one) lives now and gets its steps at once.
  std::size_t elsewhere = firstRoot;
  for (std::size_t i = firstRoot; i < pendingRoots_.size(); ++i)
    if (pendingRoots_[i]->scene_ != scene.get()) pendingRoots_[elsewhere++] = pendingRoots_[i];
  pendingRoots_.resize(elsewhere);
  EndBuild(nullptr);
  return scene;
}

void Engine::ApplySceneLoad() {
  if (!load_) return;
  if (load_->operation && !load_->staged) {
    const std::uint64_t serial = load_->serial;
    std::unique_ptr<Scene> built = BuildScene(load_->index);  // this frame builds; the next one switches
    if (load_ && load_->serial == serial) {
      load_->staged = std::move(built);
      load_->operation->progress = 0.9f;
    } else {
      RetireScene(std::move(built));  // its builder asked for another load
    }
    return;
  }
  if (load_->operation && !load_->operation->allowSceneActivation) return;  // built, held back
  LoadRequest request = std::move(*load_);
  load_.reset();
  std::unique_ptr<Scene> next = request.staged ? std::move(request.staged) : BuildScene(request.index);
  ActivateScene(std::move(next));
  if (request.operation) {
    request.operation->progress = 1;
    request.operation->done = true;
  }
}

void Engine::ActivateScene(std::unique_ptr<Scene> next) {
  // The old scene goes: every top-level object's tree, with its disable and destroy steps.
  for (std::size_t i = 0; i < active_->objects_.size(); ++i) {
    SceneObject& o = *active_->objects_[i];
    if (!o.parent_ && !o.dead_) MarkDead(o);
  }
  FreeDead();  // delayed destroys of the old scene's objects now read none; kept ones wait on
  tape_->SceneLeaving(*active_);
  std::unique_ptr<Scene> old = std::move(active_);
  active_ = std::move(next);
  old.reset();
  tape_->SceneTakingOver(*active_);
  // Creation and enable steps for all, before any start step (RunStarts, next in the frame).
  std::vector<SceneObject*> roots;
  for (const auto& o : active_->objects_) {
    o->shownFrame_ = time_.frameCount;  // built a frame or more ago, seen from now on
    if (!o->parent_) roots.push_back(o.get());
  }
  for (SceneObject* r : roots)
    if (!r->destroyRequested_) EnsureLifecycle(*r);
  ++scenesLoaded_;
  Log::Info("scene '", active_->Name(), "' loaded");
}

// [SECTION] app --------------------------------------------------------------------------------

void Engine::UnloadAll() {
  if (load_) RequestLoad(-1, nullptr);  // a staged or pending load goes too, as a replaced one does
  load_.reset();
  for (Scene* s : {active_.get(), kept_.get()})
    for (std::size_t i = 0; i < s->objects_.size(); ++i) {
      SceneObject& o = *s->objects_[i];
      if (!o.parent_ && !o.dead_) MarkDead(o);
    }
  FreeDead();
  tape_->SceneLeaving(*active_);
}

void Engine::SetAppPaused(bool paused) {
  if (paused == appPaused_) return;
  appPaused_ = paused;
  if (paused) input_->ReleaseAll();
  const std::size_t count = behaviours_.size();
  for (std::size_t i = 0; i < count; ++i) {
    Behaviour* b = behaviours_[i];
    if (b->enabledState_ && !b->removed_) b->OnAppPause(paused);
  }
}

void Engine::DrawDebug(DebugDraw& draw) {
  const std::size_t count = behaviours_.size();
  for (std::size_t i = 0; i < count; ++i) {
    Behaviour* b = behaviours_[i];
    if (b->enabledState_ && !b->removed_) b->OnDrawDebug(draw);
  }
}
