// The run's screens as a player sees them: the HUD at every window shape, what the locked combat
// controls say, the pause screen's tally and the game-over screen's earnings.
#include "core/canvas.h"
#include "core/saved_prefs.h"
#include "core/ui_button.h"
#include "core/ui_rect.h"
#include "core/ui_text.h"
#include "menu/coin_collector.h"
#include "menu/run_payout.h"
#include "scenes/run/run_tuning.h"
#include "scenes/scene_list.h"
#include "tests/run_fixture.h"

namespace {

// Checks the run's canvases as laid out and worded for the player, across window shapes and saved
// games. Start writes the prefs first and then loads the scene, so a test can call it repeatedly
// to see the same screens under another save. The layout tests compare element boxes with the
// screen edges and with each other; the upright test gathers them with Collect, which turns canvas
// units into pixels, and uses Within to excuse nested controls. The remaining tests set up a state
// through prefs or controller calls and read the texts back.
class RunScreensTest : public EngineTest {
 protected:
  // Loads the run scene (again) on a save set up first.
  void Start(const std::function<void(SavedPrefs&)>& save = {}) {
    Log::ResetErrorCount();
    // The save must be in place before the load, because the scene takes its vehicle, weapon and
    // best distance from it.
    if (save) save(engine.Prefs());
    // Registering is done once per engine, although a test may call Start for several cases.
    if (!engine.HasScene(run_tuning::kSceneName)) RegisterScenes(engine);
    engine.LoadScene(run_tuning::kSceneName);
    Tick(3);
  }
  BRXGameController& C() { return *BRXGameController::instance.Get(); }
  SceneObject& Hud() { return *C().gameCanvas.Get(); }
  std::string Says(const char* lockPath) {
    SceneObject* lock = Hud().Find(lockPath);
    // A wrong path yields a readable text instead of a null access, so the failed comparison names
    // the path.
    if (!lock) return "no lock " + std::string(lockPath);
    if (!lock->ActiveSelf()) return "unlocked";
    // Reason and figure are joined by one space, so the expected text is a single string such as
    // "CHOOSE A WEAPON".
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
    // The loaded scene is resized in place and measured with no frame in between, so sizes and
    // boxes have to follow the screen at once.
    engine.SetScreenSize(shape);
    const Vec2 canvas = Hud().Get<Canvas>()->Size();
    std::vector<std::pair<const char*, UiBox>> boxes;
    for (const char* path : kHudElements) {
      SceneObject* o = Hud().Find(path);
      ASSERT_NE(o, nullptr) << path;
      const UiBox b = o->Get<UiRect>()->Box();
      EXPECT_GE(b.min.x, 0) << path;
      // Box and banner height are both in canvas units here, not in screen pixels.
      EXPECT_GE(b.min.y, kBanner) << path;
      EXPECT_LE(b.max.x, canvas.x) << path;
      EXPECT_LE(b.max.y, canvas.y) << path;
      boxes.emplace_back(path, b);
    }
    // Each pair is compared once: the 19 elements make 171 pairs per shape.
    for (std::size_t i = 0; i < boxes.size(); ++i)
      for (std::size_t k = i + 1; k < boxes.size(); ++k) {
        const UiBox &a = boxes[i].second, &b = boxes[k].second;
        // Two boxes are apart if a gap separates them on at least one axis. Shared edges count as
        // apart: one ending at x = 100 may meet another starting there.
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
  // The test never opens these screens; it measures the panel that holds their content.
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

// What a canvas shows a player, in pixels: its controls, and its texts with their drawn size.
struct Shown {
  // The path names the control in failure messages and also tells Within which controls are
  // nested.
  std::vector<std::pair<std::string, UiBox>> controls;
  std::vector<std::pair<std::string, float>> texts;  // text, pixels tall
};

// Walks the tree depth first, extending the path by each child's name. The scale is the canvas's
// own and is handed down unchanged.
void Collect(const SceneObject& o, const std::string& path, float scale, Shown& shown) {
  // A hidden object ends the walk for its whole subtree.
  if (!o.ActiveInHierarchy()) return;
  // A disabled button is left out as a control, but its children are still visited for their
  // texts.
  if (const auto* b = o.Get<UiButton>(); b && b->Enabled()) {
    const UiBox box = o.Get<UiRect>()->Box();
    shown.controls.emplace_back(path, UiBox{box.min * scale, box.max * scale});
  }
  // The drawn height is the font size times the scale: size 20 at a scale of 0.6 is 12 px.
  if (const auto* t = o.Get<UiText>(); t && !t->text.empty()) shown.texts.emplace_back(path + " \"" + t->text + "\"", t->fontSize * scale);
  for (int i = 0; i < o.ChildCount(); ++i) Collect(*o.Child(i), path + "/" + o.Child(i)->Name(), scale, shown);
}

// The added slash keeps siblings with a common beginning apart: "Hud/Fire2" is not within
// "Hud/Fire". A path is not within itself.
bool Within(const std::string& inner, const std::string& outer) { return inner.rfind(outer + "/", 0) == 0; }

// Upright, every run screen takes its own arrangement: the controls on screen, clear of each other
// and of the banner's strip, and no text under 12 px (what a landscape layout merely scaled down
// to a phone's width would break).
TEST_F(RunScreensTest, UprightScreensKeepTheirControlsOnScreenApartAndReadable) {
  struct Screen {
    const char* name;
    std::function<SceneObject*()> show;  // the canvas, showing
    bool closes = false;                 // shown by hand: hidden again after its look
  };
  // The order matters, as all the screens are shown in one run: the pause comes first, and game
  // over lifts it before ending the run. The two screens after that are switched on by hand.
  const Screen screens[] = {
      {"hud", [&] { return C().gameCanvas.Get(); }},
      {"pause", [&] {
         C().Pause(true);
         return C().pauseCanvas.Get();
       }},
      {"game over", [&] {
         C().Unpause();
         C().CallGameOver(true);
         for (int i = 0; i < 120 && !C().gameOverCanvas->ActiveSelf(); ++i) Tick();
         return C().gameOverCanvas.Get();
       }},
      {"tutorial", [&] {
         // Looked up by name among all the scene's objects. If none matches, the null returned
         // below fails the check in the loop instead of crashing.
         for (const auto& o : engine.ActiveScene().Objects())
           if (o->Name() == "TutorialCanvas") {
             o->SetActive(true);
             o->FindChild("Screen")->SetActive(true);
             return o.get();
           }
         return static_cast<SceneObject*>(nullptr);
       },
       true},
      {"continue", [&] {
         C().continuePanel->SetActive(true);
         return C().continuePanel.Get();
       },
       true},
  };
  for (const Vec2 shape : {Vec2{720, 1280}, Vec2{540, 720}}) {
    engine.SetScreenSize(shape);
    // The strip scales with the width: 50 px at 720 wide, 37.5 px at 540.
    const float banner = 50 * shape.x / 720;  // a standard banner's strip along the bottom, in pixels
    engine.SetReservedStrips({banner, 0});
    // Size and strip are set before the load, so the scene starts upright. Vehicle 2 with a weapon
    // chosen gives a run in which the gun is unlocked.
    Start([](SavedPrefs& p) {
      p.SetInt("SelectedVehicle", 2);
      p.SetInt("WeaponSelected", 1);
    });
    for (const Screen& screen : screens) {
      SCOPED_TRACE(testing::Message() << shape.x << "x" << shape.y << " " << screen.name);
      SceneObject* canvas = screen.show();
      ASSERT_NE(canvas, nullptr);
      Tick(2);
      ASSERT_TRUE(canvas->ActiveInHierarchy());
      Shown shown;
      Collect(*canvas, canvas->Name(), canvas->Get<Canvas>()->ScaleFactor(), shown);
      // A canvas that yielded nothing would pass every loop below unchecked.
      EXPECT_FALSE(shown.controls.empty() && shown.texts.empty());
      for (const auto& [path, b] : shown.controls) {
        // Half a pixel of slack absorbs rounding from the scaling.
        EXPECT_GE(b.min.x, -0.5f) << path;
        EXPECT_GE(b.min.y, banner - 0.5f) << path;
        EXPECT_LE(b.max.x, shape.x + 0.5f) << path;
        EXPECT_LE(b.max.y, shape.y + 0.5f) << path;
      }
      for (std::size_t i = 0; i < shown.controls.size(); ++i)
        for (std::size_t k = i + 1; k < shown.controls.size(); ++k) {
          const auto& [pa, a] = shown.controls[i];
          const auto& [pb, b] = shown.controls[k];
          // A control inside another one covers part of it by design.
          if (Within(pa, pb) || Within(pb, pa)) continue;
          const bool apart = a.max.x <= b.min.x + 0.5f || b.max.x <= a.min.x + 0.5f || a.max.y <= b.min.y + 0.5f ||
                             b.max.y <= a.min.y + 0.5f;
          EXPECT_TRUE(apart) << pa << " overlaps " << pb;
        }
      for (const auto& [text, px] : shown.texts) EXPECT_GE(px, 12 - 0.01f) << text;
      // Hidden again so that it does not stay on top of the screens looked at next.
      if (screen.closes) canvas->SetActive(false);
    }
    // The pause and game-over screens can leave time stopped; the next shape starts with it
    // running.
    engine.SetTimeScale(1);
  }
}

TEST_F(RunScreensTest, LockedControlsSayHowTheyUnlock) {
  // Built from the tuning values, cut to whole metres, so changing a distance does not break the
  // test. The strings must outlive the cases, which keep pointers into them.
  const std::string shockAt = "UNLOCKS AT " + std::to_string(static_cast<int>(run_tuning::kClimbersFrom)) + " m";
  const std::string launcherAt = "UNLOCKS AT " + std::to_string(static_cast<int>(run_tuning::kLauncherFrom)) + " m";
  const char* kShockAt = shockAt.c_str();
  const char* kLauncherAt = launcherAt.c_str();
  struct Case {
    const char* who;
    int vehicle;
    bool weaponChosen;
    float best;
    const char *shoot, *electrify, *launcher;
  };
  const Case cases[] = {
      // In rising best distance: the best distance is kept as the run before goes.
      {"an armed car, no weapon chosen yet", 2, false, 0, "CHOOSE A WEAPON", kShockAt, kLauncherAt},
      {"past the shock's distance", 2, true, (run_tuning::kClimbersFrom + run_tuning::kLauncherFrom) / 2, "unlocked", "unlocked",
       kLauncherAt},
      {"the van carries no gun", 0, true, 90000, "ARMED VEHICLES ONLY", "ARMED VEHICLES ONLY", "ARMED VEHICLES ONLY"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.who);
    Start([&](SavedPrefs& p) {
      p.SetInt("SelectedVehicle", c.vehicle);
      // The key is written only when a weapon was chosen: its absence is what stands for no
      // choice.
      if (c.weaponChosen) p.SetInt("WeaponSelected", 1);
      p.SetFloat("HighestDistance", c.best);
    });
    EXPECT_EQ(Says("CombatControls/ShootPanel/Shoot/ShootLock"), c.shoot);
    EXPECT_EQ(Says("CombatControls/Electrify/ElectrifyLock"), c.electrify);
    EXPECT_EQ(Says("CombatControls/LauncherEquip/LauncherLock"), c.launcher);
    EXPECT_EQ(Hud().Find("GunGauges")->ActiveSelf(), c.vehicle != 0) << "heat and ammunition only with a gun";
    // Removed so that the next case starts without a choice unless it stores one.
    engine.Prefs().DeleteKey("WeaponSelected");
  }
}

TEST_F(RunScreensTest, ThePauseScreenKeepsScoreAndDistanceInView) {
  Start();
  // Two seconds of driving give a distance above zero; otherwise the comparison could pass on two
  // zeros.
  Tick(120);
  C().ChangeScore(700);
  C().Pause(true);
  Tick();
  SceneObject& box = *C().pauseCanvas->FindChild("Box");
  // The HUD is hidden during a pause, so the pause box has to carry both figures itself.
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
  // The balance still reads 1000: the run's 600 coins are shown beside it but not yet paid.
  EXPECT_EQ(wallet.FindChild("TotalCoins")->Get<UiText>()->text, "1000");
  // Called on the component directly, without a tap. Doubling turns 600 into 1200, and the balance
  // becomes 1000 + 1200 = 2200.
  wallet.FindChild("Collect")->Get<RunPayout>()->PayDouble();  // the double-coins reward
  Tick();
  EXPECT_EQ(wallet.FindChild("EarnedCoins")->Get<UiText>()->text, "+1200 coins");
  EXPECT_EQ(wallet.FindChild("TotalCoins")->Get<UiText>()->text, "2200");
  EXPECT_EQ(Log::ErrorCount(), 0u);
}

}  // namespace
