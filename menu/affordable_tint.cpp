/*
 * Each late frame, works out whether the shown item costs more than the saved coins, then colours
 * the price label and switches the note to match.
 */
#include "menu/affordable_tint.h"

#include "core/engine.h"
#include "core/saved_prefs.h"
#include "core/scene_object.h"
#include "core/ui_text.h"
#include "menu/vehicle_selection.h"
#include "menu/weapon_selection.h"
#include "progress/saved_keys.h"

namespace {
// An index outside the list, such as -1, costs 0.
int PriceAt(const std::vector<int>& prices, int index) {
  return index >= 0 && index < static_cast<int>(prices.size()) ? prices[static_cast<std::size_t>(index)] : 0;
}
}  // namespace

// What is owned is never too dear, whatever its price and the balance.
bool AffordableTint::TooDear() const {
  const SavedPrefs& prefs = GetEngine().Prefs();
  int cost = itemPrice;
  bool owned = !itemOwnedKey.empty() && prefs.GetInt(itemOwnedKey) == 1;
  if (const VehicleSelection* v = vehicles.Get()) {
    cost = PriceAt(v->Vehicle_costs, v->id);
    owned = v->Owned(v->id);
  }
  // Looked at last, so a weapon garage wins over a vehicle garage and the single item.
  if (const WeaponSelection* w = weapons.Get()) {
    cost = PriceAt(w->weapon_costs, w->id);
    owned = w->Owned(w->id);
  }
  // A balance equal to the cost is enough: 500 coins for a price of 500 is affordable.
  return !owned && prefs.GetInt(SavedKeys::SavedCoins) < cost;
}

void AffordableTint::OnLateFrame() {
  UiText* label = price.Get();
  if (!label) return;
  const bool dear = TooDear();
  label->color = dear ? tooDear : affordable;
  const SceneObject* forSale = buy.Get();
  if (SceneObject* note = shortOfCoins.Get()) {
    const bool shown = dear && forSale && forSale->ActiveInHierarchy();
    if (note->ActiveSelf() != shown) note->SetActive(shown);
  }
}
