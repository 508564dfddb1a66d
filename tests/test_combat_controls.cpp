// The combat controls' locks and unlocks, the weapon garage, the free-drive car, wheels and cameras.
#include "tests/run_fixture.h"
#include "combat/camer_look_at_script.h"
#include "combat/camera_follow.h"
#include "combat/car_controls.h"
#include "combat/rotate_wheels.h"
#include "combat/ui_manager.h"
#include "core/saved_prefs.h"
#include "menu/weapon_selection.h"

namespace {

// Checks which combat controls stay locked for a given vehicle, best distance and weapon choice,
// then how the weapon garage sells, pages and shows its models, and last the motion of the
// free-drive car, the wheels and two cameras. LoadControls and Open write the preferences before
// they load their scene, so the objects find them on coming up. Both leave pointers to the objects
// a test needs; these belong to the latest scene, and a second Open replaces them.
class ControlsTest : public RunTest {
 protected:
  // best is the saved distance that is measured against the thresholds 25000 and 50000 set below.
  // Without weaponChosen the WeaponSelected key is not written at all.
  void LoadControls(int vehicle, float best, bool weaponChosen) {
    engine.Prefs().SetInt("SelectedVehicle", vehicle);
    if (weaponChosen) engine.Prefs().SetInt("WeaponSelected", 1);
    engine.Prefs().SetFloat("HighestDistance", best);
    Load([this](Scene& s, Fixture& f) {
      f.controller->climbingZombiesSpawnDistance = 25000;
      f.controller->launcherDistance = 50000;
      SceneObject& hud = s.CreateObject("Combat");
      ui = &hud.Add<UImanager>();
      // The loop goes over the addresses of the members, so it fills the members themselves. Each
      // object is the lock and not the control: active means locked.
      for (auto* lock : {&shoot, &launcher, &electrify}) *lock = &s.CreateObject("Lock", &hud);
      ui->shootLock = *shoot;
      ui->missileLauncherLock = *launcher;
      ui->electrifyLock = *electrify;
      ui->launcherCoolDownImg = s.CreateObject("Reload", &hud).Add<UiImage>();
      ui->launcherCoolDownImg->SetFillAmount(0);
    });
    Tick();
  }
  UImanager* ui = nullptr;
  SceneObject *shoot = nullptr, *launcher = nullptr, *electrify = nullptr;
};

TEST_F(ControlsTest, DefaultVehicleKeepsEverythingLocked) {
  // A best distance of 90000 and a chosen weapon meet the other conditions, so only vehicle 0 can
  // be what keeps the locks on.
  LoadControls(0, 90000, true);
  EXPECT_TRUE(shoot->ActiveSelf());
  EXPECT_TRUE(launcher->ActiveSelf());
  EXPECT_TRUE(electrify->ActiveSelf());
}

TEST_F(ControlsTest, ShootStaysLockedUntilAWeaponIsChosen) {
  LoadControls(2, 0, false);
  EXPECT_TRUE(shoot->ActiveSelf());
  // Changed after loading: the lock must come off within a tick, so the preference has to be
  // followed during the run.
  engine.Prefs().SetInt("WeaponSelected", 1);
  Tick();
  EXPECT_FALSE(shoot->ActiveSelf());
}

TEST_F(ControlsTest, BestDistanceUnlocksElectrifyBeforeTheLauncher) {
  // 30000 lies between the 25000 that frees electrify and the 50000 that frees the launcher.
  LoadControls(2, 30000, true);
  EXPECT_FALSE(electrify->ActiveSelf());
  EXPECT_TRUE(launcher->ActiveSelf());
  // Exactly the threshold, which is enough.
  C().highestDistanceTravlled = 50000;  // raised during the run: the lock comes off mid-run
  Tick();
  EXPECT_FALSE(launcher->ActiveSelf());
}

class WeaponGarageTest : public EngineTest {
 protected:
  void Open(int coins, bool menu) {
    engine.Prefs().SetInt("SavedCoins", coins);
    engine.RegisterScene("Garage", [this, menu](Scene& s) {
      gm = &s.CreateObject("Menu").Add<GameManager>();
      garage = &s.CreateObject("Garage").Add<WeaponSelection>();
      garage->inMenu = menu;
      garage->gameManager = *gm;
      for (int i = 0; i < 5; ++i) garage->weapons.emplace_back(s.CreateObject("Weapon" + std::to_string(i)));
      buy = &s.CreateObject("Buy");
      garage->store_Buy_Bt = *buy;
      garage->cost_display = s.CreateObject("Price").Add<UiText>();
      garage->name_display = s.CreateObject("Name").Add<UiText>();
    });
    engine.LoadScene("Garage");
    Tick();
  }
  // Gives the index of the one active weapon, −1 when none is active and −2 when several are, so a
  // test comparing with an index also proves that no other model shows.
  int Shown() {
    int shown = -1;
    for (int i = 0; i < 5; ++i)
      if (garage->weapons[static_cast<std::size_t>(i)]->ActiveSelf()) shown = shown == -1 ? i : -2;
    return shown;
  }
  GameManager* gm = nullptr;
  WeaponSelection* garage = nullptr;
  SceneObject* buy = nullptr;
};

TEST_F(WeaponGarageTest, FreshInstallShowsTheC702ForSale) {
  Open(1000, true);
  EXPECT_EQ(Shown(), 0);
  EXPECT_EQ(garage->name_display->text, "C702");
  EXPECT_EQ(garage->cost_display->text, "75000");
  EXPECT_TRUE(buy->ActiveSelf());
}

TEST_F(WeaponGarageTest, BuyingHidesTheBuyControlAtOnce) {
  // Exactly the price of the first weapon, so the purchase must go through and leave 0.
  Open(75000, true);
  garage->Buy_Weapon();
  EXPECT_EQ(gm->Coins, 0);
  EXPECT_FALSE(buy->ActiveSelf());
  Tick();
  EXPECT_EQ(garage->cost_display->text, "Owned");
  Open(74999, true);
  garage->Buy_Weapon();
  EXPECT_EQ(gm->Coins, 74999);
}

TEST_F(WeaponGarageTest, PagingWrapsAndSelectingStoresBothKeys) {
  Open(0, true);
  // Paging back from 0 wraps to 4, the last of five, and the step forward after it wraps to 0
  // again.
  garage->PrevVehicle();
  EXPECT_EQ(Shown(), 4);
  garage->NextWeapon();
  EXPECT_EQ(Shown(), 0);
  garage->NextWeapon();
  garage->SelectWeaponFromArray();
  EXPECT_EQ(engine.Prefs().GetInt("SelectedWeapon"), 1);
  EXPECT_EQ(engine.Prefs().GetInt("WeaponSelected"), 1);
}

TEST_F(WeaponGarageTest, RunSideShowsOnlyTheChosenModelOnceChosen) {
  Open(0, false);
  EXPECT_EQ(Shown(), -1);  // no weapon ever chosen: none shown
  engine.Prefs().SetInt("WeaponSelected", 1);
  engine.Prefs().SetInt("SelectedWeapon", 3);
  // Opened again so that a new garage comes up with the stored choice.
  Open(0, false);
  EXPECT_EQ(Shown(), 3);
}

TEST_F(EngineTest, OnScreenDriveEasesInAndNeverQuiteStops) {
  auto& car = Make("Car").Add<CarControls>();
  car.pressed = true;
  Tick();
  // Each tick closes a tenth of the gap to 1: 0.1, then 0.1 + 0.09 = 0.19, then 0.19 + 0.081 =
  // 0.271.
  EXPECT_NEAR(car.yAxis, 0.1f, 1e-6);
  Tick();
  EXPECT_NEAR(car.yAxis, 0.19f, 1e-6);
  Tick();
  EXPECT_NEAR(car.yAxis, 0.271f, 1e-6);
  car.pressed = false;
  Tick(2000);
  EXPECT_GT(car.yAxis, 0);  // single precision settles just above 0
  for (int i = 0; i < 3; ++i) car.AddSpeedGear();
  EXPECT_EQ(car.moveSpeed, 80);
}

TEST_F(EngineTest, KeyboardCarDoesNotTurnStandingAndMirrorsInReverse) {
  auto& o = Make("Car");
  auto& car = o.Add<CarControls>();
  car.pcInput = true;
  engine.GetInput().SetVirtualAxis("Horizontal", 1);
  Tick(10);
  EXPECT_NEAR(o.EulerAngles().y, 0, 1e-4);  // yAxis 0: no turn
  engine.GetInput().SetVirtualAxis("Vertical", -1);
  Tick(10);
  EXPECT_EQ(car.direction, -1);
  // The angle is read between 0 and 360, so a small turn to the left shows as a little under 360
  // and not as a negative number.
  EXPECT_GT(o.EulerAngles().y, 180);  // turned left while reversing with right held
}

TEST_F(RunTest, WheelsSpinTenDegreesAFrameAtFiftyAndStopWhenPaused) {
  SceneObject* wheel = nullptr;
  Load([&](Scene& s, Fixture& f) {
    wheel = &s.CreateObject("Wheel", f.vehicle);
    f.vehicle->Add<RotateWheels>().vehicleWheels.emplace_back(*wheel);
  });
  // A tick of 0.02 s is one frame at fifty a second. This first one only gives a starting angle;
  // the second is measured against it.
  engine.Tick(0.02f);
  const float a = wheel->LocalEulerAngles().x;
  engine.Tick(0.02f);
  // DeltaAngle compares the two angles across the wrap at 360, where a plain subtraction could be
  // off by a whole turn.
  EXPECT_NEAR(Maths::DeltaAngle(a, wheel->LocalEulerAngles().x), 10, 1e-2);
  C().Pause(true);
  Tick();  // the flag is copied to the vehicle in this frame
  const Vec3 e = wheel->LocalEulerAngles();
  Tick(5);
  EXPECT_EQ(wheel->LocalEulerAngles(), e);
}

TEST_F(EngineTest, CamerasFollowAndLookAtTheirTargets) {
  auto& target = Make("Target");
  auto& chase = Make("Chase");
  auto& follow = chase.Add<CameraFollow>();
  follow.target = target;
  follow.offset = {0, 3, -6};
  follow.time = 0.2f;
  auto& fixed = Make("Fixed");
  auto& look = fixed.Add<CamerLookAtScript>();
  look.target = target;
  look.offset = {0, 5, -5};
  // The target moves 0.1 a tick, 6 units a second, for five seconds, which gives the chase
  // camera's lag time to settle before it is measured.
  for (int i = 0; i < 300; ++i) {
    target.SetPosition(target.Position() + Vec3{0, 0, 0.1f});
    Tick();
  }
  const Vec3 lag = target.Position() + Vec3{0, 3, -6} - chase.Position();
  EXPECT_NEAR(lag.x, 0, 1e-3);
  EXPECT_GT(lag.z, 0);  // trails behind by a steady lag
  EXPECT_LT(lag.z, 2);
  // Unlike the chase camera, this one keeps its offset without any lag.
  EXPECT_NEAR(glm::distance(fixed.Position(), target.Position() + Vec3{0, 5, -5}), 0, 1e-3);
  // Five up and five back make equal sides, hence the angle of 45 degrees.
  EXPECT_NEAR(fixed.EulerAngles().x, 45, 0.05f);  // looking down at 45 degrees
}

}  // namespace
