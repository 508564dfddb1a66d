// PrefsTool — `brixvale prefs list | get KEY | set KEY TYPE VALUE | export FILE | import FILE`,
// for testers and for players' backups.
#pragma once

#include <string>

#include "app/app_options.h"

class SavedPrefs;

class PrefsTool {
 public:
  // exit code: 0 done; 1 no such key, refused, or the store could not be read (list, get, export) or
  // written (set, import), one line on stderr saying why; 2 bad usage
  static int Run(const AppOptions& options);
  // text as one piece of one line: a backslash, a tab, a line break or another control character
  // is written as an escape, so that no stored value can fake a line or a column of its own.
  static std::string OneLine(const std::string& text);

 private:
  static int Export(const SavedPrefs& prefs, const std::string& file);
  static int Import(SavedPrefs& prefs, const std::string& file);
};
