// Climbable — a zombie that may climb onto the vehicle: decided each time it is enabled, and
// pulled onto its climb point once it has climbed. Kinds may start climbing later than the run's
// climbers distance, so that the climbers come in one kind at a time.
#pragma once

#include "core/behaviour.h"
#include "run/riding_zombie.h"

class SceneObject;

class Climbable : public Behaviour, public RidingZombie {
 public:
  bool canClimbCars = false;  // climbs on contact; code only ever sets it
  float climbsAfter = 0;      // units past the run's climbers distance before this kind climbs
  bool climbed = false;
  Ref<SceneObject> targetPosition;

  void OnEnable() override;
  void OnFrame() override;
  void ClimbCars(SceneObject& point);
  bool CanHitByCar() const override { return !climbed; }
  void KillZombie();
};
