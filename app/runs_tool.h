// RunsTool — `brixvale runs`: the table of best runs, best first, one line per run, for testers.
#pragma once

#include "app/app_options.h"

class RunsTool {
 public:
  static int Run(const AppOptions& options);  // exit code: 0 done, 1 store in use, 2 bad usage
};
