// PrefsTool — `brixvale prefs list | get KEY | set KEY TYPE VALUE`, for testers.
#pragma once

#include "app/app_options.h"

class PrefsTool {
 public:
  static int Run(const AppOptions& options);  // exit code: 0 done, 1 no such key, 2 bad usage
};
