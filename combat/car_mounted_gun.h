// CarMountedGun — the roof gun and missile launcher of a vehicle: ammunition, heat and cool-down.
//
// This part holds the gun's state and the operations the run reaches through the vehicle (shoot
// control, ammunition, presets, the cool-down fraction); aiming, firing and the launcher's shots
// run in its frame and physics steps.
#pragma once

#include <vector>

#include "core/behaviour.h"
#include "core/maths.h"
#include "core/object_template.h"

class AudioPlayer;
class ParticleEmitter;
class SceneObject;
struct AudioClip;

class CarMountedGun : public Behaviour {
 public:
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
  Vec3 missileDirection{0};
  float missleTargetDistance = 20;
  bool isShooting = false;

  void SetGunProperties(float fireRate, const ObjectTemplate* bullet, SceneObject* muzzle,
                        const std::vector<Ref<ParticleEmitter>>& flashes, int magazine, float coolDown,
                        const AudioClip* shotClip);
  void SetTarget(SceneObject* newTarget) { target = newTarget; }
  void StartShooting();
  void StopShooting() { isShooting = false; }
  void EqUnEqLauncher();
  void FireLauncher();
  void AddAmmo(int amount);
  int GetCurrentAmmo() const { return currentAmmo; }
  float ReturnHeatValue() const { return coolDownTimer / maxCoolDownTimer; }
};
