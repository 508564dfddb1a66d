// SceneSettings — what the executable hands the scenes: command-line changes to their own values,
// and the clients of the outside services.
#pragma once

#include <string>

#include "services/outside_services.h"

struct SceneSettings {
  // Whether the daily-reward calendar asks a web time service at all: off, it never sends a
  // request (tests, and headless play without --time-server, stay off the network).
  bool webTime = false;
  std::string timeServer;  // that service's base address; empty: the menu scene's own
  OutsideServices services;  // the clients the scenes' services hub and advert behaviours use
  float runStartAhead = 0;   // developers: the run's street and light as though this far along
};
