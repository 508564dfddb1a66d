// AppOptions — the command line of brixvale.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/bot_skill.h"
#include "core/date_time.h"

struct AppOptions {
  bool headless = false;
  bool autoplay = false;       // a bot plays
  BotSkill botSkill = BotSkill::Careful;  // the kind of player it plays as
  bool verbose = false;        // echo the game's info log lines in headless play
  std::string report;          // write a JSON report of the play here
  std::string replay;          // play this recorded run instead of the game
  std::string screenshot;      // a PNG of the last frame (with --seconds)
  bool debugShapes = false;    // the window draws the behaviours' debug shapes from the start
  int windowWidth = 0, windowHeight = 0;  // the window's first size in points; 0: the default
  int checkLayoutWidth = 0, checkLayoutHeight = 0;  // > 0: check every screen's layout at this size
  double benchRender = -1;     // ≥ 0: render benchmark of that many seconds
  struct Tap {
    std::string button;        // a named input button ("Submit", "Cancel")
    double at;                 // seconds of play
  };
  std::vector<Tap> taps;       // scripted presses, for testers
  bool help = false;
  bool version = false;        // print the version and quit
  double seconds = -1;         // < 0: play until quit (headless: a default length)
  std::optional<std::uint64_t> seed;  // none: a fresh seed from the system for every launch
  std::string saveDir;         // empty: the user's data directory
  std::string scene;           // empty: the first scene of the build
  std::string timeServer;      // base address of the web time service; empty: the scene's (none headless)
  std::optional<DateTime> clock;  // a simulated clock from here (Local: wall time in the zone)
  std::string timeZone;        // IANA name; empty: the system's
  std::optional<float> adFill;   // share of house advert loads that fill, 0 … 1; none: the default
  std::optional<float> adDelay;  // seconds a house advert load takes, ≥ 0; none: the default
  float startDistance = 0;     // developers: the run's districts and light as though this far along
  std::vector<std::string> command;  // a tool command such as prefs list, and its arguments

  // Parses argv; on a bad option returns nothing and fills error.
  static std::optional<AppOptions> Parse(int argc, const char* const* argv, std::string& error);
  static const char* Usage();
};
