// ReplayFile — one recorded run, and its file form: what the run needs to play again exactly.
//
//   std::string bytes = file.Encode();                       // magic, version, body, checksum
//   std::string why;
//   std::optional<ReplayFile> back = ReplayFile::Decode(bytes, why);   // none: why says what is wrong
//
// The form is little-endian binary: "BRXREPLAY" then a 16-bit version, the 32-bit rules version
// of the game that recorded it (from version 2 on), the body, and a 64-bit FNV-1a checksum of
// everything before it. Decode reads the rules as the file has them (version 1: kNoRules); which
// rules a game plays is the game's to say, and RulesRefusal compares them. A file of a newer version, a checksum that does not
// match (damaged), a cut-off body or a count larger than the file can hold is refused: Decode
// never reads past the bytes it is given and never trusts a length it has not checked.
//
// The checksum finds damage, not edits: whoever edits a file can sum it again. So every field is
// also held to what the game itself writes (the limits below and FrameTime's): finite clocks and
// steps in range, a carry of less than one physics step, a frame count a run can reach, controls
// of the named buttons only, and of the named calls only the one a run records, an advert's
// reward, with a reward kind. A file that passes plays to its end in as many frames as it says.
//
// Frames are run-length encoded: a stretch of frames with the same time step, or with the same
// controls, is one entry with a count, so frames where nothing changes cost almost nothing.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class ReplayFile {
 public:
  static constexpr std::string_view kMagic = "BRXREPLAY";
  static constexpr std::uint16_t kVersion = 2;
  static constexpr std::int32_t kNoRules = 0;           // a file that names no rules (version 1)
  // Over nine hours at 60 frames a second; a run kept longer (left paused overnight) is not kept.
  // Even with a time step of its own in every frame, such a file stays under kLargestFile.
  static constexpr std::uint32_t kMostFrames = 1u << 21;
  static constexpr std::uintmax_t kLargestFile = 64u << 20;
  static constexpr int kButtons = 6;                    // RunTape::kButtons, one bit each
  static constexpr double kLatestClock = 1e9;           // seconds: decades of play
  static constexpr std::string_view kRewardCall = "Reward_player";  // the one named call recorded
  static constexpr int kRewardKinds = 3;                // its number: 0 coins, 1 revive, 2 double coins

  // [SECTION] how the run started
  std::int32_t rules = kNoRules;   // the rules (tuning) it was played under
  std::uint64_t seed = 0;          // the run's own random stream
  double time = 0, unscaledTime = 0, fixedTime = 0;  // the engine's clocks at the first frame
  double physicsCarry = 0;         // physics time not yet stepped at the first frame
  float fixedDelta = 0.02f;
  float timeScale = 1, gameTimeScale = 1;
  float deltaTime = 0, unscaledDeltaTime = 0;        // the first frame's
  struct Pref {
    std::string key;
    std::uint8_t type = 0;  // 0 int, 1 float, 2 string (SavedPrefs::Type)
    std::string text;       // the value as SavedPrefs::ForEach writes it
  };
  std::vector<Pref> prefs;   // every saved value, as the run found them

  // [SECTION] what happened, frame by frame
  struct Step {              // frames with the same real time step and time hold
    float seconds = 0;
    bool held = false;
    std::uint32_t frames = 1;
  };
  struct Controls {          // frames with the same controls
    std::uint16_t held = 0, down = 0;  // bits of RunTape's named buttons
    bool submitTaken = false;          // a control took this frame's Submit
    float axisRaw = 0, axis = 0;       // "Horizontal"
    std::uint32_t frames = 1;
    bool SameAs(const Controls& o) const {
      return held == o.held && down == o.down && submitTaken == o.submitTaken && axisRaw == o.axisRaw && axis == o.axis;
    }
  };
  enum class EventKind : std::uint8_t { Press, Release, ReleaseClick, Click, NamedCall, Count };
  struct Event {
    std::uint32_t frame = 0;
    EventKind kind = EventKind::Click;
    std::string path;        // the object, "GameOverCanvas/Base/Wallet/Collect"
    std::string op;          // NamedCall: the operation
    float number = 0;        // NamedCall: its number
  };
  std::vector<Step> steps;
  std::vector<Controls> controls;
  std::vector<Event> events;

  // [SECTION] how it ended (for the best run and the lists)
  int score = 0;
  float distance = 0;
  std::string cause;          // "damage", "fuel", "roadblock"; empty: never over
  int vehicle = 0;
  int weapon = -1;            // none

  std::uint32_t FrameCount() const;

  static std::uint64_t Checksum(std::string_view bytes);  // the FNV-1a 64 the file ends with
  std::string Encode() const;
  static std::optional<ReplayFile> Decode(std::string_view bytes, std::string& why);
  // Empty when a file of fileRules plays under rules; otherwise why not, for the refusal's line.
  // A file that names none is of other rules whatever the game plays.
  static std::string RulesRefusal(std::int32_t fileRules, std::int32_t rules);
};
