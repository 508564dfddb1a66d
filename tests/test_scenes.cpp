// Scene registry, replacement, objects kept across loads and background loading.
#include "tests/test_support.h"
#include "core/async_operation.h"
#include "core/scheduler.h"

namespace {

// Starts a background load from inside a running scene and records its progress once a frame until
// the load is done. `target` and `progress` must be set before the scene starts, because OnStart
// and the routine use them without a check.
class SceneLoader : public Behaviour {
 public:
  std::string target;
  std::vector<float>* progress = nullptr;
  void OnStart() override { StartRoutine(Load(target)); }
  // The name is taken by value because a coroutine keeps its own copy of such a parameter across
  // its waits, where a reference could outlive the string it names.
  Routine Load(std::string name) {
    auto op = GetEngine().LoadSceneAsync(name);
    while (!op->IsDone()) {
      // The value is recorded before the wait, so the first sample is the progress at the moment
      // of the request, which the test expects to be 0.
      progress->push_back(op->progress);
      co_await NextFrame();
    }
  }
};

// Registers three scenes at positions 0, 1 and 2 but loads none, so a test begins with no named
// scene active. Probes in Boot and Menu write to the shared journal, which shows when their
// objects start and go.
class ScenesTest : public EngineTest {
 protected:
  ScenesTest() {
    engine.RegisterScene("Boot", [this](Scene& s) {
      auto& loader = s.CreateObject("Loader").Add<SceneLoader>();
      loader.target = "Menu";
      loader.progress = &progress;
      s.CreateObject("BootOnly").Add<Probe>(&journal, "boot");
    });
    engine.RegisterScene("Menu", [this](Scene& s) { s.CreateObject("MenuOnly").Add<Probe>(&journal, "menu"); });
    engine.RegisterScene("Run", [](Scene& s) { s.CreateObject("RunOnly"); });
  }
  std::vector<std::string> journal;
  std::vector<float> progress;
};

TEST_F(ScenesTest, LoadReplacesTheSceneAtTheNextFrame) {
  engine.LoadScene("Menu");
  // LoadScene just records the request. The old scene, here the unnamed first one, stays active
  // until the next Tick.
  EXPECT_EQ(engine.ActiveSceneName(), "");
  Tick();
  EXPECT_EQ(engine.ActiveSceneName(), "Menu");
  EXPECT_EQ(engine.ActiveSceneIndex(), 1);
  // Loading by number uses the registration order, so 2 is Run.
  engine.LoadScene(2);
  Tick();
  EXPECT_EQ(engine.ActiveSceneName(), "Run");
  EXPECT_EQ(engine.FindByName("MenuOnly"), nullptr);
  EXPECT_EQ(Count(journal, "menu.disable"), 1);
  EXPECT_EQ(Count(journal, "menu.destroy"), 1);
}

TEST_F(ScenesTest, ReloadingTheActiveSceneGivesFreshObjects) {
  engine.LoadScene("Menu");
  Tick();
  Ref<SceneObject> first(engine.FindByName("MenuOnly"));
  engine.LoadScene(engine.ActiveSceneName());
  Tick();
  // The weak reference tells a rebuilt scene from a reused one: the old object is gone although a
  // new one has the same name.
  EXPECT_FALSE(first);
  EXPECT_NE(engine.FindByName("MenuOnly"), nullptr);
  EXPECT_EQ(Count(journal, "menu.start"), 2);
}

TEST_F(ScenesTest, KeptObjectsSurviveLoadsWithTheirRoutines) {
  auto& hub = Make("Hub");
  auto& child = Make("HubChild", &hub);
  hub.Add<Probe>(&journal, "hub");
  engine.KeepAcrossLoads(child);  // keeps the whole tree from its top
  engine.LoadScene("Menu");
  Tick();
  engine.LoadScene("Run");
  Tick();
  EXPECT_NE(engine.FindByName("Hub"), nullptr);
  EXPECT_NE(engine.FindByName("HubChild"), nullptr);
  EXPECT_EQ(Count(journal, "hub.destroy"), 0);
  // The hub ran in both frames, one for each load, so neither scene change cost it an update.
  EXPECT_EQ(Count(journal, "hub.frame"), 2);
}

TEST_F(ScenesTest, BackgroundLoadReportsProgressUntilTheNewSceneTakesOver) {
  engine.LoadScene("Boot");
  // Six frames leave room for the Boot load, the start of its routine and the background load of
  // Menu.
  Tick(6);
  EXPECT_EQ(engine.ActiveSceneName(), "Menu");
  // With fewer than two samples the rising-order loop below would compare nothing and pass.
  ASSERT_GE(progress.size(), 2u);
  EXPECT_EQ(progress.front(), 0.0f);
  for (std::size_t i = 1; i < progress.size(); ++i) EXPECT_GE(progress[i], progress[i - 1]);
  for (float p : progress) {
    EXPECT_GE(p, 0.0f);
    EXPECT_LE(p, 1.0f);
  }
  EXPECT_EQ(Count(journal, "boot.destroy"), 1);
  EXPECT_EQ(Count(journal, "menu.start"), 1);
}

TEST_F(ScenesTest, AsyncOperationIsDoneOnceTheSceneIsLive) {
  auto op = engine.LoadSceneAsync("Run");
  Tick();
  // After one frame the scene is built but waiting, which shows as a progress of 0.9. It becomes
  // live on the following frame, when the progress goes to 1.
  EXPECT_FLOAT_EQ(op->progress, 0.9f);
  EXPECT_FALSE(op->IsDone());
  EXPECT_EQ(engine.ActiveSceneName(), "");
  Tick();
  EXPECT_TRUE(op->IsDone());
  EXPECT_FALSE(op->failed);
  EXPECT_FLOAT_EQ(op->progress, 1);
  EXPECT_EQ(engine.ActiveSceneName(), "Run");
}

TEST_F(ScenesTest, UnknownScenesAreLoggedAndIgnored) {
  Log::Capture log;
  engine.LoadScene("Menu");
  Tick();
  engine.LoadScene("BRXStartMenu");
  engine.LoadScene(7);
  // An unknown name still gives an operation that can be read, marked both done and failed, so a
  // routine looping until IsDone comes to an end.
  auto op = engine.LoadSceneAsync("Nowhere");
  Tick();
  EXPECT_EQ(engine.ActiveSceneName(), "Menu");
  EXPECT_TRUE(op->IsDone());
  EXPECT_TRUE(op->failed);
  EXPECT_TRUE(log.Contains("scene 'BRXStartMenu' is not in the build"));
  EXPECT_TRUE(log.Contains("no scene at build position 7"));
}

TEST_F(ScenesTest, DelayedDestroyOfAKeptObjectOutlivesALoad) {
  auto& hub = Make("Hub");
  hub.Add<Probe>(&journal, "hub");
  engine.KeepAcrossLoads(hub);
  Make("Crate").Add<Probe>(&journal, "crate");
  Ref<SceneObject> hubRef(hub);
  Tick();
  engine.Destroy(hub, 0.5f);
  engine.Destroy(*engine.FindByName("Crate"), 0.5f);
  engine.LoadScene("Run");
  // Twenty frames are a third of a second, short of the half-second delay. The next twenty bring
  // it to two thirds, past the delay.
  Tick(20);
  EXPECT_TRUE(hubRef);
  EXPECT_EQ(Count(journal, "crate.destroy"), 1);  // went with its scene
  Tick(20);
  EXPECT_FALSE(hubRef);
  EXPECT_EQ(Count(journal, "hub.disable"), 1);
  EXPECT_EQ(Count(journal, "hub.destroy"), 1);
  // The crate's own delayed destroy has come due by now. The count is still 1, so it did nothing
  // to an object that had gone with its scene.
  EXPECT_EQ(Count(journal, "crate.destroy"), 1);
}

// Starts a delayed call and a routine as soon as it is built, before its scene takes over.
class Eager : public Probe {
 public:
  using Probe::Probe;
  void Beat() { Note("beat"); }
  // The loop has no end of its own, so a routine that survived its scene would go on writing a
  // line each frame and be caught by the test.
  Routine EveryFrame() {
    for (;;) {
      co_await NextFrame();
      Note("routine");
    }
  }
  // Invoke names the method by a string, so Beat has to be listed here to be found.
  BRX_NAMED_OPS(BRX_OP(Eager, Beat))
};

// Replaces a first load by a second at two stages, before and after the first scene is built, and
// by both kinds of load. In the built cases the first scene has already queued a call and a
// routine, which must go with it.
TEST(SceneLoadReplaced, TearsTheReplacedLoadDown) {
  struct Case {
    const char* what;
    int framesBetween;  // 0: the first load is still pending; 1: it is built and waiting
    bool secondAsync;
  };
  for (const Case& c : {Case{"pending, then a plain load", 0, false}, Case{"pending, then a background load", 0, true},
                        Case{"staged, then a plain load", 1, false}, Case{"staged, then a background load", 1, true}}) {
    SCOPED_TRACE(c.what);
    std::vector<std::string> j;
    Engine engine;
    engine.RegisterScene("First", [&](Scene& s) {
      auto& e = s.CreateObject("FirstOnly").Add<Eager>(&j, "first");
      // A delay of 0.05 seconds is three frames at 1/60, so a call left behind would come due
      // early in the test or still be counted as pending at its end.
      e.Invoke("Beat", 0.05f);
      e.StartRoutine(e.EveryFrame());
    });
    engine.RegisterScene("Second", [&](Scene& s) { s.CreateObject("SecondOnly").Add<Probe>(&j, "second"); });
    auto first = engine.LoadSceneAsync("First");
    for (int i = 0; i < c.framesBetween; ++i) engine.Tick(1.0f / 60);
    if (c.secondAsync)
      engine.LoadSceneAsync("Second");
    else
      engine.LoadScene("Second");
    // The replaced operation ends at the moment of the second request, before any further frame,
    // so code waiting on it is released at once.
    EXPECT_TRUE(first->IsDone());
    EXPECT_TRUE(first->failed);
    // A plain load needs one frame and a background load two, so three is a sufficient limit and
    // keeps a failed load from looping forever.
    for (int i = 0; i < 3 && engine.ActiveSceneName() != "Second"; ++i) engine.Tick(1.0f / 60);
    ASSERT_EQ(engine.ActiveSceneName(), "Second");
    // Cleared once Second is live, so the counts below cover exactly the ten frames that follow.
    j.clear();
    for (int i = 0; i < 10; ++i) engine.Tick(1.0f / 60);
    EXPECT_EQ(Count(j, "second.frame"), 10);  // one of each per frame
    EXPECT_EQ(Count(j, "second.late"), 10);
    EXPECT_EQ(std::count_if(j.begin(), j.end(), [](const std::string& e) { return e.starts_with("first."); }), 0);
    EXPECT_EQ(engine.ActiveBehaviourCount(), 1u);
    EXPECT_EQ(engine.GetScheduler().PendingInvokes(), 0u);
    EXPECT_EQ(engine.GetScheduler().RunningRoutines(), 0u);
  }
}

// Cloning while a scene is being built must put the copy in that scene and not in the active one.
// Callbacks must also wait until the scene takes over, in both kinds of load.
TEST(SceneBuilderClone, BuildsTheCopyInPlace) {
  for (const bool async : {false, true}) {
    SCOPED_TRACE(async ? "background load" : "plain load");
    std::vector<std::string> j;
    Engine engine;
    Ref<SceneObject> loose, held;
    const ObjectTemplate* later = nullptr;
    engine.RegisterScene("Street", [&](Scene& s) {
      const ObjectTemplate& crate = s.AddTemplate("Crate", [&](SceneObject& root) { root.Add<Probe>(&j, "crate"); });
      // The template's address is kept and used after the build, so the template has to outlive
      // the builder call.
      later = &s.AddTemplate("Later", [&](SceneObject& root) { root.Add<Probe>(&j, "later"); });
      s.CreateObject("Road").Add<Probe>(&j, "road");
      loose = engine.Clone(crate, {1, 0, 0}, Maths::kIdentity);
      held = engine.Clone(crate, {2, 0, 0}, Maths::kIdentity, &s.CreateObject("Shelf"));
    });
    const std::size_t before = engine.ObjectCount();
    if (async) {
      engine.LoadSceneAsync("Street");
      engine.Tick(1.0f / 60);  // built, waiting
      // The builder has run, yet no probe has been called and the object count is unchanged: a
      // waiting scene does not show in the running game.
      EXPECT_TRUE(j.empty());
      EXPECT_EQ(engine.ObjectCount(), before);
    } else {
      engine.LoadScene("Street");
    }
    engine.Tick(1.0f / 60);
    ASSERT_EQ(engine.ActiveSceneName(), "Street");
    ASSERT_TRUE(loose);
    ASSERT_TRUE(held);
    EXPECT_EQ(&loose->GetScene(), &engine.ActiveScene());
    EXPECT_EQ(held->Parent(), engine.FindByName("Shelf"));
    // The order is create and enable for one object after another as they were built, then the
    // starts in the same order. Shelf has no probe and leaves no entry.
    const std::vector<std::string> head(j.begin(), j.begin() + 9);
    EXPECT_EQ(head, (std::vector<std::string>{"road.create", "road.enable", "crate.create", "crate.enable",
                                              "crate.create", "crate.enable", "road.start", "crate.start",
                                              "crate.start"}));
    engine.Clone(*later, {0, 0, 0}, Maths::kIdentity);  // the next clone finds nothing left over
    // Outside a builder the clone is enabled at once, so the count is already 1 before the next
    // Tick.
    EXPECT_EQ(Count(j, "later.enable"), 1);
    engine.Tick(1.0f / 60);
    // Two crates over two frames give four entries.
    EXPECT_EQ(Count(j, "crate.frame"), 4);
  }
}

}  // namespace
