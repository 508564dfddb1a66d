/*
 * Builds the adverts from the garage's price lists and tells which still apply. Defaults gathers
 * vehicles and weapons apart, then mixes them with the two features; the index it stores is the
 * one ForSale passes to Loadout, so both depend on the same list order.
 */
#include "services/house_offer.h"

#include <algorithm>

#include "progress/loadout.h"

bool HouseOffer::ForSale(const SavedPrefs& prefs) const {
  switch (kind) {
    case Kind::Vehicle: return !Loadout::HasVehicle(prefs, index);
    case Kind::Weapon: return !Loadout::HasWeapon(prefs, index);
    case Kind::Feature: break;
  }
  return true;
}

std::vector<HouseOffer> HouseOffer::Defaults() {
  auto upper = [](std::string text) {
    for (char& c : text)
      if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return text;
  };
  std::vector<HouseOffer> vehicles, weapons;
  const auto vehicleList = Loadout::Vehicles();
  // Free vehicles are skipped, yet i still counts them, so the stored index stays the garage's
  // own.
  for (std::size_t i = 0; i < vehicleList.size(); ++i)
    if (vehicleList[i].price > 0)
      vehicles.push_back({upper(vehicleList[i].name), std::to_string(vehicleList[i].price) + " COINS IN THE GARAGE",
                          "FOR " + std::to_string(vehicleList[i].price) + " COINS", Kind::Vehicle, static_cast<int>(i)});
  const auto weaponList = Loadout::Weapons();
  for (std::size_t i = 0; i < weaponList.size(); ++i)
    weapons.push_back({upper(weaponList[i].name), "A ROOF GUN FOR " + std::to_string(weaponList[i].price) + " COINS",
                       "GUN FOR " + std::to_string(weaponList[i].price) + " COINS", Kind::Weapon, static_cast<int>(i)});
  std::vector<HouseOffer> offers;
  // Runs to the longer list's end: two vehicles and three weapons give V0, W0, daily, V1, W1,
  // spin, W2.
  for (std::size_t i = 0; i < std::max(vehicles.size(), weapons.size()); ++i) {
    if (i < vehicles.size()) offers.push_back(vehicles[i]);
    if (i < weapons.size()) offers.push_back(weapons[i]);
    if (i == 0) offers.push_back({"DAILY REWARDS", "COINS EVERY DAY: CLAIM TODAY'S IN THE MENU", "COINS EVERY DAY"});
    if (i == 1) offers.push_back({"SPIN THE WHEEL", "A FREE SPIN EVERY SIX DAYS", "FREE EVERY SIX DAYS"});
  }
  return offers;
}
