// SceneSettings — what the executable's command line changes in the scenes' own values.
#pragma once

#include <string>

struct SceneSettings {
  // Whether the daily-reward calendar asks a web time service at all: off, it never sends a
  // request (tests, and headless play without --time-server, stay off the network).
  bool webTime = false;
  std::string timeServer;  // that service's base address; empty: the menu scene's own
};
