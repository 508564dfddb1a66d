// Road objects, effects and pickups of the run: their templates, the pool and the spawn lists.
#include <algorithm>
#include <vector>

#include "actors/big_running_zombie.h"
#include "actors/body_animator.h"
#include "actors/big_standing_zombie.h"
#include "actors/civilian.h"
#include "actors/climbable.h"
#include "actors/move_in_direction.h"
#include "actors/randomize_visuals.h"
#include "actors/road_block_gate.h"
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
#include "run/palette_tint.h"
#include "run/pickup_bob.h"
#include "run/timed_destroy.h"
#include "scenes/run/run_parts.h"
#include "scenes/run/run_tuning.h"
#include "scenes/run/zombie_body.h"
#include "scenes/scene_kit.h"
#include "scenes/sounds.h"
#include "menu/add_audio_source.h"

using namespace run_tuning;
using kit::Rgb;
using Brixvale::BRXTouchable;
using Mesh = MeshRenderer::Mesh;

namespace {

// [SECTION] looks

using zombie_body::Build;

// A figure under root that walks as its build does.
SceneObject& Figure(SceneObject& root, const zombie_body::Look& look, Build build, float scale, const char* name = "Body") {
  SceneObject& body = zombie_body::BuildBody(root, look, build, scale, name);
  // A person keeps a fixed rate of 1.6. A zombie's rate is divided by 0.8 of its scale, but never
  // by less than 1: up to scale 1.25 it stays at kShamblesPerSecond, while the boss at 2.3 has it
  // divided by 1.84 and so moves its limbs more heavily.
  zombie_body::Animate(body, build, build == Build::Person ? 1.6f : kShamblesPerSecond / std::max(1.0f, scale * 0.8f));
  return body;
}

// Shuffles, groans and looks like one of a few variants.
void Walker(SceneObject& root, int direction, float speed) {
  auto& walk = root.Add<MoveInDirection>();
  // BuildPool passes -1 for zombies that come toward the vehicle and 0 for those that stand still;
  // the voice below is added either way.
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
  // Handed back so that the template can fill in its number, its effect and its health. No
  // collider is added here: each template has to bring its own trigger, or the vehicle has nothing
  // to touch.
  return root.Add<BRXTouchable>();
}

// One fixed look whose capsule grows with the body. At scale 1.5 the radius is 0.48, the height
// 2.7 and the centre 1.35 up, so the capsule still stands on the ground.
void Zombie(SceneObject& root, const zombie_body::Look& look, Build build, float scale) {
  root.Add<Collider>().SetCapsule(0.32f * scale, 1.8f * scale, {0, 0.9f * scale, 0}).SetTrigger();
  // The figure takes the default name "Body", which BigRunner's template looks up afterwards;
  // another name here would break that lookup.
  Figure(root, look, build, scale);
}

// One of a few looks and sizes, which RandomizeVisuals picks; the collider is the same for all.
struct Variant {
  // Index into the table of looks given to LookedZombie, which is kZombieLook unless the caller
  // passes another.
  int look;
  float scale;
  Build build = Build::Walker;
};

// Builds a whole figure for each variant and lists it in pick.visuals, so every copy of the
// template carries as many bodies as there are variants. Each index must exist in the table passed
// as looks: the zombies use 0 to 7 of kZombieLook, the civilians 0 to 3 of kPersonLook.
void LookedZombie(SceneObject& root, const std::vector<Variant>& variants, const zombie_body::Look* looks = zombie_body::kZombieLook) {
  root.Add<Collider>().SetCapsule(0.32f, 1.8f, {0, 0.9f, 0}).SetTrigger();
  auto& pick = root.Add<RandomizeVisuals>();
  for (const Variant& v : variants) pick.visuals.emplace_back(Figure(root, looks[v.look], v.build, v.scale, "Look"));
}

// Several zombies that come as one road object: one collider round them all, one score for all.
struct Member {
  Vec2 at;  // x, z from the cluster's centre
  int look;
  float scale;
};

void Cluster(SceneObject& root, Vec3 box, const std::vector<Member>& members) {
  root.Add<Collider>().SetBox(box, {0, box.y * 0.5f, 0}).SetTrigger();
  for (const Member& m : members)
    Figure(root, zombie_body::kZombieLook[m.look], Build::Walker, m.scale, "Member").SetLocalPosition({m.at.x, 0, m.at.y});
}

// A pooled burst of particles with its sound, back in the pool a second later.
void Effect(SceneObject& root, Vec4 color, int burst, float size, float speed, const AudioClip& sound) {
  auto& fx = root.Add<ParticleEmitter>();
  fx.color = color;
  fx.burst = burst;
  fx.size = size;
  fx.speed = speed;
  // Shorter than the one second the root stays out, so the particles of the opening burst are gone
  // before the object is put away.
  fx.lifetime = 0.7f;
  fx.playOnEnable = true;
  auto& s = root.Add<Brixvale::BRXPlaySound>();
  // Only the clip's address is kept, so the clip has to outlive the template and its copies; a
  // temporary would not do.
  s.sound = &sound;
  root.Add<Brixvale::BRXRemoveAfterTime>().removeAfterTime = 1;
}

// [SECTION] pickups: each reads by its shape and icon, floats, turns and glows in its colour

SceneObject& Glowing(SceneObject& part) {
  // Hands the same part back, so the call can wrap the shape being made and still be chained, as
  // Star does with its rotations. The part must carry a MeshRenderer.
  part.Get<MeshRenderer>()->emissive = true;
  return part;
}

// A red jerrycan with its handle and spout.
void FuelCan(SceneObject& item) {
  const Vec4 red = Rgb(0.9f, 0.12f, 0.08f);
  Glowing(kit::Box(item, "Can", {0, 0, 0}, {0.5f, 0.62f, 0.24f}, red));
  kit::Box(item, "Handle", {-0.08f, 0.38f, 0}, {0.26f, 0.08f, 0.1f}, Rgb(0.2f, 0.2f, 0.2f));
  SceneObject& spout = kit::Shape(item, "Spout", Mesh::Cylinder, {0.17f, 0.4f, 0}, {0.09f, 0.2f, 0.09f}, Rgb(0.95f, 0.8f, 0.15f));
  spout.SetLocalEulerAngles({0, 0, -30});
  // The can is 0.24 deep, so its faces lie at 0.12 either way. Bars 0.01 thick and centred at
  // 0.125 reach from 0.12 to 0.13: they sit on the face without sinking into it.
  for (float side : {-1.0f, 1.0f}) {  // the embossed cross on both faces
    SceneObject& a = kit::Box(item, "Emboss", {0, 0, side * 0.125f}, {0.5f, 0.06f, 0.01f}, Rgb(0.65f, 0.06f, 0.04f));
    a.SetLocalEulerAngles({0, 0, 45});
    SceneObject& b = kit::Box(item, "Emboss", {0, 0, side * 0.125f}, {0.5f, 0.06f, 0.01f}, Rgb(0.65f, 0.06f, 0.04f));
    b.SetLocalEulerAngles({0, 0, -45});
  }
}

// A white kit with a red cross on every side.
void HealthKit(SceneObject& item) {
  Glowing(kit::Box(item, "Kit", {0, 0, 0}, {0.56f, 0.42f, 0.36f}, Rgb(0.97f, 0.97f, 0.95f)));
  const Vec4 red = Rgb(0.95f, 0.08f, 0.08f);
  // Each pass dresses one z face and one x face. The kit's half sizes are 0.18 and 0.28, so bars
  // centred at 0.185 and 0.285 lie right on the faces; their thin side follows the axis the face
  // looks along. A change to the kit's size has to be carried over to these offsets.
  for (float side : {-1.0f, 1.0f}) {
    Glowing(kit::Box(item, "CrossV", {0, 0, side * 0.185f}, {0.1f, 0.3f, 0.01f}, red));
    Glowing(kit::Box(item, "CrossH", {0, 0, side * 0.185f}, {0.3f, 0.1f, 0.01f}, red));
    Glowing(kit::Box(item, "CrossV", {side * 0.285f, 0, 0}, {0.01f, 0.3f, 0.1f}, red));
    Glowing(kit::Box(item, "CrossH", {side * 0.285f, 0, 0}, {0.01f, 0.1f, 0.3f}, red));
  }
  // The loop covers the four upright faces, so the top gets its cross here, at 0.215 over a half
  // height of 0.21. The underside has none.
  Glowing(kit::Box(item, "CrossV", {0, 0.215f, 0}, {0.1f, 0.01f, 0.3f}, red));
  Glowing(kit::Box(item, "CrossH", {0, 0.215f, 0}, {0.3f, 0.01f, 0.1f}, red));
  kit::Box(item, "Handle", {0, 0.26f, 0}, {0.2f, 0.06f, 0.06f}, Rgb(0.3f, 0.3f, 0.3f));
}

// An olive crate with its lid open on a row of brass rounds.
void AmmoBox(SceneObject& item) {
  kit::Box(item, "Crate", {0, 0, 0}, {0.6f, 0.32f, 0.36f}, Rgb(0.3f, 0.38f, 0.18f));
  Glowing(kit::Box(item, "Band", {0, 0.02f, 0}, {0.62f, 0.07f, 0.38f}, Rgb(0.95f, 0.8f, 0.15f)));
  // Rounds stand at x = -0.22, -0.11, 0, 0.11 and 0.22, within the crate's half width of 0.3. Each
  // reaches from 0.15 to 0.37, so its foot is sunk just below the crate's top at 0.16 and no gap
  // shows, and the tip at 0.38 caps it.
  for (int i = 0; i < 5; ++i) {
    const float x = -0.22f + 0.11f * static_cast<float>(i);
    Glowing(kit::Shape(item, "Round", Mesh::Cylinder, {x, 0.26f, 0}, {0.07f, 0.22f, 0.07f}, Rgb(0.85f, 0.6f, 0.2f)));
    kit::Shape(item, "Tip", Mesh::Sphere, {x, 0.38f, 0}, Vec3{0.07f}, Rgb(0.7f, 0.4f, 0.15f));
  }
}

// A gold five-pointed star standing up.
void Star(SceneObject& item) {
  const Vec4 gold = Rgb(1, 0.82f, 0.15f);
  // A cylinder stands along y; the quarter turn about x lays its axis along z, so that its round
  // face shows along the street, in the plane the points lie in.
  Glowing(kit::Shape(item, "Core", Mesh::Cylinder, {0, 0, 0}, {0.3f, 0.12f, 0.3f}, gold)).SetLocalEulerAngles({90, 0, 0});
  for (int i = 0; i < 5; ++i) {
    // Each point: a square turned on its corner and stretched outward, a diamond.
    SceneObject& point = item.GetScene().CreateObject("Point", &item);
    // Five points, 72 degrees apart. This pivot sits at the star's centre and only turns, so the
    // offset given to its child below always leads straight outward.
    point.SetLocalEulerAngles({0, 0, 72.0f * static_cast<float>(i)});
    SceneObject& ray = item.GetScene().CreateObject("Ray", &point);
    ray.SetLocalPosition({0, 0.24f, 0});
    // The stretch belongs on this parent and not on the box: applied outside the box's 45 degree
    // turn it pulls the square into a diamond, while on the box itself it would give a long
    // rectangle. The square's diagonal of about 0.18 becomes 0.44, so a point reaches from 0.02 to
    // 0.46 from the centre.
    ray.SetLocalScale({1, 2.4f, 1});
    Glowing(kit::Box(ray, "Tip", {0, 0, 0}, {0.13f, 0.13f, 0.1f}, gold)).SetLocalEulerAngles({0, 0, 45});
  }
}

// A pickup cloned onto the road: it floats, hands its named call to the controller, and is freed.
const ObjectTemplate& Pickup(Scene& scene, const char* name, const char* function, float amount, ColourPalette::Role role,
                             void (*look)(SceneObject&)) {
  // Captured by value, because the arguments are gone once this call returns. function is copied
  // as a pointer only, so it must point at text that lasts, such as the literals SetSpawnLists
  // passes.
  return scene.AddTemplate(name, [=](SceneObject& root) {
    const Vec4 color = ColourPalette::Of(role, false);
    root.SetTag("Pickup");
    root.SetLayer(kLayerRoad);
    root.Add<Collider>().SetSphere(0.65f, {0, 0.6f, 0}).SetTrigger();
    auto& t = root.Add<BRXTouchable>();
    // A touch is a name and one number, which lets all four pickups share this template code. The
    // compiler cannot check the name, so a misspelt one would only show up in the run.
    t.touchFunction = function;
    t.functionParameter = amount;
    // Must match the name of a kind in the pool; BuildPool adds this one.
    t.onTouchSpawnName = "PickupFlash";
    root.Add<Brixvale::BRXRemoveAfterTime>().removeAfterTime = kPickupLife;
    // Set 4 seconds behind the removal, so that the removal comes first. The pooled kinds carry no
    // such timer, since their copies are kept for reuse, while a pickup is a clone that has to go
    // for good.
    root.Add<Brixvale::TimedDestroy>().seconds = kPickupLife + 4;
    // The palette gives red, green and blue only; the alpha is chosen here, 0.45 for the disc on
    // the ground and 0.12 for the beam below.
    SceneObject& glow =
        kit::Shape(root, "Glow", Mesh::Cylinder, {0, 0.03f, 0}, {1.2f, 0.04f, 1.2f}, Rgb(color.x, color.y, color.z, 0.45f));
    glow.Get<MeshRenderer>()->emissive = true;
    // A tall faint beam in the pickup's colour, seen from far down the street.
    kit::Shape(root, "Beam", Mesh::Cylinder, {0, 1.2f, 0}, {0.5f, 2.4f, 0.5f}, Rgb(color.x, color.y, color.z, 0.12f))
        .Get<MeshRenderer>()
        ->emissive = true;
    // The beam is found again by its name, so it has to exist by now and the two strings must stay
    // the same.
    root.Add<Brixvale::PaletteTint>()
        .Tint(role, *glow.Get<MeshRenderer>())
        .Tint(role, *root.FindChild("Beam")->Get<MeshRenderer>());
    // The look is drawn into a child of its own, so that the bob can move and turn it while the
    // collider, the disc and the beam stay in place on the road.
    SceneObject& item = root.GetScene().CreateObject("Item", &root);
    look(item);
    auto& bob = root.Add<Brixvale::PickupBob>();
    bob.item = item;
    bob.glow = glow.Get<MeshRenderer>();
    // Starts at the bob's own height, so the item does not lie in the road before the bob first
    // moves it.
    item.SetLocalPosition({0, bob.height, 0});
  });
}

// [SECTION] the pool's kinds: each adds its template and says how many copies the pool keeps

using run_parts::PoolKind;

PoolKind Pooled(Scene& scene, const char* name, int copies, ObjectTemplate::Builder build) {
  return {name, &scene.AddTemplate(name, std::move(build)), copies};
}

// Three single kinds, each in a few looks and sizes; the third stands still, the others shuffle
// toward the vehicle.
PoolKind SingleZombieKind(Scene& scene, int which) {
  const char* names[] = {"Zombie", "ZombieB", "ZombieC"};
  const std::vector<Variant> variants[] = {
      {{0, 1.0f}, {3, 0.92f}, {6, 1.08f}},
      {{1, 1.0f}, {4, 1.1f}, {7, 0.9f}},
      {{2, 0.95f}, {5, 1.05f}},
  };
  const int direction = which == 2 ? 0 : -1;
  return Pooled(scene, names[which], kSingleCopies, [looks = variants[which], direction, climbsAfter = kClimbersAfter[which]](SceneObject& root) {
    auto& t = RoadObject(root, "Zombie", kLayerZombie, kRoadObjectLife);
    t.functionParameter = kZombieScore;
    t.onTouchSpawnName = "HitEffect";
    root.Add<Climbable>().climbsAfter = climbsAfter;
    LookedZombie(root, looks);
    Walker(root, direction, kWalkerSpeed);
  });
}

// Clusters: plough through one for its score, or steer round it; none is wider than leaves a lane.
struct ClusterKindShape {
  const char* name;
  int copies;
  int score;
  bool horde;  // a ZombieHorde: the group and the pack
  Vec3 box;
  std::vector<Member> members;
};

PoolKind ZombieClusterKind(Scene& scene, ClusterKindShape shape) {
  const char* name = shape.name;
  const int copies = shape.copies;
  return Pooled(scene, name, copies, [shape = std::move(shape)](SceneObject& root) {
    auto& t = RoadObject(root, "Zombie", kLayerZombie, kRoadObjectLife);
    t.functionParameter = shape.score;
    t.onTouchSpawnName = "DeathEffect";
    if (shape.horde) root.Add<ZombieHorde>();
    Cluster(root, shape.box, shape.members);
    Walker(root, -1, kWalkerSpeed);
  });
}

PoolKind ZombiePairKind(Scene& scene) {
  return ZombieClusterKind(scene, {"ZombiePair", kClusterCopies, kPairScore, false, {1.3f, 1.8f, 0.8f},
                                   {{{-0.32f, 0.1f}, 4, 1.0f}, {{0.32f, -0.1f}, 1, 0.95f}}});
}

PoolKind ZombieGroupKind(Scene& scene) {
  return ZombieClusterKind(scene, {"ZombieGroup", kClusterCopies, kHordeScore, true, {1.9f, 1.8f, 0.9f},
                                   {{{-0.6f, 0}, 0, 0.95f}, {{0, 0.3f}, 1, 0.95f}, {{0.6f, 0}, 2, 0.95f}}});
}

PoolKind ZombiePackKind(Scene& scene) {
  return ZombieClusterKind(scene, {"ZombiePack", kPackCopies, kPackScore, true, {2.5f, 1.8f, 1.5f},
                                   {{{-0.9f, -0.3f}, 3, 0.9f},
                                    {{-0.35f, 0.35f}, 5, 1.05f},
                                    {{0.2f, -0.4f}, 6, 0.95f},
                                    {{0.55f, 0.4f}, 7, 1.0f},
                                    {{0.95f, -0.2f}, 0, 0.9f}}});
}

// Big ones and the boss: running into one costs much of the vehicle's health.
PoolKind BigRunnerKind(Scene& scene) {
  return Pooled(scene, "BigRunner", kBigCopies, [](SceneObject& root) {
    auto& t = RoadObject(root, "Zombie", kLayerZombie, kRoadObjectLife);
    t.hasHealth = true;
    t.functionParameter = kBigZombieScore;
    t.onTouchSpawnName = "DeathEffect";
    root.Add<BigRunningZombie>();
    Zombie(root, {Rgb(0.55f, 0.45f, 0.35f), Rgb(0.6f, 0.1f, 0.1f), Rgb(0.1f, 0.1f, 0.12f), Rgb(0.1f, 0.05f, 0.05f)},
           Build::Brute, 1.5f);
    root.FindChild("Body")->Get<BodyAnimator>()->cyclesPerSecond = 2.2f;  // it runs
    Walker(root, -1, kRunnerSpeed);
  });
}

// Not a zombie: a person on the street.
PoolKind CivilianKind(Scene& scene) {
  return Pooled(scene, "Civilian", kBigCopies, [](SceneObject& root) {
    auto& t = RoadObject(root, "Civilian", kLayerRoad, kRoadObjectLife);
    t.functionParameter = kCivilianPenalty;  // hitting one costs score
    t.onTouchSpawnName = "HitEffect";
    root.Add<Civilian>();
    LookedZombie(root, {{0, 0.95f, Build::Person}, {1, 1.0f, Build::Person}, {2, 0.9f, Build::Person}, {3, 0.97f, Build::Person}},
                 zombie_body::kPersonLook);
    auto& walk = root.Add<MoveInDirection>();
    walk.direction = 1;
    walk.moveSpeed = kCivilianSpeed;
  });
}

PoolKind BigZombieKind(Scene& scene) {
  return Pooled(scene, "BigZombie", kBigCopies, [](SceneObject& root) {
    auto& t = RoadObject(root, "Zombie", kLayerZombie, kRoadObjectLife);
    t.hasHealth = true;
    t.functionParameter = kBigZombieScore;
    t.onTouchSpawnName = "DeathEffect";
    root.Add<BigStandingZombie>();
    Zombie(root, {Rgb(0.35f, 0.5f, 0.3f), Rgb(0.3f, 0.3f, 0.3f), Rgb(0.25f, 0.2f, 0.15f), Rgb(0.12f, 0.1f, 0.08f)},
           Build::Brute, 1.6f);
  });
}

PoolKind BossZombieKind(Scene& scene) {
  return Pooled(scene, "BossZombie", kBossCopies, [](SceneObject& root) {
    auto& t = RoadObject(root, "BossZombie", kLayerZombie, kRoadObjectLife + 1);
    t.hasHealth = true;
    t.functionParameter = kBossScore;
    t.maxHits = 4;
    t.onTouchSpawnName = "DeathEffect";
    Zombie(root, {Rgb(0.5f, 0.25f, 0.55f), Rgb(0.1f, 0.1f, 0.1f), Rgb(0.5f, 0.05f, 0.05f), Rgb(0.05f, 0.05f, 0.05f)},
           Build::Boss, 2.3f);
  });
}

// Obstacles: the barrier and the drum cost health, the road block ends the run.
PoolKind BarrierKind(Scene& scene) {
  return Pooled(scene, "Barrier", kObstacleCopies, [](SceneObject& root) {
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
  });
}

PoolKind OilDrumKind(Scene& scene) {
  return Pooled(scene, "OilDrum", kObstacleCopies, [](SceneObject& root) {
    auto& t = RoadObject(root, "Obstacle", kLayerRoad, kRoadObjectLife);
    t.touchFunction = "ChangeHealth";
    t.functionParameter = kDrumDamage;
    t.onTouchSpawnName = "Burst";
    root.Add<Collider>().SetCapsule(0.4f, 1.1f, {0, 0.55f, 0}).SetTrigger();
    kit::Shape(root, "Drum", Mesh::Cylinder, {0, 0.5f, 0}, {0.75f, 1.0f, 0.75f}, Rgb(0.15f, 0.35f, 0.6f));
    kit::Shape(root, "Band", Mesh::Cylinder, {0, 0.75f, 0}, {0.78f, 0.08f, 0.78f}, Rgb(0.85f, 0.8f, 0.2f));
  });
}

// High over a road block, a glowing warning diamond with its "!" on two posts: it stands above
// the zombies and reads from where road objects appear, in the warning colour of either palette.
void WarningSign(SceneObject& root) {
  const Vec4 warning = ColourPalette::Of(ColourPalette::Role::Warning, false);
  const Vec4 dark = Rgb(0.08f, 0.08f, 0.08f);
  for (float side : {-0.5f, 0.5f}) kit::Box(root, "SignPost", {side, 1.9f, 0.05f}, {0.08f, 1.6f, 0.08f}, Rgb(0.3f, 0.3f, 0.32f));
  SceneObject& board = Glowing(kit::Box(root, "SignBoard", {0, 3.1f, 0}, {1.25f, 1.25f, 0.06f}, warning));
  board.SetLocalEulerAngles({0, 0, 45});
  kit::Box(root, "SignMark", {0, 3.25f, -0.05f}, {0.16f, 0.6f, 0.02f}, dark);
  kit::Box(root, "SignDot", {0, 2.78f, -0.05f}, {0.16f, 0.16f, 0.02f}, dark);
  root.Add<Brixvale::PaletteTint>().Tint(ColourPalette::Role::Warning, *board.Get<MeshRenderer>());
}

PoolKind RoadBlockKind(Scene& scene) {
  return Pooled(scene, "RoadBlock", kRoadBlockCopies, [](SceneObject& root) {
    root.SetTag("RoadBlock");
    root.SetLayer(kLayerRoad);
    root.Add<Brixvale::BRXRemoveAfterTime>().removeAfterTime = kRoadObjectLife;
    root.Add<Collider>().SetBox({1.7f, 1.3f, 0.5f}, {0, 0.65f, 0}).SetTrigger();
    root.Add<Brixvale::GameOverOverride>();
    kit::Box(root, "Wall", {0, 0.55f, 0}, {1.8f, 1.1f, 0.45f}, Rgb(0.55f, 0.55f, 0.58f));
    for (int i = 0; i < 5; ++i)
      kit::Box(root, "Chevron", {-0.72f + i * 0.36f, 0.85f, -0.24f}, {0.18f, 0.3f, 0.02f}, Rgb(0.95f, 0.8f, 0.1f))
          .Get<MeshRenderer>()
          ->emissive = true;
    kit::Shape(root, "LampL", Mesh::Sphere, {-0.8f, 1.2f, 0}, Vec3{0.18f}, Rgb(1, 0.1f, 0.05f))
        .Get<MeshRenderer>()
        ->emissive = true;
    kit::Shape(root, "LampR", Mesh::Sphere, {0.8f, 1.2f, 0}, Vec3{0.18f}, Rgb(0.1f, 0.3f, 1))
        .Get<MeshRenderer>()
        ->emissive = true;
    auto& gate = root.Add<RoadBlockGate>();
    gate.from = kRoadBlocksFrom;
    gate.rowDepth = kRoadBlockRow;
    gate.room = kRoadBlockRoom;
    WarningSign(root);
  });
}

// Effects: the flash of a pickup taken (the hit effects are pooled by BuildHitEffects).
PoolKind PickupFlashKind(Scene& scene) {
  return Pooled(scene, "PickupFlash", 8, [](SceneObject& root) {
    Effect(root, Rgb(0.4f, 1, 0.5f), 20, 0.12f, 3, sounds::kPickup);
  });
}

}  // namespace

namespace run_parts {

// Appends to what the pool already lists, so BuildPool and BuildHitEffects can both add to the
// same pool. The span is read only during the call and may come from a local array, but the
// templates must outlive the pool's entries, which keep just their addresses.
void AddPoolKinds(Brixvale::ObjectPooler& pool, std::span<const PoolKind> kinds) {
  for (const PoolKind& k : kinds) {
    Brixvale::ObjectsPooled entry;
    entry.itemName = k.name;
    entry.objectToPool = k.objectToPool;
    entry.timesToPool = k.copies;
    pool.typesOfObjectsToPool.push_back(std::move(entry));
  }
}

Brixvale::ObjectPooler& BuildPool(Scene& scene) {
  // In this order (a braced list runs left to right): the templates are added and the pool makes
  // its copies in it, and seeded runs replay only as long as it stays so.
  const PoolKind kinds[] = {
      SingleZombieKind(scene, 0), SingleZombieKind(scene, 1), SingleZombieKind(scene, 2),
      ZombiePairKind(scene),      ZombieGroupKind(scene),     ZombiePackKind(scene),
      BigRunnerKind(scene),       CivilianKind(scene),        BigZombieKind(scene),
      BossZombieKind(scene),      BarrierKind(scene),         OilDrumKind(scene),
      RoadBlockKind(scene),       PickupFlashKind(scene),
  };
  SceneObject& poolObject = scene.CreateObject("ObjectPool");
  SceneObject& parent = scene.CreateObject("Pooled", &poolObject);
  auto& pool = poolObject.Add<Brixvale::ObjectPooler>();
  pool.poolerParent = parent;
  AddPoolKinds(pool, kinds);
  return pool;
}

void SetSpawnLists(Scene& scene, Brixvale::BRXGameController& c) {
  using Spawn = Brixvale::Types::Spawn;
  // Mostly zombies, alone or in clusters, about two of them every three units of street; the
  // obstacles and big ones come about as often per unit as on a quiet street, each with room after it.
  c.spawnObstacles = {
      Spawn{"Zombie", nullptr, 8, 0},      Spawn{"ZombieB", nullptr, 6, 0},     Spawn{"ZombieC", nullptr, 3, 0},
      Spawn{"ZombiePair", nullptr, 13, 0}, Spawn{"ZombieGroup", nullptr, 6, 1}, Spawn{"ZombiePack", nullptr, 4, 2},
      Spawn{"BigZombie", nullptr, 2, 3},   Spawn{"BigRunner", nullptr, 1, 3},   Spawn{"Barrier", nullptr, 2, 2},
      Spawn{"OilDrum", nullptr, 2, 1},     Spawn{"RoadBlock", nullptr, 1, 6},   Spawn{"Civilian", nullptr, 1, 1},
  };
  c.spawnBossZombies = {Spawn{"BossZombie", nullptr, 1, 0}};
  using Role = ColourPalette::Role;
  const ObjectTemplate& fuel = Pickup(scene, "FuelCan", "ChangeFuel", kFuelPickup, Role::FuelPickup, FuelCan);
  const ObjectTemplate& health = Pickup(scene, "HealthKit", "ChangeHealth", kHealthPickup, Role::HealthPickup, HealthKit);
  const ObjectTemplate& ammo = Pickup(scene, "AmmoBox", "AddAmmoToPlayer", kAmmoPickup, Role::AmmoPickup, AmmoBox);
  const ObjectTemplate& star = Pickup(scene, "ScoreStar", "ChangeScore", kScorePickup, Role::ScorePickup, Star);
  c.spawnPickups = {&fuel, &health, &fuel, &star, &fuel, &ammo};
}

}  // namespace run_parts
