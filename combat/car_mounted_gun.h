// CarMountedGun — the roof gun and missile launcher of a vehicle.
//
// The gun turns toward the target the turret detector hands it, fires while the shoot control is
// held (one shot per fire rate of physics-step time), heats up with each shot and locks for a
// cool-down when it overheats; every allowed shot hits the current target at once, and the bullet
// it clones is a visible projectile that bursts on its own. The launcher fires one missile, then
// reloads in frame time.
//
// Heat model, each physics step: fire-rate countdown; a shot while held; the cool-down counts
// only while overheated; heat falls only while released, else reaching the limit overheats (and
// re-arms the cool-down every step it stays held); an expired cool-down drops the heat to 0.
#pragma once

#include <vector>

#include "core/maths.h"
#include "core/object_template.h"
#include "run/mounted_weapon.h"

class AudioPlayer;
namespace Brixvale {
class BRXPlayer;
}
class ParticleEmitter;
class SceneObject;
struct AudioClip;

class CarMountedGun : public MountedWeapon {
 public:
  static CarMountedGun* Of(const Brixvale::BRXPlayer* player);  // the vehicle's gun, when it has one

  Ref<SceneObject> baseTransform;
  Ref<SceneObject> gunTransform;
  Ref<SceneObject> target;
  float turretRotationSpeed = 30;
  Quat baseStartRotation{1, 0, 0, 0};
  float firerate = 0.2f;
  float currentFirerate = 0;
  const ObjectTemplate* bulletTemplate = nullptr;
  Ref<SceneObject> fireport;
  Ref<ParticleEmitter> shellEject;
  std::vector<Ref<ParticleEmitter>> muzzleFlash;
  int maxAmmo = 50;
  int currentAmmo = 50;
  float maxHeatLimit = 2;
  float currentHeatValue = 0;
  float heatValueMultiplier = 5;
  bool reachedMaxHeat = false;
  float coolDownTimer = 0;
  float maxCoolDownTimer = 3;
  const ObjectTemplate* missileTemplate = nullptr;
  bool launcherEquipped = false;
  bool launcherFired = false;
  std::vector<Ref<ParticleEmitter>> missileLauncherParticles;
  Vec3 offSetDirection{0};
  float timeBetweenMissiles = 20;
  float currentGrenadeTimer = 0;
  Ref<SceneObject> missileFirePort;
  Ref<AudioPlayer> source;
  const AudioClip* equipSound = nullptr;  // the launcher swinging up
  Vec3 missileDirection{0};
  float missleTargetDistance = 20;
  bool isShooting = false;

  void OnStart() override;
  void OnFrame() override;
  void OnPhysicsStep() override;

  void SetGunProperties(float fireRate, const ObjectTemplate* bullet, SceneObject* muzzle,
                        const std::vector<Ref<ParticleEmitter>>& flashes, int magazine, float coolDown,
                        const AudioClip* shotClip);
  void SetTarget(SceneObject* newTarget);
  void Aim(SceneObject& at);
  void StartShooting() override;
  void StopShooting() override { isShooting = false; }
  void FireWeapon();
  void FireLauncher() override;
  void PullTrigger();
  void EqUnEqLauncher() override;
  void AddAmmo(int amount) override;
  int GetCurrentAmmo() const override { return currentAmmo; }
  float ReturnHeatValue() const override { return coolDownTimer / maxCoolDownTimer; }
  bool Overheated() const override { return reachedMaxHeat; }

 private:
  void Shoot(float elapsed);  // FireWeapon with the time a shot adds heat for
};
