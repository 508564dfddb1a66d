// The engine's per-step lists of live behaviours: who gets a physics step, a frame and a late
// frame, how the lists follow activation, enabling and destruction, and the rule for changes
// made during a pass (written above Engine::Tick).
#include <functional>

#include "tests/test_support.h"

namespace {

using Step = Engine::Step;

// Overrides OnFrame only.
class FrameOnly : public Behaviour {
 public:
  int frames = 0;
  void OnFrame() override { ++frames; }
};

// Overrides OnLateFrame only, and records it.
class LateOnly : public Behaviour {
 public:
  int lates = 0;
  void OnLateFrame() override { ++lates; }
};

// Runs an action in its OnFrame (once, when armed), and notes every frame it gets.
class Switcher : public Behaviour {
 public:
  explicit Switcher(std::vector<std::string>* j) : journal(j) {}
  std::vector<std::string>* journal;
  std::function<void()> action;
  void OnFrame() override {
    journal->push_back("s.frame");
    if (auto a = std::move(action)) {
      action = nullptr;
      a();
    }
  }
  void OnLateFrame() override { journal->push_back("s.late"); }
};

class LiveListsTest : public EngineTest {
 protected:
  LiveListsTest() { engine.SetTimeScale(0); }  // no physics steps: frames and late frames only

  // Journal entries of one frame, after clearing what came before.
  std::vector<std::string> Frame() {
    j.clear();
    Tick();
    return j;
  }

  std::vector<std::string> j;
};

TEST_F(LiveListsTest, ABehaviourIsOnlyInTheListsOfTheStepsItOverrides) {
  auto& frameOnly = Make("f").Add<FrameOnly>();
  auto& lateOnly = Make("l").Add<LateOnly>();
  Make("p").Add<Probe>();
  Make("plain").Add<Behaviour>();  // overrides nothing: in no list
  Tick();
  EXPECT_EQ(engine.LiveCount(Step::Frame), 2u);        // frameOnly, probe
  EXPECT_EQ(engine.LiveCount(Step::LateFrame), 2u);    // lateOnly, probe
  EXPECT_EQ(engine.LiveCount(Step::PhysicsStep), 1u);  // probe
  Tick();
  EXPECT_EQ(engine.StepsRunLastFrame(), 4u);
  EXPECT_EQ(frameOnly.frames, 2);
  EXPECT_EQ(lateOnly.lates, 2);
}

TEST_F(LiveListsTest, PhysicsStepsVisitOnlyTheirList) {
  engine.SetTimeScale(1);
  engine.SetFixedStep(1.0f / 60.0f);
  Make("f").Add<FrameOnly>();
  Make("p").Add<Probe>();
  Tick(3);
  EXPECT_EQ(engine.StepsRunLastFrame(), 2 + 1 + engine.PhysicsStepsLastFrame());  // frames, late, physics
}

TEST_F(LiveListsTest, ListsFollowActivationEnablingRemovalAndDestruction) {
  auto& o = Make("o");
  auto& p = o.Add<Probe>();
  EXPECT_EQ(engine.LiveCount(Step::Frame), 0u);  // not started yet
  Tick();
  EXPECT_EQ(engine.LiveCount(Step::Frame), 1u);
  o.SetActive(false);
  EXPECT_EQ(engine.LiveCount(Step::Frame), 0u);
  o.SetActive(true);
  EXPECT_EQ(engine.LiveCount(Step::Frame), 1u);
  p.SetEnabled(false);
  EXPECT_EQ(engine.LiveCount(Step::Frame), 0u);
  EXPECT_EQ(engine.LiveCount(Step::LateFrame), 0u);
  p.SetEnabled(true);
  EXPECT_EQ(engine.LiveCount(Step::LateFrame), 1u);
  auto& parent = Make("parent");
  o.SetParent(&parent);
  parent.SetActive(false);  // through the hierarchy
  EXPECT_EQ(engine.LiveCount(Step::Frame), 0u);
  parent.SetActive(true);
  EXPECT_EQ(engine.LiveCount(Step::Frame), 1u);
  p.RemoveFromObject();
  EXPECT_EQ(engine.LiveCount(Step::Frame), 0u);

  auto& q = Make("q").Add<Probe>();
  Tick();
  EXPECT_EQ(engine.LiveCount(Step::Frame), 1u);
  engine.Destroy(q.Owner());
  Tick();
  EXPECT_EQ(engine.LiveCount(Step::Frame), 0u);
  EXPECT_EQ(engine.LiveCount(Step::LateFrame), 0u);
  EXPECT_EQ(Frame(), std::vector<std::string>{});
}

TEST_F(LiveListsTest, AThousandPooledObjectsLeaveTheStepsPerFrameUnchanged) {
  for (int i = 0; i < 10; ++i) Make("live").Add<Probe>();
  Tick(2);
  const std::uint64_t before = engine.StepsRunLastFrame();
  EXPECT_EQ(before, 20u);
  std::vector<SceneObject*> pool;
  for (int i = 0; i < 1000; ++i) {
    auto& o = Make("pooled");
    o.Add<Probe>();
    o.Add<FrameOnly>();
    pool.push_back(&o);
    if (i % 2) o.SetActive(false);  // half never started
  }
  Tick();                                      // the other half starts and runs once
  for (SceneObject* o : pool) o->SetActive(false);
  Tick(2);
  EXPECT_EQ(engine.StepsRunLastFrame(), before);
  EXPECT_EQ(engine.LiveCount(Step::Frame), 10u);
  EXPECT_EQ(engine.LiveCount(Step::LateFrame), 10u);
  // Handed out again, one copy counts as one.
  pool[0]->SetActive(true);
  Tick();
  EXPECT_EQ(engine.StepsRunLastFrame(), before + 3);  // its probe's frame and late, its OnFrame
}

// A (earlier), S (the switcher), B (later), all live: S deactivates both during its frame.
TEST_F(LiveListsTest, DeactivatedDuringThePassGetNoFurtherStep) {
  auto& a = Make("a");
  a.Add<Probe>(&j, "a");
  auto& s = Make("s").Add<Switcher>(&j);
  auto& b = Make("b");
  b.Add<Probe>(&j, "b");
  Tick();
  s.action = [&] {
    a.SetActive(false);
    b.SetActive(false);
  };
  EXPECT_EQ(Frame(), (std::vector<std::string>{"a.frame", "s.frame", "a.disable", "b.disable", "s.late"}));
  EXPECT_EQ(Frame(), (std::vector<std::string>{"s.frame", "s.late"}));
}

// The same with A and B pooled (started before, inactive now): S activates both. B comes later in
// creation order and runs in this pass; A comes earlier and waits for the late frame.
TEST_F(LiveListsTest, ActivatedDuringThePassRunsInItOnlyWhenLaterInCreationOrder) {
  auto& a = Make("a");
  a.Add<Probe>(&j, "a");
  auto& s = Make("s").Add<Switcher>(&j);
  auto& b = Make("b");
  b.Add<Probe>(&j, "b");
  Tick();
  a.SetActive(false);
  b.SetActive(false);
  s.action = [&] {
    a.SetActive(true);  // inserted before S: the walk must not run S again, nor skip B
    b.SetActive(true);
  };
  EXPECT_EQ(Frame(), (std::vector<std::string>{"s.frame", "a.enable", "b.enable", "b.frame", "a.late", "s.late",
                                               "b.late"}));
  EXPECT_EQ(Frame(), (std::vector<std::string>{"a.frame", "s.frame", "b.frame", "a.late", "s.late", "b.late"}));
}

TEST_F(LiveListsTest, EnabledOrDisabledDuringThePassFollowsTheSameRule) {
  auto& a = Make("a").Add<Probe>(&j, "a");
  auto& s = Make("s").Add<Switcher>(&j);
  auto& b = Make("b").Add<Probe>(&j, "b");
  auto& c = Make("c").Add<Probe>(&j, "c");
  Tick();
  a.SetEnabled(false);
  b.SetEnabled(false);
  s.action = [&] {
    a.SetEnabled(true);
    b.SetEnabled(true);
    c.SetEnabled(false);
    c.SetEnabled(true);  // back in its own place: it still runs, once
  };
  EXPECT_EQ(Frame(), (std::vector<std::string>{"s.frame", "a.enable", "b.enable", "c.disable", "c.enable", "b.frame",
                                               "c.frame", "a.late", "s.late", "b.late", "c.late"}));
}

TEST_F(LiveListsTest, ABehaviourThatDeactivatesItselfGetsNoFurtherStep) {
  auto& a = Make("a");
  a.Add<Probe>(&j, "a");
  auto& s = Make("s").Add<Switcher>(&j);
  auto& b = Make("b");
  b.Add<Probe>(&j, "b");
  Tick();
  s.action = [&] { s.Owner().SetActive(false); };
  EXPECT_EQ(Frame(), (std::vector<std::string>{"a.frame", "s.frame", "b.frame", "a.late", "b.late"}));
}

TEST_F(LiveListsTest, RemovedDuringThePassGetsNoFurtherStep) {
  Make("a").Add<Probe>(&j, "a");
  auto& s = Make("s").Add<Switcher>(&j);
  auto& b = Make("b").Add<Probe>(&j, "b");
  Tick();
  s.action = [&] { b.RemoveFromObject(); };
  EXPECT_EQ(Frame(), (std::vector<std::string>{"a.frame", "s.frame", "a.late", "s.late", "b.disable", "b.destroy"}));
}

// A pooled copy never started (deactivated before its first frame) and handed out mid-frame waits for the next
// frame's start, later in creation order or not.
TEST_F(LiveListsTest, APooledCopyActivatedMidFrameStartsNextFrame) {
  auto& s = Make("s").Add<Switcher>(&j);
  auto& copy = Make("copy");
  copy.Add<Probe>(&j, "copy");
  copy.SetActive(false);
  Tick();
  s.action = [&] { copy.SetActive(true); };
  EXPECT_EQ(Frame(), (std::vector<std::string>{"s.frame", "copy.enable", "s.late"}));
  EXPECT_EQ(Frame(), (std::vector<std::string>{"copy.start", "s.frame", "copy.frame", "s.late", "copy.late"}));
}

TEST_F(LiveListsTest, OnesCreatedDuringThePassWaitForTheNextFrame) {
  auto& s = Make("s").Add<Switcher>(&j);
  Tick();
  s.action = [&] { Make("new").Add<Probe>(&j, "new"); };
  EXPECT_EQ(Frame(), (std::vector<std::string>{"s.frame", "new.create", "new.enable", "s.late"}));
  EXPECT_EQ(Frame(), (std::vector<std::string>{"new.start", "s.frame", "new.frame", "s.late", "new.late"}));
}

// Typed lookups through the type tags give what dynamic_cast gives: the class, its bases, none.
TEST_F(LiveListsTest, TypedLookupsFindTheClassAndItsBases) {
  auto& o = Make("o");
  auto& f = o.Add<FrameOnly>();
  auto& p = o.Add<Probe>();
  for (int round = 0; round < 2; ++round) {  // the first asks type information, the second the tag
    EXPECT_EQ(o.Get<FrameOnly>(), &f);
    EXPECT_EQ(o.Get<Probe>(), &p);
    EXPECT_EQ(o.Get<Behaviour>(), static_cast<Behaviour*>(&f));
    EXPECT_EQ(o.Get<Component>(), static_cast<Component*>(&f));
    EXPECT_EQ(o.Get<LateOnly>(), nullptr);
    EXPECT_EQ(o.Get<const Probe>(), &p);
  }
  std::vector<Behaviour*> all;
  o.GetAll(all);
  EXPECT_EQ(all.size(), 2u);
  f.RemoveFromObject();
  EXPECT_EQ(o.Get<Behaviour>(), static_cast<Behaviour*>(&p));
}

}  // namespace
