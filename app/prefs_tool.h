// PrefsTool — `brixvale prefs list | get KEY | set KEY TYPE VALUE | export FILE | import FILE`,
// for testers and for players' backups.
#pragma once

#include <string>

#include "app/app_options.h"

class SavedPrefs;

class PrefsTool {
 public:
  // exit code: 0 done, 1 no such key or refused (one line on stderr says why), 2 bad usage
  static int Run(const AppOptions& options);

 private:
  static int Export(const SavedPrefs& prefs, const std::string& file);
  static int Import(SavedPrefs& prefs, const std::string& file);
};
