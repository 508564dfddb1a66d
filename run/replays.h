// Replays — watching a recorded run: the calls a menu or a screen button makes, and where the
// replay files live.
//
//   Replays::WatchBest(engine);   // a menu button: WATCH BEST
//   ...
//   if (!Replays::Fetching(engine) && !Replays::Refusal(engine).empty()) ShowMessage(Replays::Refusal(engine));
//
// The run scene records every run (RunTape); the last finished one and the best one (highest
// score; equal score: longer distance) are kept as replays/last and replays/best in the save
// folder. Watching loads the run scene, which plays the file on a throw-away copy of the saved
// values: nothing stored changes. Leave() goes back to the start menu.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "core/replay_file.h"

class Engine;

namespace Brixvale {

class Replays {
 public:
  static constexpr const char* kRunScene = "BRXRun";
  static constexpr const char* kMenuScene = "BRXStartMenu";

  static std::filesystem::path BestPath(Engine& engine);  // empty when the game keeps no files
  static std::filesystem::path LastPath(Engine& engine);
  // The file, checked whole and against the rules the game plays; none (why says what is wrong,
  // and the log has a line) when refused.
  static std::optional<ReplayFile> Read(const std::filesystem::path& path, std::string& why, std::int32_t rules);
  // Reads and checks the file off the frame, then plays it in the run scene (loaded a frame or
  // more later). A refused file changes nothing: a log line, and Refusal() says why.
  static void Watch(Engine& engine, const std::filesystem::path& path);
  // The best-runs table's first run, from the best file; a file of another run is refused
  // (BestIsAnotherRun) rather than played as if it were that one.
  static void WatchBest(Engine& engine);
  static bool BestIsAnotherRun(Engine& engine);
  static bool RefusedAsOtherRules(Engine& engine);      // the file asked for was recorded under other rules
  static bool Fetching(Engine& engine);                 // the file is still being read
  static const std::string& Refusal(Engine& engine);    // why the last file asked for was refused; empty: none
  static void Watch(Engine& engine, ReplayFile file);  // one read already (the command line, tests)
  static bool WatchLast(Engine& engine);  // the run now ending (the game-over screen)
  static void WatchAgain(Engine& engine); // the replay playing, from its start
  static void Leave(Engine& engine);      // from a replay back to the start menu
};

}  // namespace Brixvale
