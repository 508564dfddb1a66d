// WeaponShowcase — the weapon garage's stage: the weapon models sit on the roof of the vehicle the
// player drives, or on a plain stand when that is the van, which carries no gun.
#pragma once

#include <vector>

#include "core/behaviour.h"
#include "core/maths.h"

class SceneObject;

class WeaponShowcase : public Behaviour {
 public:
  std::vector<Ref<SceneObject>> vehicleLooks;  // one per vehicle, garage order
  std::vector<Vec3> roofMounts;                // where each vehicle's gun sits
  Ref<SceneObject> mount;                      // holds the weapon models
  Ref<SceneObject> stand;
  Vec3 standMount{0, 1.1f, 0};
  Ref<SceneObject> noGunHint;                  // shown while the van is the one chosen
  void OnEnable() override;
};
