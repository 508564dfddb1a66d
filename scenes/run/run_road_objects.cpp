// Road objects, effects and pickups of the run: their templates, the pool and the spawn lists.
#include "actors/big_running_zombie.h"
#include "actors/big_standing_zombie.h"
#include "actors/civilian.h"
#include "actors/climbable.h"
#include "actors/move_in_direction.h"
#include "actors/randomize_visuals.h"
#include "actors/zombie_horde.h"
#include "actors/zombie_random_audio.h"
#include "core/audio_player.h"
#include "core/collider.h"
#include "core/particle_emitter.h"
#include "core/scene.h"
#include "core/scene_object.h"
#include "run/brx_game_controller.h"
#include "run/brx_play_sound.h"
#include "run/brx_remove_after_time.h"
#include "run/brx_touchable.h"
#include "run/game_over_override.h"
#include "run/object_pooler.h"
#include "run/timed_destroy.h"
#include "scenes/run/run_parts.h"
#include "scenes/run/run_tuning.h"
#include "scenes/scene_kit.h"
#include "scenes/sounds.h"
#include "menu/add_audio_source.h"

using namespace run_tuning;
using kit::Rgb;
using Brixvale::BRXTouchable;
using Mesh = MeshRenderer::Mesh;

namespace {

// [SECTION] looks

struct ZombieLook {
  Vec4 skin, shirt, pants;
};

SceneObject& ZombieBody(SceneObject& root, const ZombieLook& look, float scale, const char* name = "Body") {
  SceneObject& body = root.GetScene().CreateObject(name, &root);
  body.SetLocalScale(Vec3{scale});
  kit::Box(body, "Legs", {0, 0.45f, 0}, {0.42f, 0.9f, 0.26f}, look.pants);
  kit::Box(body, "Torso", {0, 1.2f, 0}, {0.55f, 0.65f, 0.3f}, look.shirt);
  kit::Shape(body, "Head", Mesh::Sphere, {0, 1.72f, 0.03f}, Vec3{0.36f}, look.skin);
  // Arms reach forward, the way zombies walk.
  kit::Box(body, "ArmL", {-0.34f, 1.32f, 0.22f}, {0.13f, 0.13f, 0.55f}, look.skin);
  kit::Box(body, "ArmR", {0.34f, 1.32f, 0.22f}, {0.13f, 0.13f, 0.55f}, look.skin);
  kit::Box(body, "EyeL", {-0.08f, 1.76f, 0.19f}, {0.06f, 0.04f, 0.02f}, Rgb(1, 0.15f, 0.1f));
  kit::Box(body, "EyeR", {0.08f, 1.76f, 0.19f}, {0.06f, 0.04f, 0.02f}, Rgb(1, 0.15f, 0.1f));
  for (const char* eye : {"EyeL", "EyeR"}) body.FindChild(eye)->Get<MeshRenderer>()->emissive = true;
  return body;
}

// Shuffles, groans and looks like one of a few variants.
void Walker(SceneObject& root, int direction, float speed) {
  auto& walk = root.Add<MoveInDirection>();
  walk.direction = direction;
  walk.moveSpeed = speed;
  auto& voice = root.Add<ZombieRandomAudio>();
  voice.source = root.Add<AudioPlayer>();
  root.Add<AddAudioSource>();
  voice.idleClips = {&sounds::kGroan1, &sounds::kGroan2, &sounds::kGroan3};
  voice.hitsClips = {&sounds::kZombieHit};
  voice.repeatTime = 2.5f;
}

// A road object that reacts to the vehicle and goes back to the pool when left behind.
BRXTouchable& RoadObject(SceneObject& root, const char* tag, int layer, float life) {
  root.SetTag(tag);
  root.SetLayer(layer);
  root.Add<Brixvale::BRXRemoveAfterTime>().removeAfterTime = life;
  return root.Add<BRXTouchable>();
}

void Zombie(SceneObject& root, const ZombieLook& look, float scale) {
  root.Add<Collider>().SetCapsule(0.32f * scale, 1.8f * scale, {0, 0.9f * scale, 0}).SetTrigger();
  ZombieBody(root, look, scale);
}

// A zombie with alternative looks, one of which RandomizeVisuals shows.
void LookedZombie(SceneObject& root, const ZombieLook* looks, int count) {
  root.Add<Collider>().SetCapsule(0.32f, 1.8f, {0, 0.9f, 0}).SetTrigger();
  auto& pick = root.Add<RandomizeVisuals>();
  for (int i = 0; i < count; ++i) pick.visuals.emplace_back(ZombieBody(root, looks[i], 1, "Look"));
}

// A pooled burst of particles with its sound, back in the pool a second later.
void Effect(SceneObject& root, Vec4 color, int burst, float size, float speed, const AudioClip& sound) {
  auto& fx = root.Add<ParticleEmitter>();
  fx.color = color;
  fx.burst = burst;
  fx.size = size;
  fx.speed = speed;
  fx.lifetime = 0.7f;
  fx.playOnEnable = true;
  auto& s = root.Add<Brixvale::BRXPlaySound>();
  s.sound = &sound;
  root.Add<Brixvale::BRXRemoveAfterTime>().removeAfterTime = 1;
}

// A pickup cloned onto the road: it floats, hands its named call to the controller, and is freed.
const ObjectTemplate& Pickup(Scene& scene, const char* name, const char* function, float amount, Vec4 color,
                             Mesh mesh) {
  return scene.AddTemplate(name, [=](SceneObject& root) {
    root.SetTag("Pickup");
    root.SetLayer(kLayerRoad);
    root.Add<Collider>().SetSphere(0.65f, {0, 0.6f, 0}).SetTrigger();
    auto& t = root.Add<BRXTouchable>();
    t.touchFunction = function;
    t.functionParameter = amount;
    t.onTouchSpawnName = "PickupFlash";
    root.Add<Brixvale::BRXRemoveAfterTime>().removeAfterTime = kPickupLife;
    root.Add<Brixvale::TimedDestroy>().seconds = kPickupLife + 4;
    kit::Shape(root, "Glow", Mesh::Cylinder, {0, 0.03f, 0}, {1.1f, 0.05f, 1.1f}, Rgb(color.x, color.y, color.z, 0.5f))
        .Get<MeshRenderer>()
        ->emissive = true;
    kit::Shape(root, "Item", mesh, {0, 0.6f, 0}, Vec3{0.55f}, color).Get<MeshRenderer>()->emissive = true;
  });
}

struct Kind {
  const char* name;
  const ObjectTemplate* objectToPool;
  int copies;
};

}  // namespace

namespace run_parts {

Brixvale::ObjectPooler& BuildPool(Scene& scene) {
  const ZombieLook looks[] = {
      {Rgb(0.45f, 0.62f, 0.38f), Rgb(0.55f, 0.2f, 0.18f), Rgb(0.2f, 0.22f, 0.35f)},
      {Rgb(0.55f, 0.6f, 0.45f), Rgb(0.25f, 0.4f, 0.55f), Rgb(0.3f, 0.25f, 0.2f)},
      {Rgb(0.4f, 0.5f, 0.4f), Rgb(0.75f, 0.7f, 0.6f), Rgb(0.15f, 0.15f, 0.15f)},
  };
  const ZombieLook moreLooks[] = {
      {Rgb(0.5f, 0.55f, 0.42f), Rgb(0.2f, 0.5f, 0.3f), Rgb(0.35f, 0.3f, 0.25f)},
      {Rgb(0.6f, 0.5f, 0.5f), Rgb(0.6f, 0.6f, 0.2f), Rgb(0.2f, 0.2f, 0.3f)},
      {Rgb(0.42f, 0.58f, 0.5f), Rgb(0.45f, 0.2f, 0.45f), Rgb(0.25f, 0.25f, 0.25f)},
  };
  const char* zombieNames[] = {"Zombie", "ZombieB", "ZombieC"};
  std::vector<Kind> kinds;
  for (int i = 0; i < 3; ++i) {
    const ZombieLook pair[2] = {looks[i], moreLooks[i]};
    // The third kind stands still; the others shuffle toward the vehicle.
    const int direction = i == 2 ? 0 : -1;
    kinds.push_back({zombieNames[i], &scene.AddTemplate(zombieNames[i], [pair, direction](SceneObject& root) {
                       auto& t = RoadObject(root, "Zombie", kLayerZombie, kRoadObjectLife);
                       t.functionParameter = kZombieScore;
                       t.onTouchSpawnName = "HitEffect";
                       root.Add<Climbable>();
                       LookedZombie(root, pair, 2);
                       Walker(root, direction, kWalkerSpeed);
                     }),
                     8});
  }
  kinds.push_back({"ZombieGroup", &scene.AddTemplate("ZombieGroup", [looks](SceneObject& root) {
                     auto& t = RoadObject(root, "Zombie", kLayerZombie, kRoadObjectLife);
                     t.functionParameter = kHordeScore;
                     t.onTouchSpawnName = "DeathEffect";
                     root.Add<ZombieHorde>();
                     root.Add<Collider>().SetBox({1.9f, 1.8f, 0.9f}, {0, 0.9f, 0}).SetTrigger();
                     for (int k = 0; k < 3; ++k)
                       ZombieBody(root, looks[k], 0.95f, "Member").SetLocalPosition({-0.6f + 0.6f * k, 0, k == 1 ? 0.3f : 0});
                     Walker(root, -1, kWalkerSpeed);
                   }),
                   3});
  kinds.push_back({"BigRunner", &scene.AddTemplate("BigRunner", [](SceneObject& root) {
                     auto& t = RoadObject(root, "Zombie", kLayerZombie, kRoadObjectLife);
                     t.hasHealth = true;
                     t.functionParameter = kBigZombieScore;
                     t.onTouchSpawnName = "DeathEffect";
                     root.Add<BigRunningZombie>();
                     Zombie(root, {Rgb(0.55f, 0.45f, 0.35f), Rgb(0.6f, 0.1f, 0.1f), Rgb(0.1f, 0.1f, 0.12f)}, 1.5f);
                     Walker(root, -1, kRunnerSpeed);
                   }),
                   2});
  kinds.push_back({"Civilian", &scene.AddTemplate("Civilian", [](SceneObject& root) {
                     auto& t = RoadObject(root, "Civilian", kLayerRoad, kRoadObjectLife);
                     t.functionParameter = kCivilianPenalty;  // hitting one costs score
                     t.onTouchSpawnName = "HitEffect";
                     root.Add<Civilian>();
                     Zombie(root, {Rgb(0.95f, 0.78f, 0.62f), Rgb(0.2f, 0.6f, 0.95f), Rgb(0.85f, 0.85f, 0.8f)}, 0.95f);
                     root.FindChild("Body")->FindChild("ArmL")->SetLocalScale({0.13f, 0.55f, 0.13f});
                     root.FindChild("Body")->FindChild("ArmR")->SetLocalScale({0.13f, 0.55f, 0.13f});
                     auto& walk = root.Add<MoveInDirection>();
                     walk.direction = 1;
                     walk.moveSpeed = kCivilianSpeed;
                   }),
                   2});
  kinds.push_back({"BigZombie", &scene.AddTemplate("BigZombie", [](SceneObject& root) {
                     auto& t = RoadObject(root, "Zombie", kLayerZombie, kRoadObjectLife);
                     t.hasHealth = true;
                     t.functionParameter = kBigZombieScore;
                     t.onTouchSpawnName = "DeathEffect";
                     root.Add<BigStandingZombie>();
                     Zombie(root, {Rgb(0.35f, 0.5f, 0.3f), Rgb(0.3f, 0.3f, 0.3f), Rgb(0.25f, 0.2f, 0.15f)}, 1.6f);
                   }),
                   4});
  kinds.push_back({"BossZombie", &scene.AddTemplate("BossZombie", [](SceneObject& root) {
                     auto& t = RoadObject(root, "BossZombie", kLayerZombie, kRoadObjectLife + 1);
                     t.hasHealth = true;
                     t.functionParameter = kBossScore;
                     t.maxHits = 4;
                     t.onTouchSpawnName = "DeathEffect";
                     Zombie(root, {Rgb(0.5f, 0.25f, 0.55f), Rgb(0.1f, 0.1f, 0.1f), Rgb(0.5f, 0.05f, 0.05f)}, 2.3f);
                   }),
                   2});
  kinds.push_back({"Barrier", &scene.AddTemplate("Barrier", [](SceneObject& root) {
                     auto& t = RoadObject(root, "Obstacle", kLayerRoad, kRoadObjectLife);
                     t.touchFunction = "ChangeHealth";
                     t.functionParameter = kBarrierDamage;
                     t.onTouchSpawnName = "Burst";
                     t.rotationRange = {-12, 12};
                     root.Add<Collider>().SetBox({1.5f, 1.0f, 0.4f}, {0, 0.5f, 0}).SetTrigger();
                     for (int i = 0; i < 4; ++i)
                       kit::Box(root, "Stripe", {-0.56f + i * 0.375f, 0.7f, 0}, {0.37f, 0.3f, 0.12f},
                                i % 2 ? Rgb(0.95f, 0.95f, 0.95f) : Rgb(0.9f, 0.15f, 0.1f));
                     kit::Box(root, "LegL", {-0.6f, 0.3f, 0}, {0.1f, 0.6f, 0.35f}, Rgb(0.3f, 0.3f, 0.3f));
                     kit::Box(root, "LegR", {0.6f, 0.3f, 0}, {0.1f, 0.6f, 0.35f}, Rgb(0.3f, 0.3f, 0.3f));
                   }),
                   5});
  kinds.push_back({"OilDrum", &scene.AddTemplate("OilDrum", [](SceneObject& root) {
                     auto& t = RoadObject(root, "Obstacle", kLayerRoad, kRoadObjectLife);
                     t.touchFunction = "ChangeHealth";
                     t.functionParameter = kDrumDamage;
                     t.onTouchSpawnName = "Burst";
                     root.Add<Collider>().SetCapsule(0.4f, 1.1f, {0, 0.55f, 0}).SetTrigger();
                     kit::Shape(root, "Drum", Mesh::Cylinder, {0, 0.5f, 0}, {0.75f, 1.0f, 0.75f}, Rgb(0.15f, 0.35f, 0.6f));
                     kit::Shape(root, "Band", Mesh::Cylinder, {0, 0.75f, 0}, {0.78f, 0.08f, 0.78f}, Rgb(0.85f, 0.8f, 0.2f));
                   }),
                   5});
  kinds.push_back({"RoadBlock", &scene.AddTemplate("RoadBlock", [](SceneObject& root) {
                     root.SetTag("RoadBlock");
                     root.SetLayer(kLayerRoad);
                     root.Add<Brixvale::BRXRemoveAfterTime>().removeAfterTime = kRoadObjectLife;
                     root.Add<Collider>().SetBox({1.7f, 1.3f, 0.5f}, {0, 0.65f, 0}).SetTrigger();
                     root.Add<Brixvale::GameOverOverride>();
                     kit::Box(root, "Wall", {0, 0.55f, 0}, {1.8f, 1.1f, 0.45f}, Rgb(0.55f, 0.55f, 0.58f));
                     for (int i = 0; i < 5; ++i)
                       kit::Box(root, "Chevron", {-0.72f + i * 0.36f, 0.85f, -0.24f}, {0.18f, 0.3f, 0.02f},
                                Rgb(0.95f, 0.8f, 0.1f))
                           .Get<MeshRenderer>()
                           ->emissive = true;
                     kit::Shape(root, "LampL", Mesh::Sphere, {-0.8f, 1.2f, 0}, Vec3{0.18f}, Rgb(1, 0.1f, 0.05f))
                         .Get<MeshRenderer>()
                         ->emissive = true;
                     kit::Shape(root, "LampR", Mesh::Sphere, {0.8f, 1.2f, 0}, Vec3{0.18f}, Rgb(0.1f, 0.3f, 1))
                         .Get<MeshRenderer>()
                         ->emissive = true;
                   }),
                   3});
  kinds.push_back({"PickupFlash", &scene.AddTemplate("PickupFlash", [](SceneObject& root) {
                     Effect(root, Rgb(0.4f, 1, 0.5f), 20, 0.12f, 3, sounds::kPickup);
                   }),
                   4});

  SceneObject& poolObject = scene.CreateObject("ObjectPool");
  SceneObject& parent = scene.CreateObject("Pooled", &poolObject);
  auto& pool = poolObject.Add<Brixvale::ObjectPooler>();
  pool.poolerParent = parent;
  for (const Kind& k : kinds) {
    Brixvale::ObjectsPooled entry;
    entry.itemName = k.name;
    entry.objectToPool = k.objectToPool;
    entry.timesToPool = k.copies;
    pool.typesOfObjectsToPool.push_back(std::move(entry));
  }
  return pool;
}

void SetSpawnLists(Scene& scene, Brixvale::BRXGameController& c) {
  using Spawn = Brixvale::Types::Spawn;
  c.spawnObstacles = {
      Spawn{"Zombie", nullptr, 6, 0},      Spawn{"ZombieB", nullptr, 5, 0},   Spawn{"ZombieC", nullptr, 4, 0},
      Spawn{"ZombieGroup", nullptr, 2, 2}, Spawn{"BigZombie", nullptr, 2, 3}, Spawn{"BigRunner", nullptr, 1, 3},
      Spawn{"Barrier", nullptr, 3, 2},     Spawn{"OilDrum", nullptr, 2, 1},   Spawn{"RoadBlock", nullptr, 1, 6},
      Spawn{"Civilian", nullptr, 1, 1},
  };
  c.spawnBossZombies = {Spawn{"BossZombie", nullptr, 1, 0}};
  const ObjectTemplate& fuel = Pickup(scene, "FuelCan", "ChangeFuel", kFuelPickup, Rgb(0.95f, 0.75f, 0.1f), Mesh::Box);
  const ObjectTemplate& health =
      Pickup(scene, "HealthKit", "ChangeHealth", kHealthPickup, Rgb(0.2f, 0.9f, 0.3f), Mesh::Box);
  const ObjectTemplate& ammo =
      Pickup(scene, "AmmoBox", "AddAmmoToPlayer", kAmmoPickup, Rgb(0.3f, 0.6f, 1.0f), Mesh::Cylinder);
  const ObjectTemplate& star = Pickup(scene, "ScoreStar", "ChangeScore", kScorePickup, Rgb(1, 0.35f, 0.9f), Mesh::Sphere);
  c.spawnPickups = {&fuel, &health, &fuel, &star, &fuel, &ammo};
}

}  // namespace run_parts
