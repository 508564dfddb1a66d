// Turret targeting (one pass in entry order) and projectiles (flight, timers, the blast).
#include "tests/test_support.h"
#include "combat/bullet_projectile.h"
#include "combat/car_mounted_gun.h"
#include "combat/turret_auto_aim.h"
#include "core/event_counters.h"
#include "run/brx_touchable.h"

namespace {

// These tests cover a turret that picks its target from zombies listed by a trigger, and
// projectiles that end by timer, contact or blast. The turret fixture wires gun, front marker and
// detector together, and its helper places tagged zombies at chosen points. Each test moves or
// deactivates objects, ticks the engine so physics and the aiming pass run, then reads the gun's
// target. The projectile fixture fires configured bullets at a height of 10, and results are read
// from positions, liveness and the engine's counters.
class TurretTest : public EngineTest {
 protected:
  TurretTest() {
    vehicle = &Make("Vehicle");
    gun = &vehicle->Add<CarMountedGun>();
    SceneObject& root = Make("DetectorRoot", vehicle);
    front = &Make("Front", &root);
    front->SetLocalPosition({0.5f, 0.4f, 3});
    SceneObject& detector = Make("Detector", &root);
    detector.SetTag("Detector");
    detector.Add<Collider>().SetSphere(10).SetTrigger();
    aim = &detector.Add<TurretAutoAim>();
    aim->gunInstance = *gun;
    aim->vehicleFront = *front;
    // One frame runs before any test body, so zombies are added to a detector that is already
    // live.
    Tick();
  }
  SceneObject& Zombie(const char* name, Vec3 at, const char* tag = "Zombie") {
    SceneObject& z = Make(name);
    z.SetTag(tag);
    z.SetPosition(at);
    z.Add<Collider>().SetSphere(0.3f).SetTrigger();
    return z;
  }
  SceneObject* vehicle = nullptr;
  SceneObject* front = nullptr;
  CarMountedGun* gun = nullptr;
  TurretAutoAim* aim = nullptr;
};

// Both positions lie inside the 10-unit trigger, so being listed is not enough: at 8 the zombie is
// ignored, at 4 it is taken.
TEST_F(TurretTest, ZombieBecomesTheTargetOnceCloserThanTheRange) {
  SceneObject& z = Zombie("Walker", {0, 0, 8});
  Tick(2);
  EXPECT_EQ(gun->target.Get(), nullptr);
  z.SetPosition({0, 0, 4});
  Tick();
  EXPECT_EQ(gun->target.Get(), &z);
}

// The pass does not compare candidates. B at 4 replaces A at 1 simply because it entered
// afterwards.
TEST_F(TurretTest, LaterEntryWinsOverTheCloserOne) {
  SceneObject& a = Zombie("A", {0, 0, 1});
  Tick(2);
  SceneObject& b = Zombie("B", {0, 0, 4});
  Tick(2);
  EXPECT_EQ(gun->target.Get(), &b);
  (void)a;
}

// A is still active and close, yet the target ends up null: the pass reaches C after A, and an
// inactive entry resets what an earlier one set.
TEST_F(TurretTest, AnInactiveEntryAfterTheTargetClearsIt) {
  Zombie("A", {0, 0, 2});
  Tick(2);
  SceneObject& c = Zombie("C", {0, 0, 3});
  Tick(2);
  c.SetActive(false);  // killed inside the trigger: it stays listed
  Tick();
  EXPECT_EQ(gun->target.Get(), nullptr);
  EXPECT_EQ(aim->detectedZombies.size(), 2u);
}

// Killed zombies stay listed (their contact never ends): a long run lists thousands, and the
// list must hold them without growing its storage while driving.
TEST_F(TurretTest, AThousandKillsInsideTheTriggerKeepTheListsStorage) {
  // Taken while the list is still empty; an equal pointer at the end proves that 1000 additions
  // caused no reallocation.
  const auto* storage = aim->detectedZombies.data();
  SceneObject& z = Zombie("Reused", {0, 0, 2});
  // Each round lists the same object once more, so the list holds 1000 duplicates of it rather
  // than one entry.
  for (int kill = 0; kill < 1000; ++kill) {
    z.SetActive(true);  // the pool hands the same copy out again
    Tick();
    z.SetActive(false);
    Tick();
  }
  EXPECT_EQ(aim->detectedZombies.size(), 1000u);
  EXPECT_EQ(aim->detectedZombies.data(), storage);
  EXPECT_EQ(gun->target.Get(), nullptr);  // every listed copy is inactive: the pass clears it
}

TEST_F(TurretTest, AnyColliderLeavingClearsTheTargetUntilTheNextPass) {
  SceneObject& z = Zombie("A", {0, 0, 2});
  SceneObject& crate = Make("Crate");
  // A solid box without a tag: its leaving affects the target although it was never a candidate.
  crate.Add<Collider>().SetBox({0.5f, 0.5f, 0.5f});
  Tick(2);
  ASSERT_EQ(gun->target.Get(), &z);
  crate.SetPosition({0, 0, 100});  // leaves the trigger in the next physics step
  engine.Tick(0.02f);              // physics (the end clears it) then the late pass restores it
  EXPECT_EQ(gun->target.Get(), &z);
  EXPECT_EQ(aim->GetTarget(), &z);
}

// The range limits taking a target, not keeping it: 8 is too far to be picked in the first test,
// but a zombie picked at 2 survives the move there.
TEST_F(TurretTest, TargetOutOfRangeInsideTheTriggerIsKept) {
  SceneObject& z = Zombie("A", {0, 0, 2});
  Tick(2);
  z.SetPosition({0, 0, 8});
  Tick(2);
  EXPECT_EQ(gun->target.Get(), &z);
}

// One late pass over a listed run of entries, each in range (I), out of range (O), inactive (X)
// or destroyed (D): the gun ends on the last entry that is in range or out of play (none), and
// keeps what it had when there is neither; the turret remembers the last one in range.
struct PassCase {
  const char* entries;
  int gunTarget;     // index into entries; −1 none, −2 the target it had before
  int turretTarget;  // index into entries; −1 none
};

class TurretPassTest : public TurretTest, public ::testing::WithParamInterface<PassCase> {};

TEST_P(TurretPassTest, GunEndsOnTheLastEntryInRangeOrOutOfPlay) {
  const std::string kinds = GetParam().entries;
  SceneObject& before = Make("Before");
  std::vector<SceneObject*> made;
  std::vector<Ref<SceneObject>> entries;
  for (char kind : kinds) {
    SceneObject& z = Make("Z");  // no collider: the list is the test's own
    z.SetTag("Zombie");
    z.SetPosition({0, 0, kind == 'O' ? 8.0f : 2.0f});
    if (kind == 'X') z.SetActive(false);
    if (kind == 'D') engine.Destroy(z);
    made.push_back(&z);
    entries.emplace_back(z);
  }
  Tick();
  gun->SetTarget(&before);
  aim->detectedZombies = entries;
  Tick();
  const int g = GetParam().gunTarget;
  const int t = GetParam().turretTarget;
  EXPECT_EQ(gun->target.Get(), g == -2 ? &before : g < 0 ? nullptr : made[static_cast<std::size_t>(g)]);
  EXPECT_EQ(aim->GetTarget(), t < 0 ? nullptr : made[static_cast<std::size_t>(t)]);
}

INSTANTIATE_TEST_SUITE_P(Entries, TurretPassTest,
                         ::testing::Values(PassCase{"", -2, -1}, PassCase{"O", -2, -1}, PassCase{"I", 0, 0},
                                           PassCase{"IX", -1, 0}, PassCase{"XI", 1, 1}, PassCase{"IO", 0, 0},
                                           PassCase{"IOD", -1, 0}, PassCase{"IXI", 2, 2}, PassCase{"XOO", -1, -1},
                                           PassCase{"DXOIXO", -1, 3}, PassCase{"OIOOO", 1, 1}));

TEST_F(TurretTest, FrontMarkerTracksOnlyTheVehiclesZ) {
  vehicle->SetPosition({1.5f, 0, 20});
  vehicle->SetEulerAngles({0, 30, 0});
  Tick();
  EXPECT_NEAR(front->Position().x, 0.5f, 1e-4);
  EXPECT_NEAR(front->Position().y, 0.4f, 1e-4);
  // The offset is the length of (0.5, 0.4, 3), about 3.068, giving z of 23.068; the plain local z
  // would give 23 and miss the tolerance.
  EXPECT_NEAR(front->Position().z, 20 + std::sqrt(0.5f * 0.5f + 0.4f * 0.4f + 9), 1e-3);  // the straight-line distance ahead
}

class ProjectileTest : public EngineTest {
 protected:
  BulletProjectile& Fire(Vec3 at, Vec3 direction, float distance, bool explodable = false) {
    SceneObject& o = Make("Bullet");
    o.SetPosition(at);
    o.Add<Collider>().SetSphere(0.1f).SetTrigger();
    auto& p = o.Add<BulletProjectile>();
    p.explodable = explodable;
    // Matches the layer that the Zombie helper assigns.
    p.zombieLayer = LayerSet::Of({8});
    p.SetDirection(direction, distance);
    return p;
  }
  SceneObject& Zombie(Vec3 at) {
    SceneObject& z = Make("Zombie");
    z.SetTag("Zombie");
    z.SetLayer(8);
    z.SetPosition(at);
    z.Add<Collider>().SetSphere(0.3f).SetTrigger();
    z.Add<Brixvale::BRXTouchable>().touchFunction = "";
    return z;
  }
};

TEST_F(ProjectileTest, BulletBurstsAfterItsDistanceAtItsSpeed) {
  Ref<SceneObject> b(Fire({0, 10, 0}, {0, 0, 1}, 15).Owner());
  // The expected position implies 20 units a second, so 15 units last 0.75 s, or 45 frames: alive
  // after 44, gone after 46.
  Tick(44);
  ASSERT_TRUE(b);
  EXPECT_NEAR(b->Position().z, 14.7f, 0.4f);
  Tick(2);
  EXPECT_FALSE(b);  // 0.75 s
  EXPECT_EQ(engine.Counters().Get("bursts"), 1);
}

// Direction (1, 0, 1) has length 1.414 and scales the speed. Neither bullet nears its 100-unit
// limit in half a second.
TEST_F(ProjectileTest, UnnormalisedDirectionFliesFaster) {
  BulletProjectile& straight = Fire({0, 10, 0}, {0, 0, 1}, 100);
  BulletProjectile& offset = Fire({5, 10, 0}, {1, 0, 1}, 100);
  Tick(30);
  const float a = Maths::Distance(straight.Owner().Position(), {0, 10, 0});
  const float b = Maths::Distance(offset.Owner().Position(), {5, 10, 0});
  EXPECT_NEAR(b / a, 1.414f, 0.01f);
}

TEST_F(ProjectileTest, ExplodableMissileBurstsOnTheEarlierOfItsTimers) {
  Ref<SceneObject> m(Fire({0, 10, 0}, {0, 0, 1}, 60, true).Owner());  // 3 s by distance, 2 s by its own timer
  // Two seconds are 120 frames, so the checks at 119 and 122 bracket the shorter timer.
  Tick(119);
  EXPECT_TRUE(m);
  Tick(3);
  EXPECT_FALSE(m);
  EXPECT_EQ(engine.Counters().Get("bursts"), 1);
}

TEST_F(ProjectileTest, BlastKillsWithinItsRadiusOnly) {
  SceneObject& near1 = Zombie({1.9f, 10, 0});
  SceneObject& near2 = Zombie({0, 10, 1.5f});
  // Its 0.3 sphere reaches in to 2.2, still outside the blast radius of 2.
  SceneObject& far = Zombie({-2.5f, 10, 0});
  Tick();
  // A zero direction keeps the projectile in place, so the distances to the zombies stay as laid
  // out.
  BulletProjectile& p = Fire({0, 10, 0}, {0, 0, 0}, 100, true);
  p.explosionRad = 2;
  Tick();
  p.Explode();
  EXPECT_FALSE(near1.ActiveSelf());
  EXPECT_FALSE(near2.ActiveSelf());
  EXPECT_TRUE(far.ActiveSelf());
  EXPECT_EQ(engine.Counters().Get("kills", "burst"), 2);
}

TEST_F(ProjectileTest, PassesThroughTheVehicleAndDetectorButBurstsOnAZombie) {
  for (const char* tag : {"Player", "Detector"}) {
    SceneObject& o = Make(tag);
    o.SetTag(tag);
    o.SetPosition({0, 10, 2});
    o.Add<Collider>().SetBox({2, 2, 1});
  }
  Zombie({0, 10, 6});
  Ref<SceneObject> b(Fire({0, 10, 0}, {0, 0, 1}, 100).Owner());
  Tick(10);  // through both
  EXPECT_TRUE(b);
  // At 20 units a second the bullet meets the zombie near z 5.6, about frame 17 of 25. Its
  // 100-unit limit would take 5 s, so only contact can explain the burst.
  Tick(15);
  EXPECT_FALSE(b);  // burst on the zombie
}

}  // namespace
