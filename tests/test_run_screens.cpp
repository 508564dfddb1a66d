// The run's screens as a player sees them: the HUD at every window shape, what the locked combat
// controls say, the pause screen's tally and the game-over screen's earnings.
#include "core/canvas.h"
#include "core/saved_prefs.h"
#include "core/ui_rect.h"
#include "menu/coin_collector.h"
#include "menu/run_payout.h"
#include "scenes/run/run_tuning.h"
#include "scenes/scene_list.h"
#include "tests/run_fixture.h"

namespace {

class RunScreensTest : public EngineTest {
 protected:
  // Loads the run scene (again) on a save set up first.
  void Start(const std::function<void(SavedPrefs&)>& save = {}) {
    Log::ResetErrorCount();
    if (save) save(engine.Prefs());
    if (!engine.HasScene(run_tuning::kSceneName)) RegisterScenes(engine);
    engine.LoadScene(run_tuning::kSceneName);
    Tick(3);
  }
  BRXGameController& C() { return *BRXGameController::instance.Get(); }
  SceneObject& Hud() { return *C().gameCanvas.Get(); }
  std::string Says(const char* lockPath) {
    SceneObject* lock = Hud().Find(lockPath);
    if (!lock) return "no lock " + std::string(lockPath);
    if (!lock->ActiveSelf()) return "unlocked";
    return lock->FindChild("Reason")->Get<UiText>()->text + " " + lock->FindChild("Figure")->Get<UiText>()->text;
  }
};

// The paths of the HUD's elements under its canvas, each a box that nothing else may cover.
const char* const kHudElements[] = {
    "ScoreBox", "TextDistance", "DistanceCaption", "HealthCaption", "HealthBarBack", "FuelCaption", "FuelBarBack",
    "GunGauges/HeatCaption", "GunGauges/CoolDownBarBack", "GunGauges/AmmoCaption", "GunGauges/TextAmmo",
    "PauseButton", "SteerLeft", "SteerRight", "CombatControls/ShootPanel/Shoot", "CombatControls/LauncherEquip",
    "CombatControls/LauncherPanel/FireMissile", "CombatControls/Electrify", "CombatControls/NoAmmoPrompt",
};

TEST_F(RunScreensTest, HudElementsStayOnScreenAndApartAtEveryWindowShape) {
  Start();
  const Vec2 shapes[] = {
      {1280, 720}, {1920, 1080}, {960, 720} /* 4:3 */, {1680, 720} /* 21:9 */, {2560, 1080}, {540, 720},
      {720, 1280}, {1080, 2340} /* a tall phone */, {1024, 600},
  };
  const float kBanner = 50;  // the bottom advert strip: the controls start above it
  for (const Vec2 shape : shapes) {
    SCOPED_TRACE(testing::Message() << shape.x << "x" << shape.y);
    engine.SetScreenSize(shape);
    const Vec2 canvas = Hud().Get<Canvas>()->Size();
    std::vector<std::pair<const char*, UiBox>> boxes;
    for (const char* path : kHudElements) {
      SceneObject* o = Hud().Find(path);
      ASSERT_NE(o, nullptr) << path;
      const UiBox b = o->Get<UiRect>()->Box();
      EXPECT_GE(b.min.x, 0) << path;
      EXPECT_GE(b.min.y, kBanner) << path;
      EXPECT_LE(b.max.x, canvas.x) << path;
      EXPECT_LE(b.max.y, canvas.y) << path;
      boxes.emplace_back(path, b);
    }
    for (std::size_t i = 0; i < boxes.size(); ++i)
      for (std::size_t k = i + 1; k < boxes.size(); ++k) {
        const UiBox &a = boxes[i].second, &b = boxes[k].second;
        const bool apart = a.max.x <= b.min.x || b.max.x <= a.min.x || a.max.y <= b.min.y || b.max.y <= a.min.y;
        EXPECT_TRUE(apart) << boxes[i].first << " overlaps " << boxes[k].first;
      }
  }
}

TEST_F(RunScreensTest, ScreensThatHoldMoreThanTheHudFitEveryShapeToo) {
  Start();
  const Vec2 shapes[] = {{1280, 720}, {960, 720}, {1680, 720}, {540, 720}, {720, 1280}, {1080, 2340}};
  struct Panel {
    SceneObject* canvas;
    const char* path;
  };
  const Panel panels[] = {{C().pauseCanvas.Get(), "Box"}, {C().gameOverCanvas.Get(), "Base"}};
  for (const Vec2 shape : shapes)
    for (const Panel& p : panels) {
      SCOPED_TRACE(testing::Message() << shape.x << "x" << shape.y << " " << p.canvas->Name());
      engine.SetScreenSize(shape);
      const Vec2 canvas = p.canvas->Get<Canvas>()->Size();
      const UiBox b = p.canvas->Find(p.path)->Get<UiRect>()->Box();
      EXPECT_GE(b.min.x, 0);
      EXPECT_GE(b.min.y, 0);
      EXPECT_LE(b.max.x, canvas.x);
      EXPECT_LE(b.max.y, canvas.y);
    }
}

TEST_F(RunScreensTest, LockedControlsSayHowTheyUnlock) {
  struct Case {
    const char* who;
    int vehicle;
    bool weaponChosen;
    float best;
    const char *shoot, *electrify, *launcher;
  };
  const Case cases[] = {
      // In rising best distance: the best distance is kept as the run before goes.
      {"an armed car, no weapon chosen yet", 2, false, 0, "CHOOSE A WEAPON", "UNLOCKS AT 6000 m", "UNLOCKS AT 12000 m"},
      {"past the shock's distance", 2, true, 7000, "unlocked", "unlocked", "UNLOCKS AT 12000 m"},
      {"the van carries no gun", 0, true, 90000, "ARMED VEHICLES ONLY", "ARMED VEHICLES ONLY", "ARMED VEHICLES ONLY"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.who);
    Start([&](SavedPrefs& p) {
      p.SetInt("SelectedVehicle", c.vehicle);
      if (c.weaponChosen) p.SetInt("WeaponSelected", 1);
      p.SetFloat("HighestDistance", c.best);
    });
    EXPECT_EQ(Says("CombatControls/ShootPanel/Shoot/ShootLock"), c.shoot);
    EXPECT_EQ(Says("CombatControls/Electrify/ElectrifyLock"), c.electrify);
    EXPECT_EQ(Says("CombatControls/LauncherEquip/LauncherLock"), c.launcher);
    EXPECT_EQ(Hud().Find("GunGauges")->ActiveSelf(), c.vehicle != 0) << "heat and ammunition only with a gun";
    engine.Prefs().DeleteKey("WeaponSelected");
  }
}

TEST_F(RunScreensTest, ThePauseScreenKeepsScoreAndDistanceInView) {
  Start();
  Tick(120);
  C().ChangeScore(700);
  C().Pause(true);
  Tick();
  SceneObject& box = *C().pauseCanvas->FindChild("Box");
  EXPECT_FALSE(C().gameCanvas->ActiveSelf());
  EXPECT_EQ(box.FindChild("Score")->Get<UiText>()->text, "700");
  EXPECT_EQ(box.FindChild("Distance")->Get<UiText>()->text, std::to_string(C().textConv));
  EXPECT_GT(C().textConv, 0);
}

TEST_F(RunScreensTest, GameOverShowsWhatTheRunEarnedApartFromTheBalance) {
  Start([](SavedPrefs& p) { p.SetInt("SavedCoins", 1000); });
  C().ChangeScore(600);
  C().CallGameOver(true);
  for (int i = 0; i < 120 && !C().gameOverCanvas->ActiveSelf(); ++i) Tick();
  Tick();
  SceneObject& wallet = *C().gameOverCanvas->Find("Base/Wallet");
  EXPECT_EQ(wallet.FindChild("EarnedCoins")->Get<UiText>()->text, "+600 coins");
  EXPECT_EQ(wallet.FindChild("TotalCoins")->Get<UiText>()->text, "1000");
  wallet.FindChild("Collect")->Get<RunPayout>()->PayDouble();  // the double-coins reward
  Tick();
  EXPECT_EQ(wallet.FindChild("EarnedCoins")->Get<UiText>()->text, "+1200 coins");
  EXPECT_EQ(wallet.FindChild("TotalCoins")->Get<UiText>()->text, "2200");
  EXPECT_EQ(Log::ErrorCount(), 0u);
}

}  // namespace
