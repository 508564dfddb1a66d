#include "combat/car_mounted_gun.h"

#include <algorithm>

#include "core/audio_player.h"
#include "core/engine.h"
#include "core/particle_emitter.h"
#include "core/scene_object.h"

void CarMountedGun::SetGunProperties(float fireRate, const ObjectTemplate* bullet, SceneObject* muzzle,
                                     const std::vector<Ref<ParticleEmitter>>& flashes, int magazine, float coolDown,
                                     const AudioClip* shotClip) {
  firerate = fireRate;
  fireport = muzzle;
  bulletTemplate = bullet;
  muzzleFlash = flashes;
  maxCoolDownTimer = coolDown;
  maxAmmo = magazine;
  currentAmmo = maxAmmo;
  if (AudioPlayer* s = source.Get()) s->clip = shotClip;
}

void CarMountedGun::StartShooting() {
  if (!reachedMaxHeat) isShooting = true;
}

void CarMountedGun::EqUnEqLauncher() { launcherEquipped = !launcherEquipped; }

void CarMountedGun::AddAmmo(int amount) {
  if (currentAmmo < maxAmmo)
    currentAmmo = static_cast<int>(std::min<long long>(static_cast<long long>(currentAmmo) + amount, maxAmmo));
  else if (currentAmmo > maxAmmo)
    currentAmmo = maxAmmo;
}

void CarMountedGun::FireLauncher() {
  currentGrenadeTimer = timeBetweenMissiles;  // the reload starts even without a missile
  if (SceneObject* port = fireport.Get(); port && missileTemplate) {
    SceneObject& missile = GetEngine().Clone(*missileTemplate, port->Position(), port->Rotation());
    GetEngine().Destroy(missile, 3);
  }
  for (const auto& fx : missileLauncherParticles)
    if (ParticleEmitter* e = fx.Get()) e->Play();
  launcherFired = true;
  if (SceneObject* launcher = missileFirePort.Get())
    if (AudioPlayer* a = launcher->Get<AudioPlayer>()) a->Play();
}
