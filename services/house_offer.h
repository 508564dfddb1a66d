// HouseOffer — one of the game's own things a house advert shows: a vehicle or weapon of the
// garage with its price, the daily reward, the spin. A garage item is offered only while the
// player can still buy it.
#pragma once

#include <string>
#include <vector>

class SavedPrefs;

struct HouseOffer {
  enum class Kind { Feature, Vehicle, Weapon };
  std::string title;  // big: "BUGGY"
  std::string line;   // under it: "100000 COINS IN THE GARAGE"
  std::string shortLine;  // the line where a small banner has room for a few words: "FOR 100000 COINS"
  Kind kind = Kind::Feature;
  int index = 0;      // in the garage's list, for a vehicle or a weapon

  // A feature always; a vehicle or weapon while the player has not got it (Loadout::HasVehicle,
  // Loadout::HasWeapon).
  bool ForSale(const SavedPrefs& prefs) const;
  // The garages' vehicles and weapons that cost coins, with their prices, in turn with the daily
  // rewards and the spin.
  static std::vector<HouseOffer> Defaults();
};
