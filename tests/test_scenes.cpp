// Scene registry, replacement, objects kept across loads and background loading.
#include "tests/test_support.h"
#include "core/async_operation.h"

namespace {

class SceneLoader : public Behaviour {
 public:
  std::string target;
  std::vector<float>* progress = nullptr;
  void OnStart() override { StartRoutine(Load(target)); }
  Routine Load(std::string name) {
    auto op = GetEngine().LoadSceneAsync(name);
    while (!op->IsDone()) {
      progress->push_back(op->progress);
      co_await NextFrame();
    }
  }
};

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
  EXPECT_EQ(engine.ActiveSceneName(), "");
  Tick();
  EXPECT_EQ(engine.ActiveSceneName(), "Menu");
  EXPECT_EQ(engine.ActiveSceneIndex(), 1);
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
  EXPECT_EQ(Count(journal, "hub.frame"), 2);
}

TEST_F(ScenesTest, BackgroundLoadReportsProgressUntilTheNewSceneTakesOver) {
  engine.LoadScene("Boot");
  Tick(6);
  EXPECT_EQ(engine.ActiveSceneName(), "Menu");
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
  auto op = engine.LoadSceneAsync("Nowhere");
  Tick();
  EXPECT_EQ(engine.ActiveSceneName(), "Menu");
  EXPECT_TRUE(op->IsDone());
  EXPECT_TRUE(op->failed);
  EXPECT_TRUE(log.Contains("scene 'BRXStartMenu' is not in the build"));
  EXPECT_TRUE(log.Contains("no scene at build position 7"));
}

}  // namespace
