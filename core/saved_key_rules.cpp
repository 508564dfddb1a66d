#include "core/saved_key_rules.h"

#include <charconv>
#include <climits>
#include <cstdint>

namespace {
enum class Kind {
  Int,        // an int from min to max
  Float,      // a float not below min
  Text,       // any string
  TickCount,  // empty, or the decimal digits of an unsigned 64-bit count
  PackedDay,  // the decimal of a signed 64-bit packed date-time
};

struct Rule {
  const char* key;  // the whole key, or its stem when the key ends in a number from first to last
  int first, last;  // -1: no number
  Kind kind;
  int min, max;
};

constexpr int kNo = -1;
constexpr int kMax = INT_MAX;

// The game's keys. Selection indices follow the garages' lists (six vehicles, five weapons) and
// the profile's choices (three genders, four avatars; 0 is not chosen yet); the calendar has 30
// slots.
constexpr Rule kRules[] = {
    // coins and run records
    {"SavedCoins", kNo, kNo, Kind::Int, 0, kMax},
    {"HighestDistance", kNo, kNo, Kind::Float, 0, 0},
    {"HighScore", kNo, kNo, Kind::Int, 0, kMax},
    {"NewHighScore", kNo, kNo, Kind::Text, 0, 0},
    // garage ownership and selection
    {"Vehicle_", 0, 5, Kind::Int, 0, 1},
    {"SelectedVehicle", kNo, kNo, Kind::Int, 0, 5},
    {"Weapon_", 0, 4, Kind::Int, 0, 1},
    {"SelectedWeapon", kNo, kNo, Kind::Int, 0, 4},
    {"WeaponSelected", kNo, kNo, Kind::Int, 0, 1},
    {"Envi_0", kNo, kNo, Kind::Int, 0, 1},
    {"SelectedEnvironment", kNo, kNo, Kind::Int, 0, 1},
    // profile and first start
    {"PP_aggred", kNo, kNo, Kind::Int, 0, 1},
    {"GamerID", kNo, kNo, Kind::Text, 0, 0},
    {"Gender_Val", kNo, kNo, Kind::Int, 0, 3},
    {"Avatar_Val", kNo, kNo, Kind::Int, 0, 4},
    // settings
    {"WLK_VIB", kNo, kNo, Kind::Int, 0, 1},
    {"hasTuitorials", kNo, kNo, Kind::Int, 0, 1},
    {"musicSource", kNo, kNo, Kind::Int, 0, 1},
    {"soundSource", kNo, kNo, Kind::Int, 0, 1},
    {"SoundVolume", kNo, kNo, Kind::Int, INT_MIN, kMax},
    {"AdvertsOn", kNo, kNo, Kind::Int, 0, 1},
    {"ReducedShake", kNo, kNo, Kind::Int, 0, 1},
    // daily rewards and spin
    {"Completed_days", kNo, kNo, Kind::Int, 0, 30},
    {"claimed_days", kNo, kNo, Kind::Int, -1, 29},
    {"Claimed", 0, 29, Kind::Int, 0, 1},
    {"Utcdatetime", kNo, kNo, Kind::PackedDay, 0, 0},
    {"MStowait", kNo, kNo, Kind::Float, 0, 0},
    {"LastSpinTime", kNo, kNo, Kind::TickCount, 0, 0},
    // the engine's demo scene
    {"DemoRuns", kNo, kNo, Kind::Int, 0, kMax},
};

bool Matches(const Rule& r, std::string_view key) {
  const std::string_view stem = r.key;
  if (r.first == kNo) return key == stem;
  if (key.size() <= stem.size() || key.substr(0, stem.size()) != stem) return false;
  const std::string_view digits = key.substr(stem.size());
  int n = 0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), n);
  // "Claimed07" is not a key the game writes: only the plain decimal is.
  return error == std::errc{} && end == digits.data() + digits.size() && n >= r.first && n <= r.last &&
         std::to_string(n) == digits;
}

const Rule* RuleOf(std::string_view key) {
  for (const Rule& r : kRules)
    if (Matches(r, key)) return &r;
  return nullptr;
}

template <class T> bool WholeNumber(const std::string& text) {
  T v{};
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), v);
  return !text.empty() && error == std::errc{} && end == text.data() + text.size();
}
}  // namespace

bool SavedKeyRules::Known(std::string_view key) { return RuleOf(key) != nullptr; }

std::string SavedKeyRules::Problem(std::string_view key, const SavedPrefs::Stored& value) {
  const Rule* r = RuleOf(key);
  if (!r) return {};
  const int* i = std::get_if<int>(&value);
  const float* f = std::get_if<float>(&value);
  const std::string* text = std::get_if<std::string>(&value);
  switch (r->kind) {
    case Kind::Int:
      if (!i) return "must be an int";
      if (*i >= r->min && *i <= r->max) return {};
      if (r->min == 0 && r->max == 1) return "must be 0 or 1";
      if (r->max == kMax) return "must not be below " + std::to_string(r->min);
      return "must be from " + std::to_string(r->min) + " to " + std::to_string(r->max);
    case Kind::Float:
      if (!f) return "must be a float";
      return *f >= static_cast<float>(r->min) ? "" : "must not be below " + std::to_string(r->min);
    case Kind::Text:
      return text ? "" : "must be a string";
    case Kind::TickCount:
      if (!text) return "must be a string";
      return text->empty() || WholeNumber<std::uint64_t>(*text) ? "" : "must be empty or a tick count in decimal digits";
    case Kind::PackedDay:
      if (!text) return "must be a string";
      return WholeNumber<std::int64_t>(*text) ? "" : "must be a packed date-time in decimal digits";
  }
  return {};
}
