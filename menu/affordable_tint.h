// AffordableTint — a price label in gold while the coins reach it or the item is owned, and in red
// while an item for sale is too dear, so a BUY that would do nothing says why; and, not by colour
// alone, a note in words beside it while the shown item is for sale and too dear. It serves the
// garages (the item they show) and single items such as the street picker's district.
#pragma once

#include <string>

#include "core/behaviour.h"
#include "core/maths.h"

class SceneObject;
class UiText;
class VehicleSelection;
class WeaponSelection;

class AffordableTint : public Behaviour {
 public:
  Ref<UiText> price;
  Ref<VehicleSelection> vehicles;  // one of the two garages…
  Ref<WeaponSelection> weapons;
  int itemPrice = 0;               // …or one item: its price and its ownership key
  std::string itemOwnedKey;
  Vec4 affordable{0.85f, 0.65f, 0.15f, 1};
  Vec4 tooDear{0.9f, 0.3f, 0.25f, 1};
  Ref<SceneObject> buy;           // the BUY control: shown while the item is for sale
  Ref<SceneObject> shortOfCoins;  // "NOT ENOUGH COINS"
  void OnLateFrame() override;

 private:
  bool TooDear() const;
};
