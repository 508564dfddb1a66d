/*
 * Tests the saved vehicle and weapon choice once at start and switches the owner off on failure;
 * nothing here switches it on.
 */
#include "run/armed_only.h"

#include "core/engine.h"
#include "core/saved_prefs.h"
#include "core/scene_object.h"
#include "menu/vehicle_selection.h"

namespace Brixvale {

bool ArmedOnly::Armed(const SavedPrefs& prefs) {
  return VehicleSelection::StoredSelection(prefs) != 0 && prefs.GetInt("WeaponSelected", 0) == 1;
}

void ArmedOnly::OnStart() {
  if (!Armed(GetEngine().Prefs())) Owner().SetActive(false);
}

}  // namespace Brixvale
