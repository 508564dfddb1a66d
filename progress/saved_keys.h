// SavedKeys — every key the game keeps in saved progress, declared once: its type, the values the
// game can make of it, what a reader takes when it is absent, and what it means. The store's type
// checks and the backup's range checks (SavedKeyRules) and the README's list of keys all come from
// this table; game code names a key by its constant here, never by a text of its own.
//
// Reading stays lenient: no value is range-tested when it is read (the selection indices are
// guarded where they are read, by Loadout). The ranges say what a restored backup may hold.
#pragma once

#include <climits>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "core/saved_key_rules.h"

struct SavedKey {
  enum class Kind {
    Int,        // an int from min to max (or one of choices)
    Float,      // a finite float not below min
    Text,       // any string
    TickCount,  // empty, or the decimal digits of an unsigned 64-bit count
    PackedDay,  // the decimal of a signed 64-bit packed date-time
    KeyName,    // the stable name of a keyboard key (InputBindings)
    PadName,    // the stable name of a gamepad button (InputBindings)
  };
  const char* name;  // the whole key, or the stem of a family: "Vehicle_" + 0 … 5, "Bind_" + action + "_Key"
  Kind kind;
  int min = 0, max = 0;
  const char* absent = "";   // what a reader takes when the key is absent
  const char* meaning = "";
  int first = -1, last = -1;  // a numbered family: the numbers after the stem
  const char* suffix = "";    // an action family ("Bind_"): the text after the action's name
  std::span<const int> choices = {};  // an Int that takes only these

  constexpr operator std::string_view() const { return name; }
  bool Family() const { return first >= 0 || *suffix; }
  std::string operator()(int n) const { return name + std::to_string(n); }  // "Claimed" (7) → "Claimed7"
  SavedPrefs::Type Type() const;
};

namespace SavedKeys {
using K = SavedKey::Kind;
inline constexpr int kTextSizes[] = {100, 125, 150};

// [SECTION] coins and run records
inline constexpr SavedKey SavedCoins{"SavedCoins", K::Int, 0, INT_MAX, "0 (a first start stores 1000)", "the coin balance"};
inline constexpr SavedKey HighestDistance{"HighestDistance", K::Float, 0, 0, "0", "the longest distance driven"};
inline constexpr SavedKey HighScore{"HighScore", K::Int, 0, INT_MAX, "0", "read by the run, never written"};
inline constexpr SavedKey NewHighScore{"NewHighScore", K::Text, 0, 0, "empty", "the high-score label's text, never written"};
// [SECTION] garage ownership and selection
inline constexpr SavedKey Vehicle{"Vehicle_", K::Int, 0, 1, "not owned", "vehicle n is owned (0 and 5 are given)", 0, 5};
inline constexpr SavedKey SelectedVehicle{"SelectedVehicle", K::Int, 0, 5, "0", "the vehicle driven (0 the van)"};
inline constexpr SavedKey Weapon{"Weapon_", K::Int, 0, 1, "not owned", "weapon n is owned", 0, 4};
inline constexpr SavedKey SelectedWeapon{"SelectedWeapon", K::Int, 0, 4, "0", "the weapon carried"};
inline constexpr SavedKey WeaponSelected{"WeaponSelected", K::Int, 0, 1, "0", "a weapon was chosen at least once"};
inline constexpr SavedKey Envi{"Envi_0", K::Int, 0, 1, "not owned", "the night district is owned"};
inline constexpr SavedKey SelectedEnvironment{"SelectedEnvironment", K::Int, 0, 1, "0", "the street of the runs: 0 the city by day, 1 the night district (when owned)"};
// [SECTION] profile and first start
inline constexpr SavedKey PP_aggred{"PP_aggred", K::Int, 0, 1, "the consent page shows", "consent given and a profile entered"};
inline constexpr SavedKey GamerID{"GamerID", K::Text, 0, 0, "empty", "the driver's name"};
inline constexpr SavedKey Gender_Val{"Gender_Val", K::Int, 0, 3, "0 (not chosen)", "the gender chosen, from 1"};
inline constexpr SavedKey Avatar_Val{"Avatar_Val", K::Int, 0, 4, "avatar 1 shows", "the avatar chosen, from 1"};
// [SECTION] settings
inline constexpr SavedKey WLK_VIB{"WLK_VIB", K::Int, 0, 1, "1 is stored by the first reader", "vibration on"};
inline constexpr SavedKey hasTuitorials{"hasTuitorials", K::Int, 0, 1, "0", "the next run shows the driving tips"};
inline constexpr SavedKey musicSource{"musicSource", K::Int, 0, 1, "music on", "music on"};
inline constexpr SavedKey soundSource{"soundSource", K::Int, 0, 1, "sound on", "sound on"};
inline constexpr SavedKey SoundVolume{"SoundVolume", K::Int, INT_MIN, INT_MAX, "1", "0 or less mutes the sources that read it; never written"};
inline constexpr SavedKey AdvertsOn{"AdvertsOn", K::Int, 0, 1, "1", "0 stops the adverts nobody asked for"};
inline constexpr SavedKey ReducedShake{"ReducedShake", K::Int, 0, 1, "0", "1 calms camera shake and screen flashes"};
inline constexpr SavedKey ColourBlindPalette{"ColourBlindPalette", K::Int, 0, 1, "0", "1 draws the run in the colour-safe palette"};
inline constexpr SavedKey TextSize{"TextSize", K::Int, 100, 150, "100", "text size in per cent", -1, -1, "", kTextSizes};
inline constexpr SavedKey FireToggle{"FireToggle", K::Int, 0, 1, "0", "1: FIRE toggles instead of firing while held"};
inline constexpr SavedKey BindKey{"Bind_", K::KeyName, 0, 0, "the default key", "the key of an action (SteerLeft … Back)", -1, -1, "_Key"};
inline constexpr SavedKey BindPad{"Bind_", K::PadName, 0, 0, "the default button", "the gamepad button of an action", -1, -1, "_Pad"};
// [SECTION] daily rewards and spin
inline constexpr SavedKey Completed_days{"Completed_days", K::Int, 0, 30, "0", "reward days unlocked"};
inline constexpr SavedKey claimed_days{"claimed_days", K::Int, -1, 29, "-1", "claims made, minus one"};
inline constexpr SavedKey Claimed{"Claimed", K::Int, 0, 1, "not claimed", "reward slot n is claimed", 0, 29};
inline constexpr SavedKey Utcdatetime{"Utcdatetime", K::PackedDay, 0, 0, "the first fetched day is stored", "the last counted reward day, packed"};
inline constexpr SavedKey MStowait{"MStowait", K::Float, 0, 0, "0", "milliseconds to the next reward day"};
inline constexpr SavedKey LastSpinTime{"LastSpinTime", K::TickCount, 0, 0, "empty: the spin is ready", "local clock of the last spin, in 100-ns ticks"};
// [SECTION] the engine's demo scene
inline constexpr SavedKey DemoRuns{"DemoRuns", K::Int, 0, INT_MAX, "0", "runs of the demo scene"};

// Every key above, in the order of the README's list.
std::span<const SavedKey* const> All();
// The row key belongs to (a family's row for "Claimed7"); none for a key the game does not keep.
const SavedKey* Find(std::string_view key);
// The list of keys as the README gives it (a Markdown table).
std::string Markdown();
// The rules the engine's store and backup check against.
const SavedKeyRules& Rules();
}  // namespace SavedKeys
