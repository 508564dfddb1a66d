/*
 * Runs the weapon garage around one index, id, which picks the model, price, ownership key, name
 * and specs panel. OnCreate fills the lists; OnStart hooks up the buttons, shows the stored weapon
 * and, in the run scene, hands it to the run controller. Paging goes through SwitchWeapons, which
 * sets currentWeapon; selecting stores that choice, and OnFrame refreshes the labels.
 */
#include "menu/weapon_selection.h"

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

namespace {
void Show(const Ref<SceneObject>& o, bool shown) {
  if (SceneObject* s = o.Get()) s->SetActive(shown);
}
}  // namespace

bool WeaponSelection::Owned(int index) const {
  if (index < 0 || index >= static_cast<int>(Weapon_Playerprefs.size())) return false;
  return GetEngine().Prefs().GetInt(Weapon_Playerprefs[static_cast<std::size_t>(index)]) == 1;
}

void WeaponSelection::OnCreate() {
  // Filled row by row from one table, so an index means the same weapon in all three lists.
  weapon_costs.clear();
  Weapon_Playerprefs.clear();
  Weapon_names.clear();
  for (const Loadout::Item& row : Loadout::Weapons()) {
    weapon_costs.push_back(row.price);
    Weapon_Playerprefs.emplace_back(row.key);
    Weapon_names.emplace_back(row.name);
  }
}

void WeaponSelection::OnStart() {
  if (UiButton* b = next.Get()) b->onClick.Add(*this, &WeaponSelection::NextWeapon);
  if (UiButton* b = prev.Get()) b->onClick.Add(*this, &WeaponSelection::PrevVehicle);
  const SavedPrefs& prefs = GetEngine().Prefs();
  id = Loadout::Weapon(prefs);
  if (id != prefs.GetInt(SavedKeys::SelectedWeapon, 0))
    Log::Error("stored weapon ", prefs.GetInt(SavedKeys::SelectedWeapon, 0), " is not in the garage; weapon 0 is used");
  Log::Info("Weapon loaded", id);
  // Comes before the hand-over below because it sets currentWeapon.
  SwitchWeapons(id);
  if (!inMenu)
    if (auto* run = Brixvale::BRXGameController::instance.Get()) run->ShowsWeapon(currentWeapon.Get(), id);
}

// Moves by value and wraps at both ends: with 5 weapons, 4 + 1 gives 0 and 0 - 1 gives 4.
void WeaponSelection::ChangeID(int value) {
  const int count = static_cast<int>(weapons.size());
  id += value;
  if (id < 0)
    id = count - 1;
  else if (id > count - 1)
    id = 0;
  SwitchWeapons(id);
}

void WeaponSelection::SwitchWeapons(int _id) {
  // Hiding all models first means that none shows in the run scene until WeaponSelected is 1.
  for (const auto& w : weapons) Show(w, false);
  if (inMenu) {
    // An index outside the list leaves currentWeapon as it was, with no model shown.
    if (_id >= 0 && _id < static_cast<int>(weapons.size())) {
      Show(weapons[static_cast<std::size_t>(_id)], true);
      currentWeapon = weapons[static_cast<std::size_t>(_id)];
    }
    id = _id;
  } else if (GetEngine().Prefs().GetInt(SavedKeys::WeaponSelected) == 1) {
    // The run scene matches on id, which OnStart sets before calling.
    for (int i = 0; i < static_cast<int>(weapons.size()); ++i) {
      const bool chosen = i == id;
      if (chosen) currentWeapon = weapons[static_cast<std::size_t>(i)];
      Show(weapons[static_cast<std::size_t>(i)], chosen);
    }
  }
  CheckForSelectedWeapon();
}

void WeaponSelection::CheckForSelectedWeapon() {
  // An unset currentWeapon never shows the badge, even when selectedWeapon is unset too.
  if (SceneObject* badge = selectedPanel.Get()) badge->SetActive(currentWeapon && currentWeapon == selectedWeapon);
  if (inMenu) Show(store_Buy_Bt, !Owned(id));
}

void WeaponSelection::SelectWeaponFromArray() {
  selectedWeapon = currentWeapon;
  SavedPrefs& prefs = GetEngine().Prefs();
  prefs.SetInt(SavedKeys::SelectedWeapon, id);
  Log::Info("Weapon saved ", prefs.GetInt(SavedKeys::SelectedWeapon));
  // Without this flag SwitchWeapons shows no weapon in the run scene, whatever id is stored.
  prefs.SetInt(SavedKeys::WeaponSelected, 1);
  Show(selectedPanel, true);
}

void WeaponSelection::Buy_Weapon() {
  GameManager* gm = gameManager.Get();
  if (!gm || id < 0 || id >= static_cast<int>(weapon_costs.size())) return;
  if (!gm->Purchase(weapon_costs[static_cast<std::size_t>(id)], Weapon_Playerprefs[static_cast<std::size_t>(id)])) return;
  // Reads the ownership key again, so the button follows what is stored.
  Show(store_Buy_Bt, !Owned(id));
  OnBuyCall.Invoke();
}

void WeaponSelection::OnFrame() {
  // Also covers Weapon_names below, which has as many entries as weapon_costs.
  if (id < 0 || id >= static_cast<int>(weapon_costs.size())) return;
  if (UiText* price = cost_display.Get()) {
    if (Owned(id))
      price->SetText("Owned");
    else
      price->SetNumber(weapon_costs[static_cast<std::size_t>(id)]);
    if (UiText* name = name_display.Get()) name->SetText(Weapon_names[static_cast<std::size_t>(id)]);
  }
  Show(store_Buy_Bt, !Owned(id));
  // Leaves only the panel at id showing; a weapon beyond the list's end has none.
  for (int i = 0; i < static_cast<int>(weapons_specs.size()); ++i) Show(weapons_specs[static_cast<std::size_t>(i)], i == id);
}
