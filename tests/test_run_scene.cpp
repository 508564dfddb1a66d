// The real run scene: wired as the spawner and screens need, played through its own controls.
#include "tests/run_fixture.h"
#include "core/saved_prefs.h"
#include "core/ui_image.h"
#include "core/ui_rect.h"
#include "menu/weapon_selection.h"
#include "scenes/run/run_tuning.h"
#include "scenes/scene_list.h"

namespace {

// Drives the real run scene through scripted input and direct controller calls, then reads the
// outcome from the controller, the vehicle, the saved prefs and the recorded media. The
// constructor loads the scene and runs one frame, so each test of this fixture starts inside a
// live run. C() and Vehicle() look the controller up afresh at each call, which keeps them usable
// after a test loads the scene again. Input is booked for the next frame and takes effect only
// when Tick runs. The last test uses the bare EngineTest and loads the scene itself once its prefs
// are stored.
class RunSceneTest : public EngineTest {
 protected:
  RunSceneTest() {
    Log::ResetErrorCount();
    RegisterScenes(engine);
    engine.SetInputSource(&script);
    engine.LoadScene(run_tuning::kSceneName);
    Tick();
  }
  BRXGameController& C() { return *BRXGameController::instance.Get(); }
  SceneObject& Vehicle() { return C().GetPlayer()->Owner(); }
  // Screen pixels of a widget's centre.
  Vec2 PixelsOf(const SceneObject& widget) {
    const Canvas* canvas = nullptr;
    // The search starts at the widget itself and stops at the nearest canvas above it. The widget
    // must sit under one, because its scale is read straight after.
    for (const SceneObject* at = &widget; at && !canvas; at = at->Parent()) canvas = at->Get<Canvas>();
    const Vec2 c = widget.Get<UiRect>()->Box().Center() * canvas->ScaleFactor();
    // Boxes measure y upward from the bottom edge while the pointer measures it downward, hence
    // the flip: 100 px above the bottom of a 720 px screen becomes 620.
    return {c.x, engine.ScreenSize().y - c.y};
  }
  void Tap(const SceneObject& widget) {
    TickUntilItTakesPresses(widget);
    // Worked out after the wait, so the click lands where the widget stands once it takes presses.
    const Vec2 at = PixelsOf(widget);
    script.Click(at, engine.FrameCount() + 1);
    Tick(2);
  }
  ScriptedInput script;
};

TEST_F(RunSceneTest, LoadsCleanlyWithEveryKindTheSpawnerNames) {
  EXPECT_EQ(Log::ErrorCount(), 0u);
  ASSERT_NE(BRXGameController::instance.Get(), nullptr);
  const ObjectPooler* pool = ObjectPooler::poolerInstance.Get();
  ASSERT_NE(pool, nullptr);
  Tick();
  // A name in either list with no pooled object behind it comes back null and is reported by that
  // name.
  for (const auto* list : {&C().spawnObstacles, &C().spawnBossZombies})
    for (const auto& entry : *list) EXPECT_NE(pool->GetSpecificObject(entry.spawnName), nullptr) << entry.spawnName;
  EXPECT_EQ(C().spawnPickups.size(), 6u);
  EXPECT_TRUE(Vehicle().ActiveSelf());
  EXPECT_EQ(Vehicle().Name(), "Van");  // a fresh install drives the van
  EXPECT_EQ(C().mainMenuLevelName, "BRXStartMenu");
}

TEST_F(RunSceneTest, FillingThePoolSetsNoEffectOff) {
  // With the constructor's frame this makes nine frames of 1/60 s, hence the 0.15 s.
  Tick(8);  // 0.15 s into a fresh run
  EXPECT_LE(media.ParticleBursts(), 1u);  // the start effect at most
  for (const char* clip : {"Crash", "Explosion", "ZombieDeath", "ZombieHit", "Pickup", "Shock"})
    EXPECT_EQ(media.SoundCount(clip), 0) << clip;
  EXPECT_LE(media.SoundCount("ReadyGo"), 1);
}

TEST_F(RunSceneTest, SteeringControlsTurnTheVehicleWhileHeld) {
  // The cap of 120 frames, two seconds, keeps the test from hanging if steering is never allowed.
  for (int i = 0; i < 120 && !C().canSteer; ++i) Tick();
  SceneObject* left = C().gameCanvas->Find("SteerLeft");
  ASSERT_NE(left, nullptr);
  const Vec2 at = PixelsOf(*left);
  // The pointer stays down until the release below. The position is captured by value because the
  // lambda runs later, inside Tick.
  script.At(engine.FrameCount() + 1, [at](Input& in) { in.SetPointer(at, true); });
  Tick(10);
  // Yaw reads back within 0 to 360, so a left turn of 30 degrees would show as 330.
  EXPECT_NEAR(Vehicle().EulerAngles().y, 360 - C().GetPlayer()->turnRange, 1e-3);
  EXPECT_LT(Vehicle().Position().x, 0);
  script.At(engine.FrameCount() + 1, [at](Input& in) { in.SetPointer(at, false); });
  Tick(3);
  const float yaw = Vehicle().EulerAngles().y;
  // 0 and 360 are the same heading, and easing may stop a hair to either side of it.
  EXPECT_TRUE(yaw < 0.01f || yaw > 359.99f) << yaw;
}

// Steering straight over from one side to the other (a stick flicked across, a thumb slid from
// one arrow to the other) steers to the new side: the old side's release does not straighten it.
TEST_F(RunSceneTest, SteeringReversedInOneFrameTurnsToTheNewSide) {
  for (int i = 0; i < 120 && !C().canSteer; ++i) Tick();
  const float range = C().GetPlayer()->turnRange;
  struct Case {
    const char* from;
    float first, second;  // the axis held, then the one it flips to
    float yaw;            // where the vehicle then points
  };
  // Both cases share one run. The second begins with the axis still held right by the first, so
  // its opening hold continues an existing turn.
  const Case cases[] = {{"left to right", -1, 1, range}, {"right to left", 1, -1, 360 - range}};
  for (const Case& c : cases) {
    script.At(engine.FrameCount() + 1, [v = c.first](Input& in) { in.SetVirtualAxis("Horizontal", v); });
    Tick(10);
    script.At(engine.FrameCount() + 1, [v = c.second](Input& in) { in.SetVirtualAxis("Horizontal", v); });
    // The swing now covers twice the range, from one side to the other, so it gets more frames and
    // a looser tolerance than a plain turn.
    Tick(30);
    EXPECT_NEAR(Vehicle().EulerAngles().y, c.yaw, 1e-2) << c.from;
  }
}

TEST_F(RunSceneTest, ControlHeldThroughTheStartRollSteersOnceSteeringIsAllowed) {
  ASSERT_FALSE(C().canSteer);
  const float range = C().GetPlayer()->turnRange;
  struct Case {
    const char* device;
    std::function<void(ScriptedInput&, std::uint64_t)> hold;
    float yaw;
  };
  // Taken before the loop loads the scene again. Only the pixel position, a plain value, is
  // carried into the cases.
  SceneObject* left = C().gameCanvas->Find("SteerLeft");
  const Vec2 at = PixelsOf(*left);
  const Case cases[] = {
      {"key", [](ScriptedInput& s, std::uint64_t from) { s.HoldKey(Key::Right, from, from + 100000); }, range},
      {"arrow", [at](ScriptedInput& s, std::uint64_t from) { s.At(from, [at](Input& in) { in.SetPointer(at, true); }); },
       360 - range},
  };
  for (const Case& c : cases) {
    engine.LoadScene(run_tuning::kSceneName);
    Tick(2);  // on screen before the press
    // Assigning in place drops the previous case's bookings, such as the key hold of 100000
    // frames, while the engine keeps pointing at the same object.
    script = ScriptedInput{};
    c.hold(script, engine.FrameCount() + 1);
    for (int i = 0; i < 120 && !C().canSteer; ++i) Tick();
    ASSERT_TRUE(C().canSteer) << c.device;
    Tick(3);
    EXPECT_NEAR(Vehicle().EulerAngles().y, c.yaw, 1e-3) << c.device;
    // Lets go of whatever this case held, so that it does not reach into the next one.
    script.At(engine.FrameCount() + 1, [](Input& in) { in.ReleaseAll(); });
    Tick();
  }
}

TEST_F(RunSceneTest, ARunThatNeverSteersEndsWithinAMinute) {
  int frames = 0;
  // 3600 frames of 1/60 s make the minute. The loop also ends at the limit, so the flag is checked
  // afterwards.
  while (!C().isGameOver && frames < 3600) {
    Tick();
    ++frames;
  }
  EXPECT_TRUE(C().isGameOver);
}

TEST_F(RunSceneTest, PaidReviveCountsDownAndTheRunDrivesOn) {
  for (int i = 0; i < 120 && !C().canSteer; ++i) Tick();
  // The 500 on top of the price makes the charge visible: exactly 500 must be left after one
  // payment.
  C().ChangeScore(run_tuning::kRevivePrice + 500);
  C().ChangeHealth(-1000);  // wrecked
  // The game-over screen comes up some frames after the wreck, and the revive button can only be
  // tapped once it shows.
  for (int i = 0; i < 120 && !C().gameOverCanvas->ActiveSelf(); ++i) Tick();
  ASSERT_TRUE(C().payToContinue->Usable());
  Tap(C().payToContinue->Owner());
  EXPECT_EQ(C().score, 500);
  EXPECT_FALSE(C().isGameOver);
  EXPECT_TRUE(C().continuePanel->ActiveSelf());
  EXPECT_FALSE(Vehicle().ActiveSelf());
  Tick(3 * 60 + 2);  // the countdown, with the run held
  EXPECT_FALSE(C().continuePanel->ActiveSelf());
  EXPECT_TRUE(Vehicle().ActiveSelf());
  EXPECT_FALSE(C().isPaused);
  const float z = Vehicle().Position().z;
  // Half a second of driving: passing 4 units takes a speed of more than about 8 units a second.
  Tick(30);
  EXPECT_GT(Vehicle().Position().z, z + 4);  // drivable again
  // The next game over shows the whole screen again.
  C().ChangeHealth(-1000);
  for (int i = 0; i < 120 && !C().gameOverCanvas->ActiveSelf(); ++i) Tick();
  EXPECT_TRUE(C().gameOverBasePanel->ActiveSelf());
}

TEST_F(RunSceneTest, PauseInsideTheContinueCountdownKeepsTheRunHeld) {
  for (int i = 0; i < 120 && !C().canSteer; ++i) Tick();
  C().ChangeScore(run_tuning::kRevivePrice + 500);
  C().ChangeHealth(-1000);
  for (int i = 0; i < 120 && !C().gameOverCanvas->ActiveSelf(); ++i) Tick();
  Tap(C().payToContinue->Owner());
  ASSERT_TRUE(C().continuePanel->ActiveSelf());
  const SceneObject& health = *C().healthCanvas.Get();
  EXPECT_FLOAT_EQ(health.Get<UiImage>()->FillAmount(), 1);  // full again, and shown so
  // Position and fuel are noted while the countdown holds the run, so any later difference means
  // that the hold leaked.
  const Vec3 at = Vehicle().Position();
  const float fuel = C().GetPlayer()->fuel;
  auto tapPause = [&] {
    script.TapButton("Pause", engine.FrameCount() + 1);
    Tick();
  };
  tapPause();  // pause inside the countdown
  EXPECT_TRUE(C().isPaused);
  EXPECT_TRUE(C().pauseCanvas->ActiveSelf());
  // Five seconds outlast the three-second countdown, so a countdown still running behind the pause
  // screen would have closed its panel by now.
  Tick(5 * 60);  // the countdown waits behind the pause screen
  EXPECT_TRUE(C().continuePanel->ActiveSelf());
  tapPause();  // resume: back to the countdown, still held
  EXPECT_FALSE(C().isPaused);
  // Pause and countdown hold the run separately: the pause flag is down, yet time must stay
  // stopped until the countdown ends.
  EXPECT_EQ(engine.TimeScale(), 0);
  Tick(60);
  EXPECT_EQ(Vehicle().Position(), at);
  EXPECT_EQ(C().GetPlayer()->fuel, fuel);
  // With the 60 frames above, four seconds have passed since the resume, more than the whole
  // countdown needs.
  Tick(3 * 60);
  EXPECT_FALSE(C().continuePanel->ActiveSelf());
  EXPECT_EQ(engine.TimeScale(), 1);
  Tick(30);
  EXPECT_GT(Vehicle().Position().z, at.z + 4);
}

TEST_F(RunSceneTest, CollectPaysTheRunOutOnceAndEndsReviving) {
  // 1000 saved plus a score of 1200 gives 2200. Were the second tap paid too, the store would read
  // 3400.
  engine.Prefs().SetInt("SavedCoins", 1000);
  for (int i = 0; i < 120 && !C().canSteer; ++i) Tick();
  C().ChangeScore(1200);
  C().ChangeHealth(-1000);
  for (int i = 0; i < 120 && !C().gameOverCanvas->ActiveSelf(); ++i) Tick();
  SceneObject* collect = C().gameOverCanvas->Find("Base/Wallet/Collect");
  ASSERT_NE(collect, nullptr);
  Tap(*collect);
  Tap(*collect);
  EXPECT_EQ(engine.Prefs().GetInt("SavedCoins"), 2200);
  // Once the score is paid out it can no longer buy a revive.
  EXPECT_FALSE(C().payToContinue->interactable);
}

// However the player leaves a run, its score is paid once and its best distance kept.
TEST_F(RunSceneTest, EveryWayOutOfARunPaysItOnceAndKeepsTheBest) {
  auto screen = [this] {
    for (int i = 0; i < 120 && !C().gameOverCanvas->ActiveSelf(); ++i) Tick();
  };
  auto restartButton = [this] {
    Tap(*C().gameOverCanvas->Find("Base/Restart"));
    Tick(60);
  };
  struct Case {
    const char* way;
    std::function<void()> leave;
  };
  const Case cases[] = {
      {"Enter before the screen", [this] { script.TapButton("Submit", engine.FrameCount() + 1); Tick(2); }},
      {"RESTART on the screen", [&] { screen(); restartButton(); }},
      {"COLLECT, then RESTART", [&] {
         screen();
         Tap(*C().gameOverCanvas->Find("Base/Wallet/Collect"));
         restartButton();
       }},
      {"RESTART from the pause screen", [this] {
         C().Pause(true);
         Tap(*C().pauseCanvas->Find("Box/Restart"));
         Tick(60);
       }},
      {"closing the game", [this] {
         engine.UnloadAll();
         engine.LoadScene(run_tuning::kSceneName);  // what the next launch would open
         Tick();
       }},
  };
  for (const Case& c : cases) {
    // Coins and best distance are reset for each way out, so one payment gives 1000 + 700 = 1700
    // and a second would give 2400.
    engine.Prefs().SetInt("SavedCoins", 1000);
    engine.Prefs().SetFloat("HighestDistance", 0);
    engine.LoadScene(run_tuning::kSceneName);
    Tick();
    // Counted after this case's own load, so the one load expected below is the one that leaving
    // causes. The closing case makes that load by hand.
    const std::uint64_t loads = engine.ScenesLoaded();
    for (int i = 0; i < 120 && !C().canSteer; ++i) Tick();
    Tick(60);
    C().ChangeScore(700);
    // The case's name decides its setup: one with "pause" in it leaves a live run, and the others
    // leave a run already over. Renaming a case can change what it tests.
    if (std::string_view(c.way).find("pause") == std::string_view::npos) C().CallGameOver(true);
    Tick();
    // Read before leaving, since the load that follows replaces the controller.
    const float driven = C().totalDistanceTravelled;
    c.leave();
    EXPECT_EQ(engine.ScenesLoaded(), loads + 1) << c.way;
    EXPECT_EQ(engine.Prefs().GetInt("SavedCoins"), 1700) << c.way;
    EXPECT_GE(engine.Prefs().GetFloat("HighestDistance"), driven) << c.way;
  }
}

// A stored choice outside the garage is unsafe input: every reader falls back to the first.
TEST_F(EngineTest, StoredChoicesOutsideTheGarageFallBackToTheFirst) {
  RegisterScenes(engine);
  struct Case {
    int vehicle, weapon;
    const char* shown;
    bool defaultCar;
  };
  // The first three cases store a vehicle outside the garage, above and below its range. The last
  // keeps a valid vehicle with a bad weapon, and its null name skips the name check.
  for (const Case& c : {Case{6, 0, "Van", true}, Case{9, 0, "Van", true}, Case{-3, 0, "Van", true}, Case{2, 9, nullptr, false}}) {
    engine.Prefs().SetInt("SelectedVehicle", c.vehicle);
    engine.Prefs().SetInt("SelectedWeapon", c.weapon);
    engine.Prefs().SetInt("WeaponSelected", 1);
    // A new capture for each case, opened before the load, so the single expected report belongs
    // to this load alone.
    Log::Capture log;
    engine.LoadScene(run_tuning::kSceneName);
    Tick();
    EXPECT_EQ(log.Count("is not in the garage"), 1) << c.vehicle << "/" << c.weapon;
    auto& controller = *BRXGameController::instance.Get();
    ASSERT_NE(controller.GetPlayer(), nullptr) << c.vehicle;
    SceneObject& car = controller.GetPlayer()->Owner();
    EXPECT_TRUE(car.ActiveSelf());
    if (c.shown) {
      EXPECT_EQ(car.Name(), c.shown);
    }
    EXPECT_EQ(controller.defaultCar, c.defaultCar);
    SceneObject* shootLock = controller.gameCanvas->Find("CombatControls/ShootPanel/Shoot/ShootLock");
    ASSERT_NE(shootLock, nullptr);
    // A car that carries no weapon selection skips these checks.
    if (auto* weapons = car.GetInChildren<WeaponSelection>(true)) {
      EXPECT_EQ(weapons->currentWeapon.Get(), weapons->weapons[0].Get());
      EXPECT_TRUE(weapons->weapons[0]->ActiveSelf());
    }
    Tick(120);
    EXPECT_EQ(shootLock->ActiveSelf(), c.defaultCar);  // the van never shows an unlocked FIRE
    EXPECT_GT(controller.totalDistanceTravelled, 5);
    EXPECT_EQ(engine.Prefs().GetInt("SelectedVehicle"), c.vehicle);  // the store is left as it is
  }
}

}  // namespace
