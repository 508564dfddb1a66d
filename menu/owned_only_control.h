// OwnedOnlyControl — offers a garage control (the select button) only while the shown vehicle or
// weapon is owned, so nobody drives what they have not bought.
#pragma once

#include "core/behaviour.h"

class SceneObject;
class VehicleSelection;
class WeaponSelection;

class OwnedOnlyControl : public Behaviour {
 public:
  Ref<SceneObject> control;
  Ref<VehicleSelection> vehicles;  // one of the two garages
  Ref<WeaponSelection> weapons;
  void OnLateFrame() override;
};
