// WeaponSelection — the weapon garage. In the menu it pages through the weapons, buys and selects
// them; in the run scene (inMenu false) it shows only the chosen weapon's model on the vehicle, once
// a weapon has been chosen.
#pragma once

#include <string>
#include <vector>

#include "core/behaviour.h"
#include "core/event_hook.h"

class GameManager;
class SceneObject;
class UiButton;
class UiText;

class WeaponSelection : public Behaviour {
 public:
  Ref<GameManager> gameManager;
  std::vector<Ref<SceneObject>> weapons;
  std::vector<Ref<SceneObject>> weapons_specs;
  Ref<SceneObject> currentWeapon;
  Ref<SceneObject> selectedWeapon;
  int id = 0;
  Ref<UiButton> next;
  Ref<UiButton> prev;
  Ref<SceneObject> selectedPanel;
  bool inMenu = false;
  EventHook OnBuyCall;
  Ref<SceneObject> store_Buy_Bt;
  Ref<UiText> cost_display;
  Ref<UiText> name_display;
  std::vector<int> weapon_costs;
  std::vector<std::string> Weapon_Playerprefs;
  std::vector<std::string> Weapon_names;

  void OnCreate() override;
  void OnStart() override;
  void OnFrame() override;
  void NextWeapon() { ChangeID(1); }
  void PrevVehicle() { ChangeID(-1); }  // the previous weapon
  void ChangeID(int value);
  void SwitchWeapons(int _id);
  void CheckForSelectedWeapon();
  void SelectWeaponFromArray();
  void Buy_Weapon();
  bool Owned(int index) const;  // its ownership key holds 1
  BRX_NAMED_OPS(BRX_OP(WeaponSelection, NextWeapon), BRX_OP(WeaponSelection, PrevVehicle),
                BRX_OP(WeaponSelection, ChangeID), BRX_OP(WeaponSelection, SwitchWeapons),
                BRX_OP(WeaponSelection, SelectWeaponFromArray), BRX_OP(WeaponSelection, Buy_Weapon))
};
