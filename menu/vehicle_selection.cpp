/*
 * Runs the vehicle garage around one index, id, which picks the model, price, ownership key and
 * name. OnCreate fills the lists and shows the stored vehicle; paging changes id and goes through
 * SwitchVehicles, which sets currentVehicle and playerScript. Selecting stores id, buying goes
 * through the GameManager, and OnFrame keeps name, price and buy button current while the panel is
 * active.
 */
#include "menu/vehicle_selection.h"

#include "core/engine.h"
#include "core/log.h"
#include "core/saved_prefs.h"
#include "core/scene_object.h"
#include "core/ui_button.h"
#include "core/ui_text.h"
#include "menu/game_manager.h"
#include "progress/loadout.h"
#include "progress/saved_keys.h"
#include "run/brx_game_controller.h"
#include "run/brx_player.h"

namespace {
void Show(const Ref<SceneObject>& o, bool shown) {
  if (SceneObject* s = o.Get()) s->SetActive(shown);
}
}  // namespace

// An index outside the list counts as not owned.
bool VehicleSelection::Owned(int index) const {
  if (index < 0 || index >= static_cast<int>(Vehicle_Playerprefs.size())) return false;
  return GetEngine().Prefs().GetInt(Vehicle_Playerprefs[static_cast<std::size_t>(index)]) == 1;
}

void VehicleSelection::ShowPrice(int index) {
  UiText* label = cost_display.Get();
  if (!label || index < 0 || index >= static_cast<int>(Vehicle_costs.size())) return;
  if (Owned(index))
    label->SetText("Owned");
  else
    label->SetNumber(Vehicle_costs[static_cast<std::size_t>(index)]);
}

void VehicleSelection::OnCreate() {
  // The three lists are rebuilt from one table, so an index means the same vehicle in each;
  // contents set beforehand are dropped.
  Vehicle_costs.clear();
  Vehicle_Playerprefs.clear();
  Vehicle_names.clear();
  for (const Loadout::Item& row : Loadout::Vehicles()) {
    Vehicle_costs.push_back(row.price);
    Vehicle_Playerprefs.emplace_back(row.key);
    Vehicle_names.emplace_back(row.name);
  }
  SavedPrefs& prefs = GetEngine().Prefs();
  // Sets the keys of vehicles 0 and 5 to 1, the value Owned looks for, at every creation.
  prefs.SetInt(SavedKeys::Vehicle(0), 1);
  prefs.SetInt(SavedKeys::Vehicle(5), 1);
  id = Loadout::Vehicle(prefs);
  // An absent setting reads as 0 here, so starting with vehicle 0 and nothing stored logs no
  // error.
  if (id != prefs.GetInt(SavedKeys::SelectedVehicle, 0))
    Log::Error("stored vehicle ", prefs.GetInt(SavedKeys::SelectedVehicle, 0), " is not in the garage; vehicle 0 is used");
  Log::Info("Vehicle loaded", id);
  // Must run before the hand-over below, since it sets the playerScript that GetSelectedPlayer
  // returns.
  SwitchVehicles(id);
  // In the run scene the garage shares the controller's object and hands it the vehicle shown.
  if (auto* run = Get<Brixvale::BRXGameController>()) run->ShowsVehicle(GetSelectedPlayer(), id);
}

void VehicleSelection::OnStart() {
  if (UiButton* b = next.Get()) b->onClick.Add(*this, &VehicleSelection::NextVehicle);
  if (UiButton* b = prev.Get()) b->onClick.Add(*this, &VehicleSelection::PrevVehicle);
}

// Wraps at both ends by the number of models, not of prices: with 6 vehicles, 5 + 1 gives 0 and 0
// - 1 gives 5.
void VehicleSelection::ChangeID(int value) {
  const int count = static_cast<int>(vehicles.size());
  id += value;
  if (id < 0)
    id = count - 1;
  else if (id > count - 1)
    id = 0;
  SwitchVehicles(id);
}

// Expects id to equal _id already, as OnCreate and ChangeID arrange, because the loop matches on
// id.
void VehicleSelection::SwitchVehicles(int _id) {
  for (int i = 0; i < static_cast<int>(vehicles.size()); ++i) {
    const auto& vehicle = vehicles[static_cast<std::size_t>(i)];
    // The specs list may be shorter than the vehicles; those beyond its end have no panel.
    const Ref<SceneObject>* specsPanel = i < static_cast<int>(vehicles_specs.size()) ? &vehicles_specs[static_cast<std::size_t>(i)] : nullptr;
    if (i == id) {
      id = _id;
      currentVehicle = vehicle;
      SceneObject* v = vehicle.Get();
      playerScript = v ? v->Get<Brixvale::BRXPlayer>() : nullptr;
      Show(vehicle, true);
      if (inMenu) {
        if (!Vehicle_costs.empty()) ShowPrice(_id);
        if (specsPanel) Show(*specsPanel, true);
      }
    } else {
      Show(vehicle, false);
      if (inMenu && specsPanel) Show(*specsPanel, false);
    }
  }
  CheckForSelectedVehicle();
}

void VehicleSelection::CheckForSelectedVehicle() {
  // The first test keeps two unset references from counting as a match.
  if (SceneObject* badge = selectedPanel.Get()) badge->SetActive(currentVehicle && currentVehicle == selectedVehicle);
  if (inMenu) Show(Store_Buy_BT, !Owned(id));
}

void VehicleSelection::SelectVehicleFromArray() {
  selectedVehicle = currentVehicle;
  SavedPrefs& prefs = GetEngine().Prefs();
  prefs.SetInt(SavedKeys::SelectedVehicle, id);
  Log::Info("Vehicle saved ", prefs.GetInt(SavedKeys::SelectedVehicle));
  Show(selectedPanel, true);
}

// A refused purchase ends without the sound. Label and buy button are left to OnFrame, which reads
// ownership anew.
void VehicleSelection::Buy_Vehicle() {
  GameManager* gm = gameManager.Get();
  if (!gm || id < 0 || id >= static_cast<int>(Vehicle_costs.size())) return;
  if (!gm->Purchase(Vehicle_costs[static_cast<std::size_t>(id)], Vehicle_Playerprefs[static_cast<std::size_t>(id)])) return;
  OnBuyAudio.Invoke();
}

void VehicleSelection::OnFrame() {
  SceneObject* panel = vechicleSelection_panel.Get();
  if (!panel || !panel->ActiveSelf()) return;
  if (UiText* name = Name_display.Get(); name && id >= 0 && id < static_cast<int>(Vehicle_names.size()))
    name->SetText(Vehicle_names[static_cast<std::size_t>(id)]);
  ShowPrice(id);
  Show(Store_Buy_BT, !Owned(id));
}
