// Climbable — a zombie that may climb onto the vehicle: decided each time it is enabled, and
// pulled onto its climb point once it has climbed.
#pragma once

#include "core/behaviour.h"

class SceneObject;

class Climbable : public Behaviour {
 public:
  bool canClimbCars = false;  // climbs on contact; code only ever sets it
  bool climbed = false;
  Ref<SceneObject> targetPosition;

  void OnEnable() override;
  void OnFrame() override;
  void ClimbCars(SceneObject& point);
  bool CanHitByCar() const { return !climbed; }
  void KillZombie();
};
