// OwnedOnlyControl — offers a control only while what it chooses is owned: a garage's select
// button (the shown vehicle or weapon), a street's DRIVE HERE, so nobody drives what they have not
// bought and the keys never land on a control hidden under a lock.
#pragma once

#include "core/behaviour.h"

class SceneObject;
class VehicleSelection;
class WeaponSelection;

class OwnedOnlyControl : public Behaviour {
 public:
  Ref<SceneObject> control;
  Ref<VehicleSelection> vehicles;  // one of the two garages, or a street
  Ref<WeaponSelection> weapons;
  int street = -1;                 // Loadout::Street
  void OnLateFrame() override;
};
