// The mounted gun: the heat model per physics step, fire rate in whole steps, ammunition, the boss's
// hits, the launcher's reload and its frozen image while the panel shows.
#include "tests/test_support.h"
#include "combat/car_mounted_gun.h"
#include "combat/ui_manager.h"
#include "core/event_counters.h"
#include "core/ui_button.h"
#include "core/ui_image.h"
#include "run/brx_touchable.h"

namespace {

class GunTest : public EngineTest {
 protected:
  GunTest() {
    gun = &Make("Gun").Add<CarMountedGun>();
    SceneObject& ui = Make("Ui");
    manager = &ui.Add<UImanager>();
    manager->launcherCoolDownImg = Make("Reload", &ui).Add<UiImage>();
    panel = &Make("LauncherPanel", &ui);
    panel->SetActive(false);
    manager->launcherPanel = *panel;
    manager->launcherEquipButton = Make("Equip", &ui).Add<UiButton>();
    prompt = &Make("NoAmmo", &ui);
    prompt->SetActive(false);
    manager->noAmmoPromptPanel = *prompt;
    Tick();
  }
  // Physics steps of 0.02 s, one per frame.
  void Steps(int n) {
    for (int i = 0; i < n; ++i) engine.Tick(0.02f);
  }
  long long Shots() { return engine.Counters().Get("shots"); }
  CarMountedGun* gun = nullptr;
  UImanager* manager = nullptr;
  SceneObject *panel = nullptr, *prompt = nullptr;
};

TEST_F(GunTest, TwentiethShotOfAColdBurstOverheats) {
  gun->firerate = 0;  // a shot every step, to count heat alone
  gun->currentAmmo = gun->maxAmmo = 1000;
  gun->StartShooting();
  Steps(19);
  EXPECT_EQ(Shots(), 19);
  EXPECT_FALSE(gun->reachedMaxHeat);
  Steps(1);
  EXPECT_EQ(Shots(), 20);
  EXPECT_TRUE(gun->reachedMaxHeat);  // set in the step of the 20th shot
  EXPECT_FLOAT_EQ(gun->ReturnHeatValue(), 1);
  Steps(100);  // still held: no shots, and the cool-down keeps being re-armed
  EXPECT_EQ(Shots(), 20);
  EXPECT_FLOAT_EQ(gun->ReturnHeatValue(), 1);
  gun->StartShooting();  // refused while overheated (the held control stays held)
  gun->StopShooting();
  Steps(75);  // 1.5 of the 3 seconds
  EXPECT_NEAR(gun->ReturnHeatValue(), 0.5f, 0.02f);
  Steps(76);
  EXPECT_FALSE(gun->reachedMaxHeat);
  EXPECT_EQ(gun->currentHeatValue, 0);  // straight to 0 when the cool-down ends
  gun->StartShooting();
  Steps(1);
  EXPECT_EQ(Shots(), 21);  // fires at once
}

TEST_F(GunTest, FireRateIsRaisedToWholePhysicsSteps) {
  gun->currentAmmo = gun->maxAmmo = 1000;
  gun->StartShooting();
  Steps(1);
  ASSERT_EQ(Shots(), 1);
  // 0.2 s needs eleven 0.02 s steps to count down in single precision.
  Steps(10);
  EXPECT_EQ(Shots(), 1);
  Steps(1);
  EXPECT_EQ(Shots(), 2);
}

TEST_F(GunTest, ReleasedBelowTheLimitHeatDecaysWithoutCoolDown) {
  gun->firerate = 0;
  gun->currentAmmo = gun->maxAmmo = 1000;
  gun->StartShooting();
  Steps(15);  // heat 1.5
  gun->StopShooting();
  EXPECT_NEAR(gun->currentHeatValue, 1.5f, 1e-4);
  Steps(50);  // one second
  EXPECT_NEAR(gun->currentHeatValue, 0.5f, 0.03f);
  EXPECT_FALSE(gun->reachedMaxHeat);
  EXPECT_LE(gun->ReturnHeatValue(), 0);
}

TEST_F(GunTest, EmptyGunRaisesThePromptEveryStepAndShootsNothing) {
  gun->currentAmmo = 0;
  gun->StartShooting();
  Steps(3);
  EXPECT_TRUE(prompt->ActiveSelf());
  EXPECT_EQ(Shots(), 0);
  EXPECT_EQ(gun->currentHeatValue, 0);
}

TEST_F(GunTest, AmmunitionRefillsUpToTheMagazine) {
  struct Case {
    int have, max, add, expect;
  };
  for (const Case& c : {Case{45, 50, 30, 50}, Case{50, 50, 30, 50}, Case{60, 50, 30, 50}, Case{10, 50, 5, 15}}) {
    gun->currentAmmo = c.have;
    gun->maxAmmo = c.max;
    gun->AddAmmo(c.add);
    EXPECT_EQ(gun->currentAmmo, c.expect) << c.have << "+" << c.add;
  }
}

TEST_F(GunTest, EveryShotHitsTheTargetABossTakesTwo) {
  SceneObject& boss = Make("Boss");
  boss.SetTag("BossZombie");
  auto& t = boss.Add<Brixvale::BRXTouchable>();
  t.touchFunction = "";
  Tick();
  gun->SetTarget(&boss);
  gun->currentFirerate = 0;
  gun->PullTrigger();
  EXPECT_TRUE(boss.ActiveSelf());
  EXPECT_EQ(t.currentHits, 1);
  gun->currentFirerate = 0;
  gun->PullTrigger();
  EXPECT_FALSE(boss.ActiveSelf());
}

TEST_F(GunTest, LauncherReloadsInFrameTimeAndItsImageFreezesWhileThePanelShows) {
  gun->FireLauncher();
  EXPECT_EQ(engine.Counters().Get("missiles"), 1);
  Tick();
  EXPECT_NEAR(manager->launcherCoolDownImg->FillAmount(), 1, 0.01f);
  EXPECT_FALSE(manager->launcherEquipButton->interactable);
  Tick(600);  // 10 s
  EXPECT_NEAR(manager->launcherCoolDownImg->FillAmount(), 0.5f, 0.01f);
  gun->EqUnEqLauncher();
  EXPECT_TRUE(panel->ActiveSelf());
  Tick(120);
  EXPECT_NEAR(manager->launcherCoolDownImg->FillAmount(), 0.5f, 0.01f);  // frozen
  gun->EqUnEqLauncher();
  EXPECT_FALSE(panel->ActiveSelf());
  Tick(2);
  EXPECT_NEAR(manager->launcherCoolDownImg->FillAmount(), 0.39f, 0.02f);  // the reload ran on
  Tick(60 * 8);
  EXPECT_TRUE(manager->launcherEquipButton->interactable);
}

}  // namespace
