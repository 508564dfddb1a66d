// MountedWeapon — the roof gun and missile launcher a vehicle carries, as the run controller and the
// HUD see them. The gun itself (CarMountedGun) lives with the combat behaviours above the run, so
// the run asks through this.
#pragma once

#include "core/behaviour.h"

class MountedWeapon : public Behaviour {
 public:
  virtual void StartShooting() = 0;
  virtual void StopShooting() = 0;
  virtual void FireLauncher() = 0;
  virtual void EqUnEqLauncher() = 0;
  virtual void AddAmmo(int amount) = 0;
  virtual int GetCurrentAmmo() const = 0;
  virtual float ReturnHeatValue() const = 0;  // the cool-down left, 0 … 1
  virtual bool Overheated() const = 0;
};
