// SavedKeyRules — what the game says of its own saved keys, for the engine's store and backup: the
// type it keeps under a key, and what is wrong with a value there. The game's table of keys
// implements it; the engine itself knows no keys.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/saved_prefs.h"

class SavedKeyRules {
 public:
  virtual ~SavedKeyRules() = default;
  // The type the game keeps under key; none for a key it does not declare (a later build's, a
  // tester's), which is never judged.
  virtual std::optional<SavedPrefs::Type> TypeOf(std::string_view key) const = 0;
  // What is wrong with value under key, as the end of a sentence ("must be 0 or 1"); empty when
  // the game could have stored it, or the key is not the game's.
  virtual std::string Problem(std::string_view key, const SavedPrefs::Stored& value) const = 0;
};
