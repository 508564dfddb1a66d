// Loadout — what the player takes into the runs, as the menu stores it and the run reads it: the
// garages' vehicles and weapons, the chosen vehicle, weapon and street. Every reader of a choice
// goes through here, so they all agree on what a stored value the lists do not hold means.
#pragma once

#include <span>

class SavedPrefs;

class Loadout {
 public:
  struct Item {
    const char* name;
    int price;
    const char* key;  // its ownership key
  };
  static std::span<const Item> Vehicles();  // in garage order; 0 is the starter van
  static std::span<const Item> Weapons();

  // The stored "SelectedVehicle" / "SelectedWeapon", or 0 when the store names none of the list.
  static int Vehicle(const SavedPrefs& prefs);
  static int Weapon(const SavedPrefs& prefs);
  // The run's vehicle carries a chosen weapon: not the van, and a weapon chosen once.
  static bool Armed(const SavedPrefs& prefs);
  // The player has it: it is owned, or it is what the runs take (a tester may choose one not bought).
  static bool HasVehicle(const SavedPrefs& prefs, int index);
  static bool HasWeapon(const SavedPrefs& prefs, int index);

  enum Street { kCityDay = 0, kNightDistrict = 1 };
  static bool Owned(const SavedPrefs& prefs, int street);
  // The street a run is built with: the stored choice, when it is owned; else the city by day.
  static int ChosenStreet(const SavedPrefs& prefs);
};
