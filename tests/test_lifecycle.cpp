// The frame order and lifecycle guarantees behaviours rely on.
#include "tests/test_support.h"
#include "core/scheduler.h"

namespace {

// Starts another behaviour's object in its own creation step, as the garage hands the vehicle over.
class Activator : public Behaviour {
 public:
  SceneObject* target = nullptr;
  std::vector<std::string>* journal = nullptr;
  void OnCreate() override {
    // Noted before the activation, because SetActive runs the target's own create and enable steps
    // inside the call.
    journal->push_back("activator.create");
    if (target) target->SetActive(true);
  }
  void OnStart() override { journal->push_back("activator.start"); }
};

// Removes itself at creation unless it is the first, like the single-instance behaviours.
class Single : public Behaviour {
 public:
  explicit Single(std::vector<std::string>* j) : journal(j) {}
  // Shared by all instances and it outlives a test, so a test has to reset it first.
  static inline Single* instance = nullptr;
  std::vector<std::string>* journal;
  void OnCreate() override {
    if (!instance)
      instance = this;
    else
      RemoveFromObject();
    journal->push_back("single.create");  // the rest of the step still runs
  }
  void OnEnable() override { journal->push_back("single.enable"); }
  void OnStart() override { journal->push_back("single.start"); }
  void OnFrame() override { journal->push_back("single.frame"); }
  void OnDestroy() override {
    // Only the holder clears the pointer; a duplicate being destroyed must leave the first one's
    // claim alone.
    if (instance == this) instance = nullptr;
  }
};

TEST_F(EngineTest, LoadedSceneCreatesAndEnablesEveryoneBeforeAnyStart) {
  std::vector<std::string> j;
  engine.RegisterScene("Fixture", [&](Scene& s) {
    for (const char* n : {"a", "b", "c"}) s.CreateObject(n).Add<Probe>(&j, n);
  });
  engine.LoadScene("Fixture");
  Tick();
  // Nine entries are three behaviours with create, enable and start. Create and enable come as a
  // pair for each object, while the starts form a pass of their own after the last pair.
  const std::vector<std::string> head(j.begin(), j.begin() + 9);
  EXPECT_EQ(head, (std::vector<std::string>{"a.create", "a.enable", "b.create", "b.enable", "c.create", "c.enable",
                                            "a.start", "b.start", "c.start"}));
  EXPECT_EQ(j[9], "a.frame");
}

TEST_F(EngineTest, StartComesOnceAndReactivationOnlyEnables) {
  std::vector<std::string> j;
  auto& o = Make("o");
  o.Add<Probe>(&j);
  Tick();
  o.SetActive(false);
  Tick();
  o.SetActive(true);
  Tick();
  EXPECT_EQ(Count(j, "probe.create"), 1);
  EXPECT_EQ(Count(j, "probe.start"), 1);
  EXPECT_EQ(Count(j, "probe.enable"), 2);
  EXPECT_EQ(Count(j, "probe.disable"), 1);
  // Three frames ran and the object was inactive in the second, which leaves two.
  EXPECT_EQ(Count(j, "probe.frame"), 2);  // none while inactive
}

TEST_F(EngineTest, InactiveObjectsGetNoSteps) {
  std::vector<std::string> j;
  auto& parent = Make("parent");
  auto& child = Make("child", &parent);
  child.Add<Collider>().SetSphere(1).SetTrigger();
  auto& other = Make("other");
  other.Add<Collider>().SetSphere(1);
  parent.SetActive(false);  // inactive through its parent
  // Added when the parent is already off, so even the create step has to wait.
  child.Add<Probe>(&j);
  Tick(10);
  EXPECT_TRUE(j.empty());
  EXPECT_FALSE(child.ActiveInHierarchy());
  // ActiveSelf is the object's own switch, which nobody turned off; ActiveInHierarchy also takes
  // in the parent.
  EXPECT_TRUE(child.ActiveSelf());
}

TEST_F(EngineTest, ObjectInactiveAtLoadIsCreatedWhenFirstActivated) {
  std::vector<std::string> j;
  SceneObject* vehicle = nullptr;
  engine.RegisterScene("Fixture", [&](Scene& s) {
    auto& garage = s.CreateObject("garage");
    vehicle = &s.CreateObject("vehicle");
    // Switched off before the probe is added, so that the load itself doesn't create it.
    vehicle->SetActive(false);
    vehicle->Add<Probe>(&j, "vehicle");
    auto& a = garage.Add<Activator>();
    // Filled in after Add, which works only because the create steps wait until the scene is
    // built; OnCreate uses journal without a null check.
    a.journal = &j;
    a.target = vehicle;
  });
  engine.LoadScene("Fixture");
  Tick();
  const std::vector<std::string> head(j.begin(), j.begin() + 3);
  // The vehicle's steps fall inside the activator's create step, so they come ahead of every
  // start.
  EXPECT_EQ(head, (std::vector<std::string>{"activator.create", "vehicle.create", "vehicle.enable"}));
  EXPECT_EQ(Count(j, "vehicle.start"), 1);
  EXPECT_EQ(Count(j, "activator.start"), 1);
}

TEST_F(EngineTest, BehaviourRemovingItselfGetsNoFurtherSteps) {
  std::vector<std::string> j;
  Single::instance = nullptr;
  auto& first = Make("first");
  first.Add<Single>(&j);
  auto& second = Make("second");
  second.Add<Single>(&j);
  Tick(2);
  EXPECT_EQ(Count(j, "single.create"), 2);
  // The second one removed itself while being created, so enable, start and both frame steps
  // belong to the first alone.
  EXPECT_EQ(Count(j, "single.enable"), 1);
  EXPECT_EQ(Count(j, "single.start"), 1);
  EXPECT_EQ(Count(j, "single.frame"), 2);
  EXPECT_EQ(Single::instance, first.Get<Single>());
  EXPECT_EQ(second.Get<Single>(), nullptr);  // gone from its object
  // Inactive when destroyed: the destroy step must still run, or instance would keep pointing at a
  // freed behaviour.
  first.SetActive(false);
  engine.Destroy(first);
  Tick();
  EXPECT_EQ(Single::instance, nullptr);
}

TEST_F(EngineTest, FramePhasesRunInOrder) {
  std::vector<std::string> j;
  auto& o = Make("o");
  o.Add<Probe>(&j);
  // The step is as long as the frame, so one physics step falls into it. With steps of 0.02 s the
  // first 60 Hz frame would have none.
  engine.SetFixedStep(1.0f / 60.0f);
  Tick();
  EXPECT_EQ(j, (std::vector<std::string>{"probe.create", "probe.enable", "probe.start", "probe.physics",
                                         "probe.frame", "probe.late"}));
}

TEST_F(EngineTest, PhysicsStepsRunZeroOrSeveralTimesPerFrame) {
  std::vector<std::string> j;
  Make("o").Add<Probe>(&j);
  struct Case {
    float frame;
    int steps;
  };
  // 0.02 s steps: a 60 Hz frame alternates 0 and 1; a 0.1 s frame runs 5.
  int total = 0;
  // 0.05 s holds two whole steps of 0.02 s; the 0.01 s left over doesn't run as a shorter step.
  for (const Case& c : {Case{0.1f, 5}, Case{0.0f, 0}, Case{0.05f, 2}}) {
    engine.Tick(c.frame);
    total += c.steps;
    EXPECT_EQ(static_cast<int>(engine.PhysicsStepsLastFrame()), c.steps) << "frame of " << c.frame;
  }
  // Compares the engine's own count with the steps that really reached a behaviour.
  EXPECT_EQ(Count(j, "probe.physics"), total);
}

TEST_F(EngineTest, TimeScaleScalesAndCapsFrameTime) {
  engine.Tick(0.1f);
  EXPECT_FLOAT_EQ(engine.Time().deltaTime, 0.1f);
  engine.SetTimeScale(0.5f);
  engine.Tick(0.1f);
  EXPECT_FLOAT_EQ(engine.Time().deltaTime, 0.05f);
  engine.SetTimeScale(1);
  engine.Tick(2.0f);  // a long stall counts at most a third of a second
  EXPECT_FLOAT_EQ(engine.Time().deltaTime, 1.0f / 3.0f);
  // At scale zero frames still run, but the clock must not move at all, hence the exact
  // comparisons below.
  engine.SetTimeScale(0);
  const double before = engine.Time().time;
  engine.Tick(0.1f);
  EXPECT_EQ(engine.Time().deltaTime, 0.0f);
  EXPECT_EQ(engine.Time().time, before);
  EXPECT_EQ(engine.PhysicsStepsLastFrame(), 0u);
}

TEST_F(EngineTest, ClonedTreeIsCreatedWithItsFieldsAndStartsNextFrame) {
  std::vector<std::string> j;
  const ObjectTemplate& t = engine.ActiveScene().AddTemplate("Bullet", [&](SceneObject& root) {
    root.Add<Probe>(&j, "root");
    auto& child = root.GetScene().CreateObject("Tip", &root);
    child.SetLocalPosition({0, 0, 1});
    child.Add<Probe>(&j, "tip");
  });
  auto& parent = Make("parent");
  parent.SetPosition({10, 0, 0});
  SceneObject& clone = engine.Clone(t, {1, 2, 3}, Maths::Euler(0, 90, 0), &parent);
  // Clone runs create and enable for the whole tree before it returns, root first. The exact list
  // also shows that making the template left no entries.
  EXPECT_EQ(j, (std::vector<std::string>{"root.create", "root.enable", "tip.create", "tip.enable"}));
  EXPECT_EQ(clone.Parent(), &parent);
  // The position given to Clone is in world space: with the parent at x = 10 the copy is at 1, not
  // at 11.
  EXPECT_NEAR(glm::distance(clone.Position(), Vec3(1, 2, 3)), 0, 1e-5);
  // The tip's local offset (0, 0, 1) turned by 90 degrees about Y becomes (1, 0, 0), and added to
  // (1, 2, 3) gives (2, 2, 3).
  EXPECT_NEAR(glm::distance(clone.Find("Tip")->Position(), Vec3(2, 2, 3)), 0, 1e-5);
  Tick();
  EXPECT_EQ(Count(j, "root.start"), 1);
}

TEST_F(EngineTest, DestroyRunsDisableAndDestroyAtFrameEndAndRefsReadNone) {
  std::vector<std::string> j;
  auto& o = Make("doomed");
  o.Add<Probe>(&j);
  auto& child = Make("child", &o);
  Ref<SceneObject> ref(o), childRef(child);
  Tick();
  engine.Destroy(o);
  EXPECT_TRUE(ref);  // still there until the end of the frame
  // The destruction asked for between frames is carried out at the end of this one, and the child
  // goes with its parent.
  Tick();
  EXPECT_FALSE(ref);
  EXPECT_FALSE(childRef);
  EXPECT_EQ(Count(j, "probe.disable"), 1);
  EXPECT_EQ(Count(j, "probe.destroy"), 1);
}

TEST_F(EngineTest, DestroyWithDelayWaitsScaledTime) {
  auto& o = Make("later");
  Ref<SceneObject> ref(o);
  engine.Destroy(o, 0.5f);
  // 29 frames of 1/60 s are about 0.483 s, short of the delay; two more make 0.517 s. Going past
  // frame 30 keeps rounding at exactly 0.5 s out of the result.
  Tick(29);
  EXPECT_TRUE(ref);
  Tick(2);
  EXPECT_FALSE(ref);
}

TEST_F(EngineTest, AppPauseReachesLiveBehaviours) {
  struct Pausable : Behaviour {
    int pauses = 0, resumes = 0;
    void OnAppPause(bool paused) override { (paused ? pauses : resumes)++; }
  };
  auto& p = Make("p").Add<Pausable>();
  auto& sleeping = Make("s");
  auto& q = sleeping.Add<Pausable>();
  sleeping.SetActive(false);
  engine.SetAppPaused(true);
  // Setting the same state again is not passed on, so the count below stays at one.
  engine.SetAppPaused(true);
  engine.SetAppPaused(false);
  EXPECT_EQ(p.pauses, 1);
  EXPECT_EQ(p.resumes, 1);
  // The behaviour on the inactive object hears nothing of the pause.
  EXPECT_EQ(q.pauses, 0);
}

// A probe with a delayed call of its own, that removes a behaviour in its disable step.
class Remover : public Probe {
 public:
  using Probe::Probe;
  Behaviour* victim = nullptr;  // this one, another, or none
  void Beat() { Note("beat"); }
  void OnDisable() override {
    // The entry goes in first, so that the journal has the disable step before whatever the
    // removal sets off.
    Probe::OnDisable();
    if (victim) victim->RemoveFromObject();
  }
  // Makes Beat reachable by its name, which is how Invoke asks for it.
  BRX_NAMED_OPS(BRX_OP(Remover, Beat))
};

TEST(ComponentRemoval, GivesTheStepsOfDestroyWhateverTheMoment) {
  // Each case removes the behaviour "gone" at another moment around a scene load.
  struct Case {
    const char* moment;
    bool kept;                                                   // gone's object is kept across loads
    void (*arrange)(Engine&, Remover& gone, Remover& bystander);  // runs between two frames
  };
  const Case cases[] = {
      {"between frames with a load pending, kept object", true,
       [](Engine& e, Remover& gone, Remover&) {
         e.LoadScene("Next");
         gone.RemoveFromObject();
       }},
      {"between frames with a load pending, scene object", false,
       [](Engine& e, Remover& gone, Remover&) {
         e.LoadScene("Next");
         gone.RemoveFromObject();
       }},
      {"in its own disable step during the unload", false,
       [](Engine& e, Remover& gone, Remover&) {
         gone.victim = &gone;
         e.LoadScene("Next");
       }},
      {"by another's disable step during the unload, kept object", true,
       [](Engine& e, Remover& gone, Remover& bystander) {
         bystander.victim = &gone;
         e.LoadScene("Next");
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.moment);
    std::vector<std::string> j;
    // A new engine for each case, so that no pending load or delayed call carries over from the
    // one before.
    Engine engine;
    engine.RegisterScene("Next", [](Scene& s) { s.CreateObject("NextOnly"); });
    SceneObject& home = engine.CreateObject("Home");
    Ref<SceneObject> homeRef(home);
    if (c.kept) engine.KeepAcrossLoads(home);
    auto& gone = home.Add<Remover>(&j, "gone");
    auto& bystander = engine.CreateObject("Bystander").Add<Remover>(&j, "bystander");
    // Creates, enables and starts both behaviours, so that the removal meets a live one.
    engine.Tick(1.0f / 60);
    // Due after about 6 frames; the 30 frames that follow are enough for a call that outlived its
    // behaviour to show up in the journal.
    gone.Invoke("Beat", 0.1f);
    c.arrange(engine, gone, bystander);
    for (int i = 0; i < 30; ++i) engine.Tick(1.0f / 60);
    EXPECT_EQ(engine.ActiveSceneName(), "Next");
    // Only a kept object is still there after the load. The reference is asserted because the next
    // line goes through it.
    if (c.kept) {
      ASSERT_TRUE(homeRef);
      EXPECT_EQ(homeRef->Get<Remover>(), nullptr);
    }
    EXPECT_EQ(Count(j, "gone.disable"), 1);
    EXPECT_EQ(Count(j, "gone.destroy"), 1);
    EXPECT_EQ(Count(j, "gone.beat"), 0);
    // Gives the index of the first such entry, or the journal's size when there is none.
    auto at = [&](const char* entry) { return std::find(j.begin(), j.end(), entry) - j.begin(); };
    EXPECT_LT(at("gone.disable"), at("gone.destroy"));
    // The delayed call must be gone from the scheduler too, not merely skipped when it falls due.
    EXPECT_EQ(engine.GetScheduler().PendingInvokes(), 0u);
  }
}

// Activates its object again from its own disable step, once.
class Rebound : public Probe {
 public:
  using Probe::Probe;
  bool armed = true;
  void OnDisable() override {
    Probe::OnDisable();
    if (!armed) return;
    // Cleared before the activation, so a later deactivation is left to stand.
    armed = false;
    Owner().SetActive(true);
  }
};

TEST_F(EngineTest, ObjectActivatedAgainFromItsOwnDisableStepStaysWhole) {
  std::vector<std::string> j;
  auto& o = Make("o");
  // Added first, so its disable step comes before those of the second probe and the child, and the
  // object is active again before the walk reaches them.
  o.Add<Rebound>(&j, "first");
  auto& second = o.Add<Probe>(&j, "second");
  auto& child = Make("child", &o).Add<Probe>(&j, "child");
  Tick(2);
  o.SetActive(false);
  Tick(3);
  EXPECT_TRUE(o.ActiveInHierarchy());
  EXPECT_TRUE(second.IsActiveAndEnabled());
  EXPECT_TRUE(child.IsActiveAndEnabled());
  // Two frames before and three after make five: none was lost and none ran twice.
  for (const char* name : {"first", "second", "child"}) EXPECT_EQ(Count(j, std::string(name) + ".frame"), 5) << name;
  EXPECT_EQ(Count(j, "second.disable"), 0);  // the walk stopped where the object came back
}

TEST_F(EngineTest, InactiveCloneWaitsForItsFirstActivation) {
  std::vector<std::string> j;
  const ObjectTemplate& t = engine.ActiveScene().AddTemplate("Spark", [&](SceneObject& root) {
    root.Add<Probe>(&j, "root");
    root.GetScene().CreateObject("Tip", &root).Add<Probe>(&j, "tip");
  });
  auto& pool = Make("pool");
  // The last argument asks for an inactive copy; place and parent are set all the same, but no
  // step runs.
  SceneObject& copy = engine.Clone(t, {1, 2, 3}, Maths::kIdentity, &pool, false);
  EXPECT_FALSE(copy.ActiveSelf());
  EXPECT_EQ(copy.Parent(), &pool);
  EXPECT_NEAR(glm::distance(copy.Position(), Vec3(1, 2, 3)), 0, 1e-5);
  Tick(3);
  EXPECT_TRUE(j.empty());
  copy.SetActive(true);
  // The first activation runs the creation put off by Clone, inside the SetActive call.
  EXPECT_EQ(j, (std::vector<std::string>{"root.create", "root.enable", "tip.create", "tip.enable"}));
  Tick();
  // The four create and enable entries come first, so the starts are the fifth and sixth.
  const std::vector<std::string> next(j.begin() + 4, j.begin() + 6);
  EXPECT_EQ(next, (std::vector<std::string>{"root.start", "tip.start"}));  // then its first frame
  EXPECT_EQ(Count(j, "root.frame"), 1);
  EXPECT_EQ(Count(j, "tip.frame"), 1);
  // Off and on again with no frame between: enable runs a second time, create doesn't.
  copy.SetActive(false);
  copy.SetActive(true);
  EXPECT_EQ(Count(j, "root.create"), 1);
  EXPECT_EQ(Count(j, "root.enable"), 2);
}

}  // namespace

namespace {

TEST_F(EngineTest, UnloadingEverythingGivesKeptAndSceneObjectsTheirLastSteps) {
  std::vector<std::string> journal;
  engine.RegisterScene("S", [&](Scene& s) { s.CreateObject("InScene").Add<Probe>(&journal, "scene"); });
  engine.LoadScene("S");
  Tick();
  SceneObject& kept = Make("Kept");
  kept.Add<Probe>(&journal, "kept");
  engine.KeepAcrossLoads(kept);
  Tick();
  // Unlike Destroy, this gives the last steps at once with no further frame, and being kept across
  // loads spares no object.
  engine.UnloadAll();
  for (const char* who : {"scene", "kept"}) {
    EXPECT_EQ(Count(journal, std::string(who) + ".disable"), 1) << who;
    EXPECT_EQ(Count(journal, std::string(who) + ".destroy"), 1) << who;
  }
  EXPECT_EQ(engine.ObjectCount(), 0u);
}

// Activates an object in its frame step and destroys it at once, so that it waits for a start
// while it is freed.
class ActivateAndDestroy : public Behaviour {
 public:
  SceneObject* target = nullptr;
  void OnFrame() override {
    if (!target) return;
    // The starts of this frame are over by now, so the target can only wait for the next start
    // pass, and the Destroy below frees it before that comes.
    target->SetActive(true);
    GetEngine().Destroy(*target);
    // Cleared because the object is freed at the end of the frame and later frames must not touch
    // it.
    target = nullptr;
  }
};

// Activates other objects from its OnStart, as a pool fills itself.
class StartActivator : public Probe {
 public:
  using Probe::Probe;
  std::vector<SceneObject*> targets;
  void OnStart() override {
    Probe::OnStart();
    // The start pass is still running here, so the list of waiting behaviours grows while the
    // engine goes through it.
    for (SceneObject* t : targets) t->SetActive(true);
  }
};

TEST_F(EngineTest, StartsRunInCreationOrderAndOnesEnabledByAStartJoinThePass) {
  std::vector<std::string> j;
  auto& early = Make("early");
  auto& starter = Make("starter");
  auto& late = Make("late");
  auto& gone = Make("gone");
  early.Add<Probe>(&j, "early");
  auto& s = starter.Add<StartActivator>(&j, "starter");
  late.Add<Probe>(&j, "late");
  gone.Add<Probe>(&j, "gone");
  // Switched off before the first frame, so their starts are still due when they are activated.
  for (SceneObject* o : {&early, &late, &gone}) o->SetActive(false);
  s.targets = {&late, &early};  // activated later-created first
  Tick();
  // The one created before the starter waits for a second sweep, still before the frame step.
  const std::vector<std::string> starts = {"starter.start", "late.start", "early.start"};
  std::vector<std::string> seen;
  for (const auto& e : j)
    if (e.ends_with(".start")) seen.push_back(e);
  EXPECT_EQ(seen, starts);
  EXPECT_LT(std::find(j.begin(), j.end(), "early.start"), std::find(j.begin(), j.end(), "starter.frame"));

  // Waiting for its start, then destroyed and freed: it never starts and nothing dangles.
  starter.Add<ActivateAndDestroy>().target = &gone;
  // The first frame activates and destroys the object; the other two would show a start that came
  // late.
  Tick(3);
  EXPECT_EQ(Count(j, "gone.start"), 0);
  EXPECT_EQ(Count(j, "gone.destroy"), 1);
}

}  // namespace
