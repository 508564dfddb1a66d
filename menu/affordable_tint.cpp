#include "menu/affordable_tint.h"

#include "core/engine.h"
#include "core/saved_prefs.h"
#include "core/scene_object.h"
#include "core/ui_text.h"
#include "menu/vehicle_selection.h"
#include "menu/weapon_selection.h"
#include "progress/saved_keys.h"

namespace {
int PriceAt(const std::vector<int>& prices, int index) {
  return index >= 0 && index < static_cast<int>(prices.size()) ? prices[static_cast<std::size_t>(index)] : 0;
}
}  // namespace

void AffordableTint::OnLateFrame() {
  UiText* label = price.Get();
  if (!label) return;
  int cost = 0;
  if (const VehicleSelection* v = vehicles.Get()) cost = PriceAt(v->Vehicle_costs, v->id);
  if (const WeaponSelection* w = weapons.Get()) cost = PriceAt(w->weapon_costs, w->id);
  const bool dear = GetEngine().Prefs().GetInt(SavedKeys::SavedCoins) < cost;
  label->color = dear ? tooDear : affordable;
  const SceneObject* forSale = buy.Get();
  if (SceneObject* note = shortOfCoins.Get()) {
    const bool shown = dear && forSale && forSale->ActiveInHierarchy();
    if (note->ActiveSelf() != shown) note->SetActive(shown);
  }
}
