// The real run scene: wired as the spawner and screens need, played through its own controls.
#include "tests/run_fixture.h"
#include "core/saved_prefs.h"
#include "core/ui_rect.h"
#include "scenes/run/run_tuning.h"
#include "scenes/scene_list.h"

namespace {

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
    for (const SceneObject* at = &widget; at && !canvas; at = at->Parent()) canvas = at->Get<Canvas>();
    const Vec2 c = widget.Get<UiRect>()->Box().Center() * canvas->ScaleFactor();
    return {c.x, engine.ScreenSize().y - c.y};
  }
  void Tap(const SceneObject& widget) {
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
  for (const auto* list : {&C().spawnObstacles, &C().spawnBossZombies})
    for (const auto& entry : *list) EXPECT_NE(pool->GetSpecificObject(entry.spawnName), nullptr) << entry.spawnName;
  EXPECT_EQ(C().spawnPickups.size(), 6u);
  EXPECT_TRUE(Vehicle().ActiveSelf());
  EXPECT_EQ(Vehicle().Name(), "Van");  // a fresh install drives the van
  EXPECT_EQ(C().mainMenuLevelName, "BRXStartMenu");
}

TEST_F(RunSceneTest, SteeringControlsTurnTheVehicleWhileHeld) {
  for (int i = 0; i < 120 && !C().canSteer; ++i) Tick();
  SceneObject* left = C().gameCanvas->Find("SteerLeft");
  ASSERT_NE(left, nullptr);
  const Vec2 at = PixelsOf(*left);
  script.At(engine.FrameCount() + 1, [at](Input& in) { in.SetPointer(at, true); });
  Tick(10);
  EXPECT_NEAR(Vehicle().EulerAngles().y, 360 - C().GetPlayer()->turnRange, 1e-3);
  EXPECT_LT(Vehicle().Position().x, 0);
  script.At(engine.FrameCount() + 1, [at](Input& in) { in.SetPointer(at, false); });
  Tick(3);
  const float yaw = Vehicle().EulerAngles().y;
  EXPECT_TRUE(yaw < 0.01f || yaw > 359.99f) << yaw;
}

TEST_F(RunSceneTest, ARunThatNeverSteersEndsWithinAMinute) {
  int frames = 0;
  while (!C().isGameOver && frames < 3600) {
    Tick();
    ++frames;
  }
  EXPECT_TRUE(C().isGameOver);
}

TEST_F(RunSceneTest, PaidReviveCountsDownAndTheRunDrivesOn) {
  for (int i = 0; i < 120 && !C().canSteer; ++i) Tick();
  C().ChangeScore(1500);
  C().ChangeHealth(-1000);  // wrecked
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
  Tick(30);
  EXPECT_GT(Vehicle().Position().z, z + 4);  // drivable again
  // The next game over shows the whole screen again.
  C().ChangeHealth(-1000);
  for (int i = 0; i < 120 && !C().gameOverCanvas->ActiveSelf(); ++i) Tick();
  EXPECT_TRUE(C().gameOverBasePanel->ActiveSelf());
}

TEST_F(RunSceneTest, CollectPaysTheRunOutOnceAndEndsReviving) {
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
  EXPECT_FALSE(C().payToContinue->interactable);
}

}  // namespace
