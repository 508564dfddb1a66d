// BRXPlayer — a drivable vehicle's tuning, its gun and climber handler, and the body's steering
// lean. The run controller moves it; it only eases its "turnfront" animation value.
#pragma once

#include "core/behaviour.h"
#include "core/object_template.h"
#include "run/climber_shock.h"
#include "run/mounted_weapon.h"

class AnimatorRef;

namespace Brixvale {

class BRXPlayer : public Behaviour {
 public:
  float health = 100;
  float healthMax = 0;        // set by the controller at its first frame
  float fuel = 100;
  float fuelMax = 0;          // set by the controller at its first frame
  float speed = 10;           // world units per second
  float turnSpeed = 100;      // yaw easing rate
  float turnRange = 30;       // steering angle, degrees
  const ObjectTemplate* deathEffect = nullptr;
  Ref<AnimatorRef> childCarAnimator;
  Ref<MountedWeapon> mountedWeapon;  // the roof gun (CarMountedGun); none on the van
  bool gamePaused = false;    // copies of the controller's flags, refreshed each frame
  bool gameOver = false;
  Ref<ClimberShock> zombieClimbingScript;  // the climbing-zombie handler (ZombieClimbings)
  float lerpValue = 0;
  bool isHolding = false;
  float xaxis = 0;

  void OnFrame() override;
  void Die();
  void SetChildAnimValue(float value, bool holding);
  void SetChildAnimZero();
  void StartShooting();
  void StopShooting();
  MountedWeapon* GetGunScript() const { return mountedWeapon.Get(); }
  ClimberShock* GetClimbingScript() const { return zombieClimbingScript.Get(); }

 private:
  void SetTurnfront();
};

}  // namespace Brixvale
