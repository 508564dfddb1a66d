// brixvale — the game's executable. See AppOptions::Usage for the command line.
#include <cstdio>

#include "app/app_options.h"
#include "app/game_app.h"
#include "app/prefs_tool.h"
#include "app/runs_tool.h"

int main(int argc, char** argv) {
  std::string error;
  const auto options = AppOptions::Parse(argc, argv, error);
  if (!options) {
    std::fprintf(stderr, "brixvale: %s\n\n%s", error.c_str(), AppOptions::Usage());
    return 2;
  }
  if (options->version) {
    std::printf("brixvale %s\n", BRX_VERSION);
    return 0;
  }
  if (options->help) {
    std::fputs(AppOptions::Usage(), stdout);
    return 0;
  }
  // The order of these two tests matters: the second hands any other non-empty command to
  // PrefsTool, whatever its first word is, so "runs" has to be picked out before it. Only an empty
  // command goes on to the game.
  if (!options->command.empty() && options->command[0] == "runs") return RunsTool::Run(*options);
  if (!options->command.empty()) return PrefsTool::Run(*options);
  return GameApp::Run(*options);
}
