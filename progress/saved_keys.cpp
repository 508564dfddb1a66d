/*
 * Looks up, checks and describes saved keys from one ordered array of constant rows. Find walks
 * the array and lets Matches decide whether a key is a row's exact name or a member of its family.
 * Table answers type and range questions through Find, and Markdown prints the same rows as a
 * table. Nothing here reads or writes the store itself.
 */
#include "progress/saved_keys.h"

#include <algorithm>
#include <charconv>
#include <cstdint>

#include "core/input_bindings.h"

// Tick counts, packed days and input names are all stored as strings; their narrower formats are
// tested by Table::Problem, not by the type.
SavedPrefs::Type SavedKey::Type() const {
  switch (kind) {
    case Kind::Int: return SavedPrefs::Type::Int;
    case Kind::Float: return SavedPrefs::Type::Float;
    default: return SavedPrefs::Type::String;
  }
}

namespace SavedKeys {
namespace {
// The order matters twice: Find returns the first row that matches, and Markdown prints the rows
// as they stand here. A key declared in the header but left out of this array is unknown to both.
constexpr const SavedKey* kAll[] = {
    &SavedCoins, &HighestDistance, &HighScore, &NewHighScore,
    &Vehicle, &SelectedVehicle, &Weapon, &SelectedWeapon, &WeaponSelected, &Envi, &SelectedEnvironment,
    &PP_aggred, &GamerID, &Gender_Val, &Avatar_Val,
    &WLK_VIB, &hasTuitorials, &musicSource, &soundSource, &SoundVolume, &AdvertsOn, &ReducedShake,
    &ColourBlindPalette, &TextSize, &FireToggle, &BindKey, &BindPad,
    &Completed_days, &claimed_days, &Claimed, &Utcdatetime, &MStowait, &LastSpinTime,
    &DemoRuns,
};

bool StartsWith(std::string_view text, std::string_view start) { return text.substr(0, start.size()) == start; }

// A family needs something after its stem: "Vehicle_3" matches the stem "Vehicle_" with 3 left
// over, while "Vehicle_" alone and "Vehicle_6" match nothing.
bool Matches(const SavedKey& k, std::string_view key) {
  const std::string_view stem = k.name;
  if (!k.Family()) return key == stem;
  if (key.size() <= stem.size() || !StartsWith(key, stem)) return false;
  const std::string_view rest = key.substr(stem.size());
  // The two "Bind_" rows share a stem, so the suffix tells them apart. What lies between must be
  // an action's exact name; "Bind__Key" has nothing there and fails the length test.
  if (*k.suffix) {
    const std::string_view suffix = k.suffix;
    if (rest.size() <= suffix.size() || rest.substr(rest.size() - suffix.size()) != suffix) return false;
    const std::string_view action = rest.substr(0, rest.size() - suffix.size());
    for (int a = 0; a < static_cast<int>(Action::Count); ++a)
      if (InputBindings::Name(static_cast<Action>(a)) == action) return true;
    return false;
  }
  int n = 0;
  // The end test refuses trailing text such as "7x", and the round trip through to_string also
  // refuses "-0", which parses to 0.
  const auto [end, error] = std::from_chars(rest.data(), rest.data() + rest.size(), n);
  // "Claimed07" is not a key the game writes: only the plain decimal is.
  return error == std::errc{} && end == rest.data() + rest.size() && n >= k.first && n <= k.last &&
         std::to_string(n) == rest;
}

// T sets the range: digits too large for it fail with an error, and an unsigned T refuses a minus
// sign. Leading zeros are accepted here, unlike in a family's number.
template <class T> bool WholeNumber(const std::string& text) {
  T v{};
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), v);
  return !text.empty() && error == std::errc{} && end == text.data() + text.size();
}

// An empty result means the value is acceptable. Choices take precedence over min and max, so 110
// is refused for TextSize although it lies between 100 and 150.
std::string IntProblem(const SavedKey& k, int v) {
  if (!k.choices.empty()) {
    if (std::find(k.choices.begin(), k.choices.end(), v) != k.choices.end()) return {};
    std::string list;
    // For 100, 125 and 150 this builds "100, 125 or 150".
    for (std::size_t i = 0; i < k.choices.size(); ++i)
      list += (i == 0 ? "" : i + 1 == k.choices.size() ? " or " : ", ") + std::to_string(k.choices[i]);
    return "must be " + list;
  }
  if (v >= k.min && v <= k.max) return {};
  if (k.min == 0 && k.max == 1) return "must be 0 or 1";
  if (k.max == INT_MAX) return "must not be below " + std::to_string(k.min);
  return "must be from " + std::to_string(k.min) + " to " + std::to_string(k.max);
}

class Table final : public SavedKeyRules {
 public:
  std::optional<SavedPrefs::Type> TypeOf(std::string_view key) const override {
    const SavedKey* k = Find(key);
    return k ? std::optional(k->Type()) : std::nullopt;
  }

  // An unknown key gets the same empty answer as a good value; TypeOf is what tells the two apart.
  std::string Problem(std::string_view key, const SavedPrefs::Stored& value) const override {
    const SavedKey* k = Find(key);
    if (!k) return {};
    const int* i = std::get_if<int>(&value);
    const float* f = std::get_if<float>(&value);
    const std::string* text = std::get_if<std::string>(&value);
    Key keyName;
    PadButton padName;
    switch (k->kind) {
      case K::Int: return i ? IntProblem(*k, *i) : "must be an int";
      case K::Float:
        if (!f) return "must be a float";
        // A NaN fails this comparison, so it is refused as well.
        return *f >= static_cast<float>(k->min) ? "" : "must not be below " + std::to_string(k->min);
      case K::Text: return text ? "" : "must be a string";
      case K::TickCount:
        if (!text) return "must be a string";
        return text->empty() || WholeNumber<std::uint64_t>(*text) ? "" : "must be empty or a tick count in decimal digits";
      case K::PackedDay:
        if (!text) return "must be a string";
        return WholeNumber<std::int64_t>(*text) ? "" : "must be a packed date-time in decimal digits";
      case K::KeyName:
        if (!text) return "must be a string";
        // Only Parse's success counts; the key it fills in is dropped.
        return InputBindings::Parse(*text, keyName) ? "" : "must be the name of a key the game knows";
      case K::PadName:
        if (!text) return "must be a string";
        return InputBindings::Parse(*text, padName) ? "" : "must be the name of a gamepad button the game knows";
    }
    return {};
  }
};

const char* TypeName(const SavedKey& k) {
  switch (k.kind) {
    case K::Int: return "int";
    case K::Float: return "float";
    default: return "string";
  }
}

std::string Values(const SavedKey& k) {
  switch (k.kind) {
    case K::Int:
      if (!k.choices.empty()) {
        std::string list;
        for (std::size_t i = 0; i < k.choices.size(); ++i) list += (i ? ", " : "") + std::to_string(k.choices[i]);
        return list;
      }
      // This test must come before the next one, or an unbounded int would be listed as
      // "-2147483648 or more".
      if (k.min == INT_MIN && k.max == INT_MAX) return "any";
      if (k.max == INT_MAX) return std::to_string(k.min) + " or more";
      if (k.min == 0 && k.max == 1) return "0 or 1";
      return std::to_string(k.min) + " … " + std::to_string(k.max);
    case K::Float: return std::to_string(k.min) + " or more";
    case K::Text: return "any text";
    case K::TickCount: return "empty, or decimal digits";
    case K::PackedDay: return "decimal digits";
    case K::KeyName: return "a key's name: \"G\", \"LeftCtrl\", \"Escape\" …";
    case K::PadName: return "a button's name: \"A\", \"Start\", \"RightTrigger\" …";
  }
  return {};
}

// An action family leaves first at -1 and a numbered one leaves the suffix empty, so at most one
// form applies: "Bind_<Action>_Key" or "Vehicle_<n>" with its range.
std::string Shown(const SavedKey& k) {
  if (*k.suffix) return std::string("\"") + k.name + "<Action>" + k.suffix + "\"";
  if (k.first >= 0) return std::string("\"") + k.name + "<n>\" (n " + std::to_string(k.first) + " … " + std::to_string(k.last) + ")";
  return std::string("\"") + k.name + "\"";
}
}  // namespace

std::span<const SavedKey* const> All() { return kAll; }

const SavedKey* Find(std::string_view key) {
  for (const SavedKey* k : kAll)
    if (Matches(*k, key)) return k;
  return nullptr;
}

// The cells are inserted as they are, so a "|" in a row's absent or meaning text would split its
// column.
std::string Markdown() {
  std::string out = "| key | type | values | when absent | meaning |\n|---|---|---|---|---|\n";
  for (const SavedKey* k : kAll)
    out += "| " + Shown(*k) + " | " + TypeName(*k) + " | " + Values(*k) + " | " + k->absent + " | " + k->meaning + " |\n";
  return out;
}

// The table is built on the first call and lives until the program ends, so callers may keep the
// reference.
const SavedKeyRules& Rules() {
  static const Table table;
  return table;
}
}  // namespace SavedKeys
