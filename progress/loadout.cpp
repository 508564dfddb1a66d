/*
 * Holds the vehicle and weapon lists and turns stored choices into values the game can use.
 * Selections are stored as list indexes, so Vehicle and Weapon check the range first, and the
 * ownership and armed tests build on their answers. Compile-time checks tie both lists to the
 * table of saved keys.
 */
#include "progress/loadout.h"

#include <iterator>
#include <string_view>

#include "core/saved_prefs.h"
#include "progress/saved_keys.h"

namespace {
// Position is identity: reordering would change which vehicle an existing save selects.
constexpr Loadout::Item kVehicles[] = {
    {"VAN", 0, "Vehicle_0"},          {"BUGGY", 100000, "Vehicle_1"},      {"SUV", 300000, "Vehicle_2"},
    {"HOT ROD", 700000, "Vehicle_3"}, {"MUSCLE CAR", 1000000, "Vehicle_4"}, {"PRISION BUS", 0, "Vehicle_5"},
};
constexpr Loadout::Item kWeapons[] = {
    {"C702", 75000, "Weapon_0"},     {"M19", 150000, "Weapon_1"},          {"MG42", 280000, "Weapon_2"},
    {"MiniGun", 350000, "Weapon_3"}, {"Saw Launcher", 550000, "Weapon_4"},
};

// The ownership keys are their family's in the table of saved keys, one per item in order, and
// a selection's range is the list's: a longer list is a change of the table too.
constexpr bool KeptAs(std::span<const Loadout::Item> items, const SavedKey& owned, const SavedKey& selected) {
  const std::string_view stem = owned.name;
  // Keys end in a single digit, hence the limit of 9. Six vehicles need first 0, last 5 and a
  // selection range of 0 to 5, and item 2 must be keyed "Vehicle_2".
  if (owned.first != 0 || owned.last + 1 != static_cast<int>(items.size()) || owned.last > 9) return false;
  if (selected.min != 0 || selected.max != owned.last) return false;
  for (std::size_t i = 0; i < items.size(); ++i) {
    const std::string_view key = items[i].key;
    if (key.size() != stem.size() + 1 || key.substr(0, stem.size()) != stem || key.back() != static_cast<char>('0' + i))
      return false;
  }
  return true;
}
static_assert(KeptAs(kVehicles, SavedKeys::Vehicle, SavedKeys::SelectedVehicle));
static_assert(KeptAs(kWeapons, SavedKeys::Weapon, SavedKeys::SelectedWeapon));

// With six vehicles, a stored 6 or −1 gives 0.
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

// An out-of-range vehicle reads as 0, so it is unarmed too, whatever the weapon flag says.
bool Loadout::Armed(const SavedPrefs& prefs) { return Vehicle(prefs) != 0 && prefs.GetInt(SavedKeys::WeaponSelected, 0) == 1; }

bool Loadout::HasVehicle(const SavedPrefs& prefs, int index) {
  if (index < 0 || index >= static_cast<int>(std::size(kVehicles))) return false;
  return prefs.GetInt(kVehicles[index].key) == 1 || Vehicle(prefs) == index;
}

bool Loadout::HasWeapon(const SavedPrefs& prefs, int index) {
  if (index < 0 || index >= static_cast<int>(std::size(kWeapons))) return false;
  // Weapon falls back to 0, so without the Armed test a player who never chose a weapon would seem
  // to have the first one.
  return prefs.GetInt(kWeapons[index].key) == 1 || (Armed(prefs) && Weapon(prefs) == index);
}

bool Loadout::Owned(const SavedPrefs& prefs, int street) { return street == kCityDay || prefs.GetInt(SavedKeys::Envi) == 1; }

int Loadout::ChosenStreet(const SavedPrefs& prefs) {
  const int street = prefs.GetInt(SavedKeys::SelectedEnvironment, kCityDay);
  // Any stored value other than the two streets gives the city by day, even when the night
  // district is owned.
  return (street == kNightDistrict && Owned(prefs, street)) ? kNightDistrict : kCityDay;
}
