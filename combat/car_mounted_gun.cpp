/*
 * Aims, fires, heats and reloads the vehicle's weapons. Frames turn the gun and run down the
 * missile reload, while physics steps run the fire-rate and heat timers and fire as long as
 * isShooting is set. Held and single shots both end in Shoot, which tests ammunition, fire rate
 * and heat before it spends a round. SetTarget supplies the target that Aim turns toward and Shoot
 * hits.
 */
#include "combat/car_mounted_gun.h"

#include <algorithm>

#include "combat/bullet_projectile.h"
#include "combat/hit_flash.h"
#include "combat/ui_manager.h"
#include "core/audio_player.h"
#include "core/engine.h"
#include "core/event_counters.h"
#include "core/particle_emitter.h"
#include "core/scene_object.h"
#include "run/brx_player.h"
#include "run/brx_touchable.h"

// Fills the magazine but leaves heat, the fire-rate wait and a running cool-down as they are. The
// bullet template is kept as a plain pointer, not owned, so it must outlive its use here.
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

void CarMountedGun::SetTarget(SceneObject* newTarget) { target = newTarget; }

// Gives null for no player, no gun or another kind of weapon, so callers need only one test.
CarMountedGun* CarMountedGun::Of(const Brixvale::BRXPlayer* player) {
  MountedWeapon* gun = player ? player->GetGunScript() : nullptr;
  return gun ? gun->As<CarMountedGun>() : nullptr;
}

void CarMountedGun::OnStart() {
  EventCounters& counters = GetEngine().Counters();
  for (const char* name : {"shots", "overheats", "missiles", "bursts"}) counters.Declare(name);
  for (const char* cause : {"gun", "burst"}) counters.Declare("kills", cause);
  if (SceneObject* base = baseTransform.Get()) baseStartRotation = base->Rotation();
  // Holds until the first frame without a target sets 15.
  missleTargetDistance = 7;
}

void CarMountedGun::OnFrame() {
  const float dt = Time().deltaTime;
  // Passes the share of the reload still to run: 5 s left of 20 gives 0.25.
  if (UImanager* ui = UImanager::uiInstance.Get()) ui->SetlauncherEquipButtonTimer(currentGrenadeTimer / timeBetweenMissiles);
  if (SceneObject* t = target.Get()) {
    Aim(*t);
  } else {
    target.Reset();
    if (SceneObject* base = baseTransform.Get())
      base->SetRotation(Maths::Slerp(base->Rotation(), baseStartRotation, 2 * turretRotationSpeed * dt));
    if (SceneObject* port = missileFirePort.Get()) missileDirection = port->Forward() + offSetDirection;
    missleTargetDistance = 15;
  }
  if (currentGrenadeTimer > 0 && launcherFired) currentGrenadeTimer -= dt;
}

void CarMountedGun::Aim(SceneObject& at) {
  SceneObject* gun = gunTransform.Get();
  SceneObject* base = baseTransform.Get();
  if (!gun || !base) return;
  const Vec3 from = gun->Position(), to = at.Position();
  const Vec3 d{to.x - from.x, 0, to.z - from.z};  // turns about the vertical only
  // With the default speed of 30 and a frame of 1/60 s the factor is 0.5, half way from the base's
  // rotation to the target.
  gun->SetRotation(Maths::Slerp(base->Rotation(), Maths::LookRotation(d), turretRotationSpeed * Time().deltaTime));
}

void CarMountedGun::OnPhysicsStep() {
  const float step = Time().deltaTime;  // the physics step length here
  if (currentFirerate > 0) currentFirerate -= step;
  // Comes after the fire-rate countdown, so a shot can go off in the step that ends the wait, and
  // before the heat test, so the shot that reaches the limit overheats the gun in the same step.
  if (isShooting) Shoot(step);
  if (coolDownTimer > 0 && reachedMaxHeat) coolDownTimer -= step;
  // While released this branch wins even at the limit, so heat from a shot made without the held
  // trigger falls instead of overheating the gun.
  if (currentHeatValue > 0 && !isShooting) {
    currentHeatValue -= step;
  } else if (currentHeatValue >= maxHeatLimit) {
    if (!reachedMaxHeat) GetEngine().Counters().Add("overheats");
    reachedMaxHeat = true;
    coolDownTimer = maxCoolDownTimer;
  }
  if (reachedMaxHeat && coolDownTimer <= 0) {
    // Flag and heat are cleared together because Shoot refuses on either one.
    reachedMaxHeat = false;
    currentHeatValue = 0;
  }
}

void CarMountedGun::StartShooting() {
  // A press during the lock is dropped, not remembered: firing needs another call after the
  // cool-down.
  if (!reachedMaxHeat) isShooting = true;
}

void CarMountedGun::FireWeapon() { Shoot(Time().deltaTime); }

// The elapsed time only sets the heat of this shot. With a step of 0.02 s and a multiplier of 5 it
// adds 0.1, so about 20 shots reach a limit of 2.
void CarMountedGun::Shoot(float elapsed) {
  // Tested first, so an empty gun prompts even while it is hot or waiting for its next shot.
  if (currentAmmo <= 0) {
    if (UImanager* ui = UImanager::uiInstance.Get()) ui->NoAmmoPrompt();
    return;
  }
  if (currentFirerate > 0 || currentHeatValue >= maxHeatLimit || reachedMaxHeat) return;
  Engine& engine = GetEngine();
  if (SceneObject* port = fireport.Get(); port && bulletTemplate) {
    SceneObject& bullet = engine.Clone(*bulletTemplate, port->Position(), port->Rotation());
    if (auto* p = bullet.Get<BulletProjectile>()) p->SetDirection(port->Forward() + offSetDirection, missleTargetDistance);
    engine.Destroy(bullet, 2);
  }
  for (const auto& fx : muzzleFlash)
    if (ParticleEmitter* e = fx.Get()) e->Play();
  if (SceneObject* t = target.Get()) {
    if (auto* touchable = t->Get<Brixvale::BRXTouchable>()) {
      if (HitFlash* flash = Get<HitFlash>()) flash->Flash(*t);  // before a kill, so its thrown body flashes too
      if (t->CompareTag("BossZombie")) {
        touchable->ReduceHealth();
      } else {
        touchable->Kill();
        t->SetActive(false);
      }
      // A boss counts only when the hit has left it inactive; other targets were switched off just
      // above.
      if (!t->ActiveInHierarchy()) engine.Counters().Add("kills", "gun");
    }
  }
  if (ParticleEmitter* shell = shellEject.Get()) shell->Play();
  if (AudioPlayer* s = source.Get()) s->Play();
  // The wait, the round and the heat are spent even with no target or no muzzle set.
  currentFirerate = firerate;
  currentAmmo -= 1;
  currentHeatValue += elapsed * heatValueMultiplier;
  engine.Counters().Add("shots");
}

// Tests neither the reload nor whether the launcher is equipped; that is up to the caller.
void CarMountedGun::FireLauncher() {
  currentGrenadeTimer = timeBetweenMissiles;  // the reload starts even without a missile
  Engine& engine = GetEngine();
  if (SceneObject* port = fireport.Get(); port && missileTemplate) {
    SceneObject& missile = engine.Clone(*missileTemplate, port->Position(), port->Rotation());
    if (auto* p = missile.Get<BulletProjectile>()) p->SetDirection(missileDirection, missleTargetDistance);
    engine.Destroy(missile, 3);
  }
  for (const auto& fx : missileLauncherParticles)
    if (ParticleEmitter* e = fx.Get()) e->Play();
  // OnFrame counts the reload down only once this is set.
  launcherFired = true;
  if (SceneObject* launcher = missileFirePort.Get())
    if (AudioPlayer* a = launcher->Get<AudioPlayer>()) a->Play();
  engine.Counters().Add("missiles");
}

void CarMountedGun::PullTrigger() {
  if (launcherEquipped)
    FireLauncher();
  else
    Shoot(Time().frameDeltaTime);  // outside the physics step a shot heats by the frame time
}

void CarMountedGun::EqUnEqLauncher() {
  launcherEquipped = !launcherEquipped;
  if (AudioPlayer* s = source.Get(); s && launcherEquipped && equipSound) s->PlayOneShot(*equipSound);
  if (UImanager* ui = UImanager::uiInstance.Get()) ui->EnableAndDisabeLauncehPanel(launcherEquipped);
}

void CarMountedGun::AddAmmo(int amount) {
  // Adds in long long so that a large amount cannot overflow int before the cap: 45 plus 10 with a
  // maximum of 50 gives 50.
  if (currentAmmo < maxAmmo)
    currentAmmo = static_cast<int>(std::min<long long>(static_cast<long long>(currentAmmo) + amount, maxAmmo));
  else if (currentAmmo > maxAmmo)
    currentAmmo = maxAmmo;
}
