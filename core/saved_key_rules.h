// SavedKeyRules — the keys of the game's saved progress, each with its type and the values the
// game can make of it, in one table: what a restored backup is checked against before it may
// replace the store. The store itself knows no keys.
//
// Keys not in the table (a later build's, a tester's) are not judged: any int, float or string
// passes.
#pragma once

#include <string>
#include <string_view>

#include "core/saved_prefs.h"

class SavedKeyRules {
 public:
  // What is wrong with value under key, as the end of a sentence ("must be 0 or 1"); empty when
  // the game could have stored it.
  static std::string Problem(std::string_view key, const SavedPrefs::Stored& value);
  static bool Known(std::string_view key);
};
