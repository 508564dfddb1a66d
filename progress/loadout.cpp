#include "progress/loadout.h"

#include <iterator>

#include "core/saved_prefs.h"
#include "progress/saved_keys.h"

namespace {
constexpr Loadout::Item kVehicles[] = {
    {"VAN", 0, "Vehicle_0"},          {"BUGGY", 100000, "Vehicle_1"},      {"SUV", 300000, "Vehicle_2"},
    {"HOT ROD", 700000, "Vehicle_3"}, {"MUSCLE CAR", 1000000, "Vehicle_4"}, {"PRISION BUS", 0, "Vehicle_5"},
};
constexpr Loadout::Item kWeapons[] = {
    {"C702", 75000, "Weapon_0"},     {"M19", 150000, "Weapon_1"},          {"MG42", 280000, "Weapon_2"},
    {"MiniGun", 350000, "Weapon_3"}, {"Saw Launcher", 550000, "Weapon_4"},
};

int InList(int stored, int count) { return stored >= 0 && stored < count ? stored : 0; }
}  // namespace

std::span<const Loadout::Item> Loadout::Vehicles() { return kVehicles; }
std::span<const Loadout::Item> Loadout::Weapons() { return kWeapons; }

int Loadout::Vehicle(const SavedPrefs& prefs) {
  return InList(prefs.GetInt(SavedKeys::SelectedVehicle, 0), static_cast<int>(std::size(kVehicles)));
}

int Loadout::Weapon(const SavedPrefs& prefs) {
  return InList(prefs.GetInt(SavedKeys::SelectedWeapon, 0), static_cast<int>(std::size(kWeapons)));
}

bool Loadout::Armed(const SavedPrefs& prefs) { return Vehicle(prefs) != 0 && prefs.GetInt(SavedKeys::WeaponSelected, 0) == 1; }

bool Loadout::Owned(const SavedPrefs& prefs, int street) { return street == kCityDay || prefs.GetInt(SavedKeys::Envi) == 1; }

int Loadout::ChosenStreet(const SavedPrefs& prefs) {
  const int street = prefs.GetInt(SavedKeys::SelectedEnvironment, kCityDay);
  return (street == kNightDistrict && Owned(prefs, street)) ? kNightDistrict : kCityDay;
}
