// GameApp — wires the engine to a platform backend and the game's scenes, and runs it.
#pragma once

#include "app/app_options.h"

class GameApp {
 public:
  // Runs the game (or a tool command) as the options say; returns the process exit code.
  static int Run(const AppOptions& options);

 private:
  static int RunHeadless(const AppOptions& options);
  static int RunWindowed(const AppOptions& options);
};
