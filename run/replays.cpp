/*
 * Passes replay requests on to the engine's run tape, which holds all their state; nothing is kept
 * here. A request by path hands the tape a file and the run scene's name, and Fetching() and
 * Refusal() then report from the tape. The other requests set up the tape first, then put the time
 * scale back to 1 and load the scene.
 */
#include "run/replays.h"

#include <fstream>
#include <iterator>

#include "core/engine.h"
#include "core/log.h"
#include "core/run_tape.h"
#include "core/saved_prefs.h"

namespace Brixvale {

std::filesystem::path Replays::BestPath(Engine& engine) {
  // An empty folder is returned as it is, since joining it with the name would give "best"
  // relative to the working directory.
  const auto& folder = engine.Tape().Folder();
  return folder.empty() ? folder : folder / "best";
}

std::filesystem::path Replays::LastPath(Engine& engine) {
  const auto& folder = engine.Tape().Folder();
  return folder.empty() ? folder : folder / "last";
}

std::optional<ReplayFile> Replays::Read(const std::filesystem::path& path, std::string& why, std::int32_t rules) {
  std::error_code ec;
  // The error_code form reports a missing file through ec instead of throwing.
  const auto size = std::filesystem::file_size(path, ec);
  if (ec) {
    why = "there is no replay at " + path.string();
  } else if (size > ReplayFile::kLargestFile) {
    // The size is tested before the read, so an oversized file is not pulled into memory.
    why = "the replay at " + path.string() + " is too large to be one";
  } else if (std::ifstream in{path, std::ios::binary}; !in) {
    why = "the replay at " + path.string() + " cannot be read";
  } else {
    const std::string bytes((std::istreambuf_iterator<char>(in)), {});
    std::string problem;
    auto file = ReplayFile::Decode(bytes, problem);
    // The rules are compared only for a file that decoded. Acceptance then hangs on problem alone,
    // which must stay empty through both steps.
    if (file) problem = ReplayFile::RulesRefusal(file->rules, rules);
    if (problem.empty()) return file;
    why = "the replay at " + path.string() + " is refused: " + problem;
  }
  Log::Error(why);
  return std::nullopt;
}

void Replays::Watch(Engine& engine, const std::filesystem::path& path) { engine.Tape().WatchFile(path, kRunScene); }

void Replays::WatchBest(Engine& engine) {
  const auto& rows = engine.Prefs().BestRunRows();
  if (rows.empty()) return;
  // The first row's score and distance go along as the result the file has to match.
  engine.Tape().WatchFile(BestPath(engine), kRunScene, RunTape::RunResult{rows.front().score, rows.front().distance});
}

bool Replays::BestIsAnotherRun(Engine& engine) { return engine.Tape().RefusedAsAnotherRun(); }

bool Replays::RefusedAsOtherRules(Engine& engine) { return engine.Tape().RefusedAsOtherRules(); }

bool Replays::Fetching(Engine& engine) { return engine.Tape().Fetching(); }

const std::string& Replays::Refusal(Engine& engine) { return engine.Tape().Refusal(); }

void Replays::Watch(Engine& engine, ReplayFile file) {
  engine.Tape().QueuePlayback(std::move(file));
  engine.SetTimeScale(1);
  engine.LoadScene(kRunScene);
}

bool Replays::WatchLast(Engine& engine) {
  RunTape& tape = engine.Tape();
  // A run still being recorded counts as well as a finished one.
  if (!tape.Recording() && !tape.LastRecorded()) {
    Log::Error("no run to replay");
    return false;
  }
  if (tape.Playing()) return false;  // a replay's own last click does not start another
  tape.QueuePlaybackOfLast();
  engine.SetTimeScale(1);
  engine.LoadScene(kRunScene);
  return true;
}

void Replays::WatchAgain(Engine& engine) {
  engine.Tape().Restart();
  engine.SetTimeScale(1);
  engine.LoadScene(kRunScene);
}

void Replays::Leave(Engine& engine) {
  engine.Tape().Leave();
  engine.SetTimeScale(1);
  engine.LoadScene(kMenuScene);
}

}  // namespace Brixvale
