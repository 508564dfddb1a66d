// VehicleSelection — the vehicle garage. In the menu it pages through the vehicles, buys and
// selects them; in the run scene (inMenu false) it shows the stored vehicle and hands its
// BRXPlayer to the run controller.
#pragma once

#include <string>
#include <vector>

#include "core/behaviour.h"
#include "core/event_hook.h"

class GameManager;
class SceneObject;
class UiButton;
class UiText;
namespace Brixvale {
class BRXPlayer;
}

class VehicleSelection : public Behaviour {
 public:
  Ref<GameManager> gameManager;
  Ref<SceneObject> vechicleSelection_panel;
  std::vector<Ref<SceneObject>> vehicles;
  std::vector<Ref<SceneObject>> vehicles_specs;
  Ref<SceneObject> currentVehicle;
  Ref<Brixvale::BRXPlayer> playerScript;
  Ref<SceneObject> selectedVehicle;
  int id = 0;
  Ref<UiButton> next;
  Ref<UiButton> prev;
  Ref<SceneObject> selectedPanel;
  Ref<SceneObject> Store_Buy_BT;
  Ref<UiText> cost_display;
  Ref<UiText> Name_display;
  std::vector<int> Vehicle_costs;
  std::vector<std::string> Vehicle_Playerprefs;
  std::vector<std::string> Vehicle_names;
  bool inMenu = false;
  EventHook OnBuyAudio;

  void OnCreate() override;
  void OnStart() override;
  void OnFrame() override;
  void NextVehicle() { ChangeID(1); }
  void PrevVehicle() { ChangeID(-1); }
  void ChangeID(int value);
  void SwitchVehicles(int _id);
  void CheckForSelectedVehicle();
  void SelectVehicleFromArray();
  void Buy_Vehicle();
  Brixvale::BRXPlayer* GetSelectedPlayer() const { return playerScript.Get(); }
  bool Owned(int index) const;  // its ownership key holds 1
  BRX_NAMED_OPS(BRX_OP(VehicleSelection, NextVehicle), BRX_OP(VehicleSelection, PrevVehicle),
                BRX_OP(VehicleSelection, ChangeID), BRX_OP(VehicleSelection, SwitchVehicles),
                BRX_OP(VehicleSelection, SelectVehicleFromArray), BRX_OP(VehicleSelection, Buy_Vehicle))

 private:
  void ShowPrice(int index);
};
