/*
 * Shows or hides one control each late frame by asking the saved prefs whether the garage's
 * current item or the street is owned.
 */
#include "menu/owned_only_control.h"

#include "core/engine.h"
#include "core/saved_prefs.h"
#include "core/scene_object.h"
#include "menu/vehicle_selection.h"
#include "menu/weapon_selection.h"
#include "progress/loadout.h"

namespace {
bool OwnedAt(const SavedPrefs& prefs, const std::vector<std::string>& keys, int index) {
  return index >= 0 && index < static_cast<int>(keys.size()) && prefs.GetInt(keys[static_cast<std::size_t>(index)]) == 1;
}
}  // namespace

void OwnedOnlyControl::OnLateFrame() {
  SceneObject* c = control.Get();
  if (!c) return;
  const SavedPrefs& prefs = GetEngine().Prefs();
  // Each source set below overrides the one before, so a street of 0 or more wins; with none set
  // the control is hidden.
  bool owned = false;
  if (const VehicleSelection* v = vehicles.Get()) owned = OwnedAt(prefs, v->Vehicle_Playerprefs, v->id);
  if (const WeaponSelection* w = weapons.Get()) owned = OwnedAt(prefs, w->Weapon_Playerprefs, w->id);
  if (street >= 0) owned = Loadout::Owned(prefs, street);
  if (c->ActiveSelf() != owned) c->SetActive(owned);
}
