// The run scene's road objects as built: spawn entries that leave a lane, scenery that meets
// nothing, pickups that keep their collider and kind under their new looks, and the pool's kinds in order.
#include <algorithm>
#include <cmath>
#include <map>
#include <string>

#include "actors/body_animator.h"
#include "actors/pavement_crowd.h"
#include "core/collider.h"
#include "core/mesh_renderer.h"
#include "core/physics.h"
#include "core/scene.h"
#include "run/brx_touchable.h"
#include "run/pickup_bob.h"
#include "scenes/run/run_tuning.h"
#include "scenes/scene_list.h"
#include "tests/run_fixture.h"

namespace {

using namespace run_tuning;

class RoadObjectsTest : public EngineTest {
 protected:
  RoadObjectsTest() {
    RegisterScenes(engine);
    engine.LoadScene(kSceneName);
    Tick(2);  // the pool is filled at its first frame
  }
  BRXGameController& C() { return *BRXGameController::instance.Get(); }
  SceneObject* FirstCopy(const std::string& kind) {
    for (const auto& entry : ObjectPooler::poolerInstance->typesOfObjectsToPool)
      if (entry.itemName == kind && !entry.listOfPooledObjects.empty()) return entry.listOfPooledObjects[0].Get();
    return nullptr;
  }
  static float HalfWidth(const Collider& c) {
    return c.shape == Collider::Shape::Box ? c.size.x * 0.5f : c.radius;
  }
};

// Wherever the spawner puts it across the street, every road object leaves a lane beside it that
// the widest vehicle fits through, and the zombies a cluster shows stand inside its collider.
TEST_F(RoadObjectsTest, EverySpawnEntryLeavesALaneBesideIt) {
  float widest = 0;
  for (const auto& v : kVehicles) widest = std::max(widest, v.size.x * 0.5f);
  const float edge = C().streetEdge;
  EXPECT_FLOAT_EQ(edge, kStreetEdge);
  EXPECT_LE(edge + widest, kRoadHalfWidth) << "the widest vehicle at the edge stays on the asphalt";
  int clusters = 0;
  for (const auto& entry : C().spawnObstacles) {
    SCOPED_TRACE(entry.spawnName);
    SceneObject* copy = FirstCopy(entry.spawnName);
    ASSERT_NE(copy, nullptr);
    const Collider* collider = copy->Get<Collider>();
    ASSERT_NE(collider, nullptr);
    const float half = HalfWidth(*collider);
    // Placed at the centre line, the worst case: the lane on either side.
    EXPECT_GE(edge - half, widest + 0.3f);
    int members = 0;
    for (int i = 0; i < copy->ChildCount(); ++i) {
      const SceneObject& child = *copy->Child(i);
      if (child.Name() != "Member") continue;
      ++members;
      EXPECT_LE(std::fabs(child.LocalPosition().x), half);
      EXPECT_NE(child.Get<BodyAnimator>(), nullptr);
    }
    if (members > 1) ++clusters;
  }
  EXPECT_GE(clusters, 3) << "pairs, groups and packs";
}

// The pool's kinds in the order they are made: a seeded run draws its copies' looks in this
// order, so moving one kind changes every replay and report after it.
TEST_F(RoadObjectsTest, ThePoolHoldsItsKindsInOrderWithTheirCopies) {
  struct Kind {
    const char* name;
    int copies;
  };
  const Kind kinds[] = {
      {"Zombie", kSingleCopies},        {"ZombieB", kSingleCopies},        {"ZombieC", kSingleCopies},
      {"ZombiePair", kClusterCopies},   {"ZombieGroup", kClusterCopies},   {"ZombiePack", kPackCopies},
      {"BigRunner", kBigCopies},        {"Civilian", kBigCopies},          {"BigZombie", kBigCopies},
      {"BossZombie", kBossCopies},      {"Barrier", kObstacleCopies},      {"OilDrum", kObstacleCopies},
      {"RoadBlock", kRoadBlockCopies},  {"PickupFlash", 8},
      // The hit effects follow the road objects.
      {"HitEffect", 24},                {"DeathEffect", 12},               {"Burst", 12},
      {"CrashDebris", 2},               {"BulletBurst", 24},               {"MissileBurst", 6},
  };

  const auto& pooled = ObjectPooler::poolerInstance->typesOfObjectsToPool;
  ASSERT_EQ(pooled.size(), std::size(kinds));
  for (std::size_t i = 0; i < pooled.size(); ++i) {
    SCOPED_TRACE(kinds[i].name);
    EXPECT_EQ(pooled[i].itemName, kinds[i].name);
    ASSERT_NE(pooled[i].objectToPool, nullptr);
    EXPECT_EQ(pooled[i].objectToPool->Name(), kinds[i].name);
    EXPECT_EQ(pooled[i].timesToPool, kinds[i].copies);
    EXPECT_EQ(pooled[i].listOfPooledObjects.size(), static_cast<std::size_t>(kinds[i].copies));
  }
}

TEST_F(RoadObjectsTest, PavementZombiesMeetNothingAndStayOnThePavements) {
  SceneObject* crowd = engine.ActiveScene().FindByName("PavementCrowd");
  ASSERT_NE(crowd, nullptr);
  const auto& keeper = *crowd->Get<PavementCrowd>();
  ASSERT_FALSE(keeper.members.empty());
  Physics& physics = engine.GetPhysics();
  for (int layer = 0; layer < 32; ++layer) EXPECT_FALSE(physics.LayersCollide(kLayerScenery, layer)) << layer;
  for (const auto& m : keeper.members) {
    EXPECT_EQ(m->Layer(), kLayerScenery);
    EXPECT_EQ(m->GetInChildren<Collider>(true), nullptr);
    EXPECT_EQ(m->GetInChildren<Brixvale::BRXTouchable>(true), nullptr);
    EXPECT_FALSE(m->CompareTag("Zombie"));
  }
  // A minute of driving: the crowd keeps up with the vehicle, each member on a pavement.
  C().isSpawning = false;  // nothing on the road to end the drive
  C().GetPlayer()->fuel = C().GetPlayer()->fuelMax = 1e6f;
  Tick(60 * 60);
  const float z = C().GetPlayer()->Owner().Position().z;
  ASSERT_GT(z, 300);
  int ahead = 0;
  for (const auto& m : keeper.members) {
    const Vec3 p = m->Position();
    EXPECT_GT(std::fabs(p.x), kRoadHalfWidth);
    EXPECT_LT(std::fabs(p.x), kRoadHalfWidth + kPavementWidth);
    EXPECT_GE(p.z, z - keeper.behind - 1);
    EXPECT_LE(p.z, z + keeper.ahead + 1);
    if (p.z > z) ++ahead;
  }
  EXPECT_GT(ahead, static_cast<int>(keeper.members.size()) / 2);
}

// Each pickup keeps its trigger, its named call and amount; its item floats and its glow pulses.
TEST_F(RoadObjectsTest, PickupsKeepTheirColliderAndKind) {
  struct Case {
    const char* name;
    const char* function;
    float amount;
  };
  const Case cases[] = {
      {"FuelCan", "ChangeFuel", kFuelPickup},
      {"HealthKit", "ChangeHealth", kHealthPickup},
      {"AmmoBox", "AddAmmoToPlayer", static_cast<float>(kAmmoPickup)},
      {"ScoreStar", "ChangeScore", static_cast<float>(kScorePickup)},
  };
  std::map<std::string, const ObjectTemplate*> byName;
  for (const ObjectTemplate* t : C().spawnPickups) byName[t->Name()] = t;
  EXPECT_EQ(byName.size(), 4u);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(byName.count(c.name));
    SceneObject& p = engine.Clone(*byName[c.name], {0, 0, 500}, Maths::kIdentity);
    EXPECT_TRUE(p.CompareTag("Pickup"));
    EXPECT_EQ(p.Layer(), kLayerRoad);
    const Collider* collider = p.Get<Collider>();
    ASSERT_NE(collider, nullptr);
    EXPECT_EQ(collider->shape, Collider::Shape::Sphere);
    EXPECT_FLOAT_EQ(collider->radius, 0.65f);
    EXPECT_TRUE(collider->isTrigger);
    const auto* touch = p.Get<Brixvale::BRXTouchable>();
    ASSERT_NE(touch, nullptr);
    EXPECT_EQ(touch->touchFunction, c.function);
    EXPECT_FLOAT_EQ(touch->functionParameter, c.amount);
    const auto* bob = p.Get<Brixvale::PickupBob>();
    ASSERT_NE(bob, nullptr);
    SceneObject* item = bob->item.Get();
    ASSERT_NE(item, nullptr);
    EXPECT_GT(item->ChildCount(), 2) << "an item of several parts";
    Tick();
    const float y = item->LocalPosition().y, alpha = bob->glow->color.a;
    Tick(20);
    EXPECT_NE(item->LocalPosition().y, y);
    EXPECT_NE(bob->glow->color.a, alpha);
    EXPECT_NEAR(item->LocalPosition().y, bob->height, bob->bob + 1e-4f);
  }
}

}  // namespace
