/*
 * Arranges the weapon garage's stage for the stored vehicle each time it is enabled.
 */
#include "menu/weapon_showcase.h"

#include "core/engine.h"
#include "core/scene_object.h"
#include "progress/loadout.h"

void WeaponShowcase::OnEnable() {
  const int vehicle = Loadout::Vehicle(GetEngine().Prefs());
  for (std::size_t i = 0; i < vehicleLooks.size(); ++i)
    if (SceneObject* look = vehicleLooks[i].Get()) look->SetActive(static_cast<int>(i) == vehicle && vehicle != 0);
  // Vehicle 0 gets the stand, and so does one without a roof mount: with 3 mounts, vehicle 2 uses
  // its roof, vehicle 3 the stand.
  const bool onRoof = vehicle != 0 && vehicle < static_cast<int>(roofMounts.size());
  if (SceneObject* s = stand.Get()) s->SetActive(!onRoof);
  if (SceneObject* h = noGunHint.Get()) h->SetActive(!onRoof);
  if (SceneObject* m = mount.Get()) m->SetLocalPosition(onRoof ? roofMounts[static_cast<std::size_t>(vehicle)] : standMount);
}
