// The roof gun: five weapon models with their presets, projectiles and bursts, the turret detector,
// climb points and the electric shock of every armed vehicle.
#include "actors/zombie_climbings.h"
#include "combat/bullet_projectile.h"
#include "combat/car_mounted_gun.h"
#include "combat/gun_preset.h"
#include "combat/hit_flash.h"
#include "combat/turret_auto_aim.h"
#include "core/audio_player.h"
#include "core/collider.h"
#include "core/particle_emitter.h"
#include "core/scene.h"
#include "core/scene_object.h"
#include "menu/add_audio_source.h"
#include "menu/weapon_selection.h"
#include "run/armed_only.h"
#include "run/brx_player.h"
#include "scenes/run/run_parts.h"
#include "scenes/run/run_tuning.h"
#include "scenes/scene_kit.h"
#include "scenes/sounds.h"

using namespace run_tuning;
using kit::Rgb;
using Mesh = MeshRenderer::Mesh;

namespace {

// The common part of bullets and missile: the collider is a trigger, and zombies are the only
// layer in the mask. The visible shape is left to the caller, which adds it as a child of the same
// root.
void Projectile(SceneObject& root, float speed, bool explodable, const char* burst, float radius) {
  root.SetTag("Projectile");
  root.SetLayer(kLayerProjectile);
  root.Add<Collider>().SetSphere(0.18f).SetTrigger();
  auto& p = root.Add<BulletProjectile>();
  p.moveSpeed = speed;
  p.explodable = explodable;
  p.spawnName = burst;
  p.explosionRad = radius;
  p.zombieLayer = LayerSet::Of({kLayerZombie});
}

ParticleEmitter& Flash(SceneObject& at, Vec4 color, int burst) {
  auto& fx = at.Add<ParticleEmitter>();
  fx.color = color;
  fx.burst = burst;
  fx.size = 0.1f;
  fx.speed = 2.5f;
  fx.lifetime = 0.15f;
  fx.gravity = 0;
  return fx;
}

}  // namespace

namespace run_parts {

// The index is not checked and must be a valid entry of kWeapons. The model points along its z
// axis, and Arm looks up the child called Muzzle by name, so that name must stay.
SceneObject& BuildWeaponModel(SceneObject& parent, int index) {
  const WeaponTuning& w = kWeapons[index];
  SceneObject& model = parent.GetScene().CreateObject(w.name, &parent);
  kit::Box(model, "Receiver", {0, 0, 0.05f}, {0.22f, 0.18f, 0.45f}, w.color);
  // The offsets are centred on the model: three barrels lie at -0.06, 0 and 0.06, and a single one
  // at 0.
  const int barrels = index == 3 ? 3 : 1;  // the minigun's cluster
  for (int b = 0; b < barrels; ++b)
    kit::Shape(model, "Barrel", Mesh::Cylinder, {(b - (barrels - 1) * 0.5f) * 0.06f, 0.02f, 0.25f + w.barrel * 0.5f},
               {0.06f, w.barrel, 0.06f}, Rgb(0.12f, 0.12f, 0.13f))
        .SetLocalEulerAngles({90, 0, 0});
  if (index == 4)
    kit::Shape(model, "Saw", Mesh::Cylinder, {0, 0.02f, 0.3f + w.barrel}, {0.35f, 0.03f, 0.35f}, Rgb(0.8f, 0.8f, 0.8f));
  SceneObject& muzzle = parent.GetScene().CreateObject("Muzzle", &model);
  // The muzzle lies 0.05 beyond the barrel's end: a barrel of 0.6 would run from 0.25 to 0.85 and
  // put the muzzle at 0.9.
  muzzle.SetLocalPosition({0, 0.02f, 0.3f + w.barrel});
  return model;
}

// The templates are registered once and shared by every armed vehicle. The armoury holds only
// pointers to them, so it must not be used after the scene's templates are gone.
Armoury BuildArmoury(Scene& scene) {
  Armoury a;
  for (int i = 0; i < 5; ++i) {
    // The tuning is copied and captured by value, so the builder depends on nothing from this turn
    // of the loop, whenever the scene runs it.
    const WeaponTuning w = kWeapons[i];
    a.bullets[i] = &scene.AddTemplate(std::string("Bullet") + std::to_string(i), [w](SceneObject& root) {
      Projectile(root, w.bulletSpeed, false, "BulletBurst", w.burstRadius);
      kit::Box(root, "Tracer", {0, 0, 0}, {0.07f, 0.07f, 0.7f}, Rgb(1, 0.85f, 0.4f)).Get<MeshRenderer>()->emissive = true;
    });
  }
  a.missile = &scene.AddTemplate("Missile", [](SceneObject& root) {
    Projectile(root, 22, true, "MissileBurst", 4);
    // Projectile has just added the component, so this lookup must stay after that call.
    root.Get<BulletProjectile>()->timeToExplode = 2;
    kit::Shape(root, "Body", Mesh::Capsule, {0, 0, 0}, {0.18f, 0.35f, 0.18f}, Rgb(0.85f, 0.85f, 0.8f))
        .SetLocalEulerAngles({90, 0, 0});
    kit::Shape(root, "Flame", Mesh::Sphere, {0, 0, -0.45f}, Vec3{0.2f}, Rgb(1, 0.5f, 0.1f)).Get<MeshRenderer>()->emissive = true;
  });
  return a;
}

// The car must already have its BRXPlayer, which is used here without a test; BuildVehicles adds
// it first. Gun and climbing script are both handed back to that player.
void Arm(SceneObject& car, Vec3 size, const Armoury& armoury) {
  Scene& scene = car.GetScene();
  auto& player = *car.Get<Brixvale::BRXPlayer>();
  // The body starts above its wheels and not at the ground, about 0.37 up for a wheel radius of
  // 0.34, so the vehicle's height alone would leave the turret inside the shell.
  const float roof = size.y + 0.45f;

  // [SECTION] turret and gun
  SceneObject& turret = scene.CreateObject("Turret", &car);
  turret.SetLocalPosition({0, roof, -0.15f});
  SceneObject& base = scene.CreateObject("TurretBase", &turret);
  // No mount on the roof until a weapon has been chosen.
  kit::Shape(base, "Ring", Mesh::Cylinder, {0, 0, 0}, {0.6f, 0.12f, 0.6f}, Rgb(0.2f, 0.2f, 0.22f)).Add<Brixvale::ArmedOnly>();
  SceneObject& gunPivot = scene.CreateObject("Gun", &base);
  gunPivot.SetLocalPosition({0, 0.18f, 0});
  auto& gun = turret.Add<CarMountedGun>();
  turret.Add<HitFlash>();
  // The pivots are nested: turning the base carries gun and launcher along, while turning the gun
  // pivot moves the weapon models and the shell ejector but not the launcher.
  gun.baseTransform = base;
  gun.gunTransform = gunPivot;
  gun.missileTemplate = armoury.missile;
  gun.timeBetweenMissiles = kMissileReload;
  auto& shot = turret.Add<AudioPlayer>();
  turret.Add<AddAudioSource>();
  shot.clip = &sounds::kGunShot;
  gun.source = shot;
  gun.equipSound = &sounds::kLauncherEquip;
  SceneObject& shell = scene.CreateObject("ShellEject", &gunPivot);
  shell.SetLocalPosition({0.15f, 0.05f, 0});
  gun.shellEject = Flash(shell, Rgb(0.9f, 0.75f, 0.3f), 2);
  SceneObject& launcher = scene.CreateObject("Launcher", &base);
  launcher.SetLocalPosition({-0.35f, 0.2f, 0});
  // ArmedOnly is on the pod's box alone; the launcher object, which is the fire port and carries
  // the sound and the flash, does not have it.
  kit::Box(launcher, "Pod", {0, 0, 0}, {0.22f, 0.22f, 0.6f}, Rgb(0.3f, 0.35f, 0.3f)).Add<Brixvale::ArmedOnly>();
  launcher.Add<AudioPlayer>().clip = &sounds::kMissileLaunch;
  launcher.Add<AddAudioSource>();
  gun.missileFirePort = launcher;
  gun.missileLauncherParticles.emplace_back(Flash(launcher, Rgb(1, 0.6f, 0.2f), 20));
  player.mountedWeapon = gun;

  // Five weapon models; the run-side garage shows the chosen one, whose preset sets the gun up.
  auto& garage = gunPivot.Add<WeaponSelection>();
  garage.inMenu = false;
  // One index picks the tuning, the model and the bullet template, so the garage's list keeps the
  // order of kWeapons and of the armoury. All three must be extended together.
  for (int i = 0; i < 5; ++i) {
    const WeaponTuning& w = kWeapons[i];
    SceneObject& model = BuildWeaponModel(gunPivot, i);
    SceneObject& muzzle = *model.FindChild("Muzzle");
    auto& preset = model.Add<GunPreset>();
    preset.ammoMax = w.ammo;
    preset.firerate = w.fireRate;
    preset.fireport = muzzle;
    preset.projectileTemplate = armoury.bullets[i];
    preset.muzzleFlash.emplace_back(Flash(muzzle, Rgb(1, 0.9f, 0.5f), 6));
    preset.coolDownTimerMax = w.coolDown;
    // The first two weapons use the light shot, the other three the heavy one.
    preset.shootClip = i >= 2 ? &sounds::kHeavyShot : &sounds::kGunShot;
    garage.weapons.emplace_back(model);
    // The gun gets the first weapon's muzzle as its starting fire port, so the reference is filled
    // before any preset is applied.
    if (i == 0) gun.fireport = muzzle;
  }

  // [SECTION] turret detector: a trigger that moves with the vehicle, and the front marker
  SceneObject& detectorRoot = scene.CreateObject("DetectorRoot", &car);
  // The marker hangs from the car through the detector root and not from the turret, so it keeps
  // pointing ahead while the gun turns.
  SceneObject& front = scene.CreateObject("VehicleFront", &detectorRoot);
  front.SetLocalPosition({0, 0.5f, 3});
  SceneObject& detector = scene.CreateObject("Detector", &detectorRoot);
  detector.SetTag("Detector");
  detector.SetLayer(kLayerDetector);
  // The sphere's radius is the full range but its centre is half a range ahead, so it reaches
  // further forward than back: a range of 20 would cover 30 units in front and 10 behind.
  detector.SetLocalPosition({0, 0.9f, kGunRange * 0.5f});
  detector.Add<Collider>().SetSphere(kGunRange).SetTrigger();
  auto& aim = detector.Add<TurretAutoAim>();
  aim.vehicleFront = front;
  aim.gunInstance = gun;
  aim.gunDetectionRange = kGunRange;

  // [SECTION] climb points and the shock
  auto& climbers = car.Add<ZombieClimbings>();
  climbers.electricCoolerTimer = kShockCoolDown;
  climbers.ClimbedZombieAttackTimer = kClimberBiteEvery;
  // The points scale with the vehicle: one on each side at 0.8 of its height, and one above the
  // rear part of the roof. At a height of 1.5 that gives 1.2 for the sides and 1.8 for the last.
  const Vec3 points[] = {{-size.x * 0.45f, size.y * 0.8f, size.z * 0.2f},
                         {size.x * 0.45f, size.y * 0.8f, -size.z * 0.1f},
                         {0, size.y + 0.3f, -size.z * 0.35f}};
  for (const Vec3& p : points) {
    SceneObject& point = scene.CreateObject("ClimbPoint", &car);
    point.SetLocalPosition(p);
    climbers.climbingPoints.push_back({Ref<SceneObject>(point), true});
  }
  for (float side : {-1.0f, 1.0f}) {
    SceneObject& spark = scene.CreateObject("ShockSpark", &car);
    spark.SetLocalPosition({side * size.x * 0.5f, size.y * 0.6f, 0});
    climbers.electricExplosionFX.emplace_back(Flash(spark, Rgb(0.4f, 0.7f, 1), 40));
  }
  // Only the first of the two sparks gets the sound, so a shock does not carry it twice. The loop
  // above must have run, because front needs a list that is not empty.
  if (ParticleEmitter* first = climbers.electricExplosionFX.front().Get()) {
    first->Owner().Add<AudioPlayer>().clip = &sounds::kShock;
    first->Owner().Add<AddAudioSource>();
  }
  player.zombieClimbingScript = climbers;
}

}  // namespace run_parts
