// Scene buttons (click, delay, load/restart) and the boot loader's progress bar.
#include "tests/run_fixture.h"
#include "core/audio_clip.h"
#include "core/ui_slider.h"
#include "run/brx_load_level.h"
#include "run/scene_loader.h"

namespace {

using Brixvale::BRXLoadLevel;

const AudioClip kClick{"Click", 0.1f};

// Both the button pointer and the load counter are set inside the scene callback, so a reload
// points `button` at the new scene's object and raises `levelLoads`. Recording starts after the
// first Tick, once Level is already live.
class LoadLevelTest : public EngineTest {
 protected:
  LoadLevelTest() {
    // Registration order gives the build positions: Level is 0, Other is 1 and BRXStartMenu is 2.
    // The menu test depends on that last position.
    engine.RegisterScene("Level", [this](Scene& s) {
      SceneObject& sound = s.CreateObject("GameController");
      sound.SetTag("GameController");
      sound.Add<AudioPlayer>();
      button = &s.CreateObject("Button").Add<BRXLoadLevel>();
      button->soundLoad = &kClick;
      button->sceneName = "Other";
      ++levelLoads;
    });
    engine.RegisterScene("Other", [](Scene& s) { s.CreateObject("OtherOnly"); });
    engine.RegisterScene("BRXStartMenu", [](Scene& s) { s.CreateObject("Menu"); });
    engine.LoadScene("Level");
    Tick();
    media.SetRecording(true);
  }
  BRXLoadLevel* button = nullptr;
  int levelLoads = 0;
};

TEST_F(LoadLevelTest, RestartUnpausesClicksAndReloadsASecondLater) {
  engine.SetTimeScale(0);
  button->RestartLevel();
  EXPECT_EQ(engine.TimeScale(), 1);
  EXPECT_EQ(media.SoundCount("Click"), 1);
  // At 60 frames a second, 59 frames stop just short of the one-second delay. The two frames after
  // them cover its end and the scene switch.
  Tick(59);
  EXPECT_EQ(levelLoads, 1);
  Tick(2);
  EXPECT_EQ(levelLoads, 2);
  EXPECT_EQ(engine.ActiveSceneName(), "Level");
}

TEST_F(LoadLevelTest, LoadLevelGoesThroughTheBackgroundLoader) {
  button->LoadLevel();
  Tick(60);
  EXPECT_EQ(engine.ActiveSceneName(), "Level");  // waits its second
  Tick(4);
  EXPECT_EQ(engine.ActiveSceneName(), "Other");
}

TEST_F(LoadLevelTest, LoadUrlChangesNoSceneAndImmediateLoadsTakeNextFrame) {
  button->LoadURL();
  Tick(90);
  EXPECT_EQ(engine.ActiveSceneName(), "Level");
  EXPECT_EQ(media.SoundCount("Click"), 1);
  button->SetSceneName("Other");
  Tick();
  EXPECT_EQ(engine.ActiveSceneName(), "Other");
}

TEST_F(LoadLevelTest, MenuButtonLoadsBuildPositionTwo) {
  button->LoadMenu();
  Tick();
  EXPECT_EQ(engine.ActiveSceneName(), "BRXStartMenu");
}

// The unknown scene must be refused before the press unpauses the game or plays its click. The 120
// further frames show that no delayed load was queued either.
TEST_F(LoadLevelTest, ButtonForASceneNotInTheBuildLeavesThePausedGameAsItWas) {
  engine.SetTimeScale(0);
  button->sceneName = "Nowhere";
  Log::ResetErrorCount();
  button->LoadLevel();
  EXPECT_EQ(Log::ErrorCount(), 1u);
  EXPECT_EQ(engine.TimeScale(), 0);
  EXPECT_EQ(media.SoundCount("Click"), 0);
  Tick(120);
  EXPECT_EQ(engine.ActiveSceneName(), "Level");
  EXPECT_EQ(levelLoads, 1);
}

TEST_F(LoadLevelTest, ImmediateLoadsStartTheNextSceneUnpaused) {
  const std::function<void()> presses[] = {[&] { button->LoadMenu(); }, [&] { button->SetSceneName("Other"); }};
  for (const auto& press : presses) {
    // The previous press replaced Level and its button, so Level is loaded again to give `button`
    // a live object for the next press.
    engine.LoadScene("Level");
    Tick();
    engine.SetTimeScale(0);
    press();
    Tick();
    EXPECT_NE(engine.ActiveSceneName(), "Level");
    EXPECT_EQ(engine.TimeScale(), 1);
  }
}

TEST_F(EngineTest, BootLoaderBarFollowsTheLoadUntilTheMenuTakesOver) {
  UiSlider* bar = nullptr;
  std::vector<float> seen;
  engine.RegisterScene("Boot", [&](Scene& s) {
    bar = &s.CreateObject("Bar").Add<UiSlider>();
    s.CreateObject("Loader").Add<Brixvale::Scene_Loader>().Progress_Bar = *bar;
  });
  engine.RegisterScene("BRXStartMenu", [](Scene& s) { s.CreateObject("Menu"); });
  engine.LoadScene("Boot");
  for (int i = 0; i < 5 && engine.ActiveSceneName() != "BRXStartMenu"; ++i) {
    Tick();
    // The scene is checked again after the Tick because `bar` belongs to Boot and must not be read
    // once the menu has replaced it.
    if (engine.ActiveSceneName() == "Boot") seen.push_back(bar->Value());
  }
  EXPECT_EQ(engine.ActiveSceneName(), "BRXStartMenu");
  ASSERT_FALSE(seen.empty());
  for (std::size_t i = 1; i < seen.size(); ++i) EXPECT_GE(seen[i], seen[i - 1]);
  // Rising order alone would accept a bar stuck at zero, so the last value seen must also be above
  // it.
  EXPECT_GT(seen.back(), 0);
}

}  // namespace
