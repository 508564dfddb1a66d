/*
 * Deactivates its owner at start when Loadout finds the vehicle unarmed; nothing here reactivates
 * it.
 */
#include "run/armed_only.h"

#include "core/engine.h"
#include "core/saved_prefs.h"
#include "core/scene_object.h"
#include "progress/loadout.h"

namespace Brixvale {

void ArmedOnly::OnStart() {
  if (!Loadout::Armed(GetEngine().Prefs())) Owner().SetActive(false);
}

}  // namespace Brixvale
