// Replays — watching a recorded run: the calls a menu or a screen button makes, and where the
// replay files live.
//
//   if (!Replays::Watch(engine, Replays::BestPath(engine), &why)) ShowMessage(why);
//
// The run scene records every run (RunTape); the last finished one and the best one (highest
// score; equal score: longer distance) are kept as replays/last and replays/best in the save
// folder. Watching loads the run scene, which plays the file on a throw-away copy of the saved
// values: nothing stored changes. Leave() goes back to the start menu.
#pragma once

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
  // The file, checked whole; none (why says what is wrong, and the log has a line) when refused.
  static std::optional<ReplayFile> Read(const std::filesystem::path& path, std::string& why);
  // Starts playing the file in the run scene, from the next frame; false when it is refused.
  static bool Watch(Engine& engine, const std::filesystem::path& path, std::string* why = nullptr);
  static void Watch(Engine& engine, ReplayFile file);
  static bool WatchLast(Engine& engine);  // the run now ending (the game-over screen)
  static void WatchAgain(Engine& engine); // the replay playing, from its start
  static void Leave(Engine& engine);      // from a replay back to the start menu
};

}  // namespace Brixvale
