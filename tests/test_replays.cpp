// Replays: a recorded run plays again exactly (headless, after other draws), refused files, and a
// replay that leaves the saved progress as it was.
#include "tests/test_support.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <functional>
#include <fstream>
#include <iterator>
#include <limits>
#include <memory>
#include <sys/wait.h>

#include <nlohmann/json.hpp>

#include "app/autoplay_bot.h"
#include "core/frame_time.h"
#include "core/random.h"
#include "core/replay_file.h"
#include "core/run_tape.h"
#include "core/saved_prefs.h"
#include "core/ui_button.h"
#include "core/ui_text.h"
#include "run/brx_game_controller.h"
#include "run/replays.h"
#include "scenes/run/run_tuning.h"
#include "scenes/scene_list.h"

using Brixvale::BRXGameController;
using Brixvale::Replays;

namespace {

int RunBrixvale(const std::string& args, std::string* out = nullptr) {
  CommandResult r = RunCommand(std::string(BRX_BINARY) + " " + args + " 2>&1");
  if (out) *out = std::move(r.out);
  return r.code;
}

// Reads in binary so that two files compare byte for byte. A file that cannot be opened gives an
// empty string, not an error.
std::string ReadAll(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), {});
}

// README's late game: an armed vehicle with a gun, the launcher and the shock unlocked.
void LateGame(SavedPrefs& prefs) {
  // The headless test stores the first five of these keys through the prefs command, with the same
  // values and types.
  prefs.SetInt("SavedCoins", 2000000);
  prefs.SetInt("SelectedVehicle", 2);
  prefs.SetInt("WeaponSelected", 1);
  prefs.SetInt("SelectedWeapon", 3);
  prefs.SetFloat("HighestDistance", 60000);
  prefs.SetInt("PP_aggred", 1);
  prefs.SetString("GamerID", "Dana");
  prefs.SetInt("hasTuitorials", 0);
}

// Flattens the store into one string so that two moments can be compared with a single equality;
// it holds each key and its value as text, not the type.
std::string Dump(const SavedPrefs& prefs) {
  std::string all;
  prefs.ForEach([&](const std::string& key, SavedPrefs::Type, const std::string& text) { all += key + "=" + text + "\n"; });
  return all;
}

// 72000 frames, twenty minutes at 60 a second. It bounds the loops below, so a run that never ends
// fails a check instead of hanging the test.
constexpr int kMostFrames = 60 * 60 * 20;

// The bot drives runs in the run scene alone until one has ended and been left.
ReplayFile RecordARun(Engine& engine) {
  AutoplayBot bot(engine, BotSkill::Expert);
  engine.SetInputSource(&bot);
  RegisterScenes(engine);
  engine.LoadScene("BRXRun");
  for (int i = 0; i < kMostFrames; ++i) {
    engine.Tick(1.0f / 60.0f);
    if (const auto& last = engine.Tape().LastRecorded(); last && !last->cause.empty()) break;
  }
  engine.SetInputSource(nullptr);
  const auto& last = engine.Tape().LastRecorded();
  return last ? *last : ReplayFile{};
}

// The -1 values stay when no game controller exists at the end, so an absent run shows as a
// mismatch and not as a score of 0.
struct Played {
  int score = -1;
  float distance = -1;
  bool ended = false;
};

// Plays the file to its end and reads the run as it stands there.
Played PlayToTheEnd(Engine& engine) {
  Played p;
  // The loop can also stop at the frame limit, which is why ended is read from the tape afterwards
  // and not assumed.
  for (int i = 0; i < kMostFrames && !engine.Tape().Ended(); ++i) engine.Tick(1.0f / 60.0f);
  p.ended = engine.Tape().Ended();
  // Score and distance come from the live controller, not from the file, so comparing them with
  // the recording tests the simulation itself.
  if (const BRXGameController* c = BRXGameController::instance.Get()) {
    p.score = c->score;
    p.distance = c->totalDistanceTravelled;
  }
  return p;
}

// A bare run scene: the tape records it, or plays the file queued for it; nothing else is in it.
void RegisterBareRun(Engine& engine) {
  engine.RegisterScene("BareRun", [&engine](Scene& scene) { engine.Tape().MarkRunScene(scene); });
}

// Frames of 1/60 s with no controls, as the tape records a run nobody touched.
ReplayFile Frames(std::uint32_t frames) {
  ReplayFile f;
  f.steps = {{1.0f / 60.0f, false, frames}};
  f.controls = {{0, 0, false, 0, 0, frames}};
  f.cause = "quit";
  return f;
}

// The file as the game wrote it before replays named their rules: version 1, no rules field.
std::string VersionOne(const ReplayFile& f) {
  std::string s = f.Encode();
  s.resize(s.size() - sizeof(std::uint64_t));
  const std::uint16_t one = 1;
  std::memcpy(s.data() + ReplayFile::kMagic.size(), &one, sizeof one);
  s.erase(ReplayFile::kMagic.size() + sizeof one, sizeof(std::int32_t));
  const std::uint64_t sum = ReplayFile::Checksum(s);
  s.append(reinterpret_cast<const char*>(&sum), sizeof sum);
  return s;
}

ReplayFile WithRules(ReplayFile f, std::int32_t rules) {
  f.rules = rules;
  return f;
}

constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

}  // namespace

// [SECTION] headless replay of the bot's runs --------------------------------------------------------

TEST(ReplayTest, AHeadlessReplayReportsTheRunAsItWasPlayed) {
  for (int seed : {5, 9, 22}) {
    TempDir dir;
    const std::string save = "--save-dir '" + dir.Path().string() + "'";
    for (const char* kv : {"SavedCoins int 2000000", "SelectedVehicle int 2", "WeaponSelected int 1", "SelectedWeapon int 3",
                           "HighestDistance float 60000"})
      ASSERT_EQ(RunBrixvale(std::string("prefs set ") + kv + " " + save), 0);
    const auto played = dir.Path() / "played.json", replayed = dir.Path() / "replayed.json";
    ASSERT_EQ(RunBrixvale("--headless --autoplay --bot-skill expert --ad-fill 1 --seed " + std::to_string(seed) + " --seconds 1200 --report '" +
                          played.string() + "' " + save), 0);
    const auto a = nlohmann::json::parse(ReadAll(played));
    ASSERT_FALSE(a["runs"].empty());
    // The last run (left when the session closed) and the best one are the files kept.
    const nlohmann::json& last = a["runs"].back();
    nlohmann::json best = a["runs"][0];
    for (const auto& r : a["runs"])
      if (r["score"] > best["score"] || (r["score"] == best["score"] && r["distance"] > best["distance"])) best = r;
    int revives = 0;
    const nlohmann::json& bestRun = best;
    for (const auto& [file, original] : {std::pair{"last", &last}, std::pair{"best", &bestRun}}) {
      std::string out;
      ASSERT_EQ(RunBrixvale("--headless --replay '" + (dir.Path() / "replays" / file).string() + "' --report '" +
                            replayed.string() + "'", &out), 0) << out;
      const auto b = nlohmann::json::parse(ReadAll(replayed));
      ASSERT_EQ(b["runs"].size(), 1u) << seed;
      const auto& again = b["runs"][0];
      for (const char* field : {"distance", "score", "game_over_cause", "revives", "vehicle", "weapon"})
        EXPECT_EQ(again[field], (*original)[field]) << "seed " << seed << ", " << file << ": " << field;
      revives += again["revives"].get<int>();
      EXPECT_GT(b["shots"].get<int>(), 0) << seed << ", " << file << ": the gun fired";
      EXPECT_EQ(b["log_errors"].get<int>(), 0) << out;
    }
    EXPECT_GE(revives, 1) << seed;
  }
}

// The bot's revive by advert comes back from the file: no advert plays in a replay.
TEST(ReplayTest, TheAdvertsReviveIsPlayedFromTheFile) {
  TempDir dir;
  const std::string save = "--save-dir '" + dir.Path().string() + "'";
  for (const char* kv : {"SavedCoins int 2000000", "SelectedVehicle int 2", "WeaponSelected int 1", "SelectedWeapon int 3"})
    ASSERT_EQ(RunBrixvale(std::string("prefs set ") + kv + " " + save), 0);
  ASSERT_EQ(RunBrixvale("--headless --autoplay --bot-skill expert --seed 5 --seconds 1200 --ad-fill 1 --ad-delay 0 " + save), 0);
  const auto replayed = dir.Path() / "replayed.json";
  int revives = 0;
  for (const char* file : {"last", "best"}) {
    ASSERT_EQ(RunBrixvale("--headless --replay '" + (dir.Path() / "replays" / file).string() + "' --report '" +
                          replayed.string() + "'"), 0);
    const auto b = nlohmann::json::parse(ReadAll(replayed));
    revives += b["ads"]["rewards"]["revive"].get<int>();
    EXPECT_EQ(b["ads"]["rewarded_watched"], 0) << file << ": nothing was shown for real";
  }
  EXPECT_GE(revives, 1) << "an advert's revive, from the file";
}

// [SECTION] the run's own stream ---------------------------------------------------------------------

// The bot taps the screen's controls with the pointer at this window's size; the replay, in a
// window of another shape, presses the same controls by name.
TEST(ReplayTest, ARunRecordedAfterOtherDrawsReplaysTheSameInAnyWindowShape) {
  // Declared outside the block so that it survives the recording engine, which is gone before a
  // replaying engine starts and BRXGameController::instance is used again.
  ReplayFile recorded;
  {
    Engine engine;
    LateGame(engine.Prefs());
    engine.Rng().Seed(4);
    // Moves the generator away from its freshly seeded state, so seeding with 4 again would not be
    // enough to repeat the run.
    for (int i = 0; i < 777; ++i) engine.Rng().NextBits();  // a spin, services, menus drawing first
    recorded = RecordARun(engine);
  }
  ASSERT_FALSE(recorded.cause.empty()) << "the run ended";
  // Without a click in the recording, the window shapes below would have no on-screen control to
  // put to the test.
  const bool tapped = std::any_of(recorded.events.begin(), recorded.events.end(),
                                  [](const ReplayFile::Event& e) { return e.kind == ReplayFile::EventKind::ReleaseClick; });
  EXPECT_TRUE(tapped) << "the bot revived with a tap on the screen";
  for (Vec2 shape : {Vec2{1280, 720}, Vec2{540, 960}, Vec2{2560, 1080}}) {
    Engine engine;  // a fresh game, whose generator drew nothing of the kind
    engine.SetScreenSize(shape);
    RegisterScenes(engine);
    // The replay is handed over in memory here, so there is no file to wait for.
    Replays::Watch(engine, recorded);
    const Played p = PlayToTheEnd(engine);
    EXPECT_TRUE(p.ended);
    EXPECT_EQ(p.score, recorded.score) << shape.x << "x" << shape.y;
    EXPECT_EQ(p.distance, recorded.distance) << shape.x << "x" << shape.y;
  }
}

// [SECTION] refused files ---------------------------------------------------------------------------

TEST(ReplayFileTest, NewerDamagedAndTruncatedFilesAreRefused) {
  ReplayFile f;
  f.seed = 99;
  f.prefs = {{"SavedCoins", 0, "1000"}, {"HighestDistance", 1, "12.5"}, {"GamerID", 2, "Dana"}};
  f.steps = {{1.0f / 60.0f, false, 100}, {0.02f, true, 20}};
  f.controls = {{1, 1, false, 1, 0.5f, 60}, {0, 0, true, 0, 0, 60}};
  f.events = {{3, ReplayFile::EventKind::Click, "GameOverCanvas/Base/Wallet/Collect", {}, 0},
              {90, ReplayFile::EventKind::NamedCall, "GameController", "Reward_player", 1}};
  f.score = 1200;
  f.distance = 345.5f;
  f.cause = "fuel";
  f.rules = 5;
  const std::string good = f.Encode();
  std::string why;
  const auto back = ReplayFile::Decode(good, why);
  ASSERT_TRUE(back) << why;
  EXPECT_EQ(back->Encode(), good) << "every field comes back";
  EXPECT_EQ(back->FrameCount(), 120u);

  auto withVersion = [&](std::uint16_t v) {
    std::string s = good;
    std::memcpy(s.data() + ReplayFile::kMagic.size(), &v, sizeof v);
    return s;
  };
  auto flipped = [&](std::size_t at) {
    std::string s = good;
    s[at] = static_cast<char>(s[at] ^ 0x40);
    return s;
  };
  struct Case {
    const char* what;
    std::string bytes;
    const char* says;
  };
  const Case cases[] = {
      {"empty", "", "not a replay file"},
      {"another file", "PK\x03\x04 something else entirely", "not a replay file"},
      {"a newer version", withVersion(ReplayFile::kVersion + 1), "newer version"},
      {"version 0", withVersion(0), "version is unknown"},
      {"cut after the magic", good.substr(0, ReplayFile::kMagic.size() + 1), "cut short"},
      {"cut in the middle", good.substr(0, good.size() / 2), "damaged"},
      {"cut before the checksum", good.substr(0, good.size() - 8), "damaged"},
      {"a byte changed", flipped(good.size() / 2), "damaged"},
      {"bytes added", good + "extra", "damaged"},
  };
  for (const Case& c : cases) {
    std::string problem;
    EXPECT_FALSE(ReplayFile::Decode(c.bytes, problem)) << c.what;
    EXPECT_NE(problem.find(c.says), std::string::npos) << c.what << ": " << problem;
  }

  // A file of before the rules were named reads whole, as of no rules.
  const auto old = ReplayFile::Decode(VersionOne(f), why);
  ASSERT_TRUE(old) << why;
  EXPECT_EQ(old->rules, ReplayFile::kNoRules);
  EXPECT_EQ(old->Encode(), WithRules(f, ReplayFile::kNoRules).Encode()) << "every other field comes back";

  // An edited file with its checksum made to match still has to add up.
  struct Edit {
    const char* what;
    std::function<void(ReplayFile&)> edit;
    const char* says;
  };
  const Edit edits[] = {
      {"no frames", [](ReplayFile& e) { e.steps.clear(); e.controls.clear(); e.events.clear(); }, "holds no frames"},
      {"controls for fewer frames", [](ReplayFile& e) { e.controls[1].frames = 1; }, "cover different frames"},
      {"an event after the end", [](ReplayFile& e) { e.events[1].frame = 500; }, "after the last frame"},
      {"a steering value of 7", [](ReplayFile& e) { e.controls[0].axisRaw = 7; }, "steering value out of range"},
      {"a negative time step", [](ReplayFile& e) { e.steps[0].seconds = -1; }, "time step out of range"},
      {"an endless time step", [](ReplayFile& e) { e.steps[0].seconds = kInf; }, "time step out of range"},
      {"an unknown saved type", [](ReplayFile& e) { e.prefs[0].type = 9; }, "unknown type"},
      // What goes straight into the engine's clocks.
      {"an endless carry", [](ReplayFile& e) { e.physicsCarry = kInf; }, "carried over out of range"},
      {"a carry of 1e9 s", [](ReplayFile& e) { e.physicsCarry = 1e9; }, "carried over out of range"},
      {"a carry of NaN", [](ReplayFile& e) { e.physicsCarry = kNaN; }, "carried over out of range"},
      {"a carry of a whole step", [](ReplayFile& e) { e.physicsCarry = e.fixedDelta; }, "carried over out of range"},
      {"a carry below nothing", [](ReplayFile& e) { e.physicsCarry = -1; }, "carried over out of range"},
      {"a first frame of 1e30 s", [](ReplayFile& e) { e.deltaTime = 1e30f; }, "first frame's time step"},
      {"a first frame of NaN", [](ReplayFile& e) { e.deltaTime = kNaN; }, "first frame's time step"},
      {"a first frame longer than the cap", [](ReplayFile& e) { e.deltaTime = 1; }, "first frame's time step"},
      {"an endless first real frame", [](ReplayFile& e) { e.unscaledDeltaTime = kInf; }, "first frame's time step"},
      {"an endless clock", [](ReplayFile& e) { e.time = kInf; }, "a clock out of range"},
      {"a clock of 1e300 s", [](ReplayFile& e) { e.unscaledTime = 1e300; }, "a clock out of range"},
      {"a clock of NaN", [](ReplayFile& e) { e.fixedTime = kNaN; }, "a clock out of range"},
      {"a clock below nothing", [](ReplayFile& e) { e.fixedTime = -1; }, "a clock out of range"},
      {"an endless time scale", [](ReplayFile& e) { e.timeScale = e.gameTimeScale = kInf; }, "a time scale out of range"},
      {"a negative time scale", [](ReplayFile& e) { e.timeScale = e.gameTimeScale = -1; }, "a time scale out of range"},
      {"a time scale the game's is not", [](ReplayFile& e) { e.timeScale = 2; }, "a time scale out of range"},
      {"a physics step of 1e-30 s", [](ReplayFile& e) { e.fixedDelta = 1e-30f; }, "physics step out of range"},
      // Frames no run reaches, and stretches that count none.
      {"4e9 frames",
       [](ReplayFile& e) {
         e.steps[0].frames = 4000000000u - 20;
         e.controls[0].frames = 4000000000u - 60;
       },
       "more frames than a run is kept for"},
      {"one frame more than a run is kept for",
       [](ReplayFile& e) {
         e.steps[0].frames = ReplayFile::kMostFrames + 1 - 20;
         e.controls[0].frames = ReplayFile::kMostFrames + 1 - 60;
       },
       "more frames than a run is kept for"},
      {"a stretch of no time steps", [](ReplayFile& e) { e.steps.insert(e.steps.begin(), {1.0f / 60.0f, false, 0}); }, "no frames"},
      {"a stretch of no controls", [](ReplayFile& e) { e.controls.push_back({0, 0, false, 0, 0, 0}); }, "no frames"},
      {"a button the tape never records", [](ReplayFile& e) { e.controls[0].held = 1 << 6; }, "a button the game does not record"},
      // Only the advert's reward is a named call a run records, and only with a reward's kind.
      {"ChangeScore(1e30)",
       [](ReplayFile& e) {
         e.events[1].op = "ChangeScore";
         e.events[1].number = 1e30f;
       },
       "a named call the game never records"},
      {"a reward of kind 1e30", [](ReplayFile& e) { e.events[1].number = 1e30f; }, "reward of an unknown kind"},
      {"a reward of kind 1.5", [](ReplayFile& e) { e.events[1].number = 1.5f; }, "reward of an unknown kind"},
      {"a reward of kind -1", [](ReplayFile& e) { e.events[1].number = -1; }, "reward of an unknown kind"},
      {"a reward of kind NaN", [](ReplayFile& e) { e.events[1].number = kNaN; }, "reward of an unknown kind"},
      {"a click carrying a call", [](ReplayFile& e) { e.events[0].op = "ChangeScore"; }, "a button event carrying a call"},
      {"a click carrying a number", [](ReplayFile& e) { e.events[0].number = 1e30f; }, "a button event carrying a call"},
      {"an event on no object", [](ReplayFile& e) { e.events[0].path.clear(); }, "an event on no object"},
      // Saved values the store could not have held.
      {"coins beyond 32 bits", [](ReplayFile& e) { e.prefs[0].text = "99999999999"; }, "a saved value the store could not hold"},
      {"coins that are no number", [](ReplayFile& e) { e.prefs[0].text = "lots"; }, "a saved value the store could not hold"},
      {"an endless distance", [](ReplayFile& e) { e.prefs[1].text = "inf"; }, "a saved value the store could not hold"},
      {"a distance of NaN", [](ReplayFile& e) { e.prefs[1].text = "nan"; }, "a saved value the store could not hold"},
      {"a distance with more after it", [](ReplayFile& e) { e.prefs[1].text = "12.5 km"; }, "a saved value the store could not hold"},
      // How the run ended, as the lists read it.
      {"a distance of NaN at the end", [](ReplayFile& e) { e.distance = kNaN; }, "an end of the run"},
      {"an end cause of another kind", [](ReplayFile& e) { e.cause = "fuel\n\x01"; }, "an end of the run"},
      {"a vehicle below the first", [](ReplayFile& e) { e.vehicle = -5; }, "an end of the run"},
  };
  for (const Edit& e : edits) {
    ReplayFile copy = f;
    e.edit(copy);
    std::string problem;
    EXPECT_FALSE(ReplayFile::Decode(copy.Encode(), problem)) << e.what;
    EXPECT_NE(problem.find(e.says), std::string::npos) << e.what << ": " << problem;
  }

  // The far end of what the game writes is read.
  ReplayFile edge = f;
  edge.physicsCarry = std::nextafter(static_cast<double>(edge.fixedDelta), 0.0);
  edge.deltaTime = FrameTime{}.maximumDeltaTime;
  edge.unscaledDeltaTime = 1e6f;
  edge.timeScale = 0;  // held
  edge.gameTimeScale = 100;
  edge.time = edge.unscaledTime = edge.fixedTime = 1e9;
  edge.steps[0].frames = ReplayFile::kMostFrames - 20;
  edge.controls[0].frames = ReplayFile::kMostFrames - 60;
  edge.controls[0].held = edge.controls[0].down = 0x3f;
  edge.prefs[0].text = "-2147483648";
  edge.prefs[1].text = "3.4028235e+38";
  edge.events[1].number = 2;
  edge.cause = "roadblock";
  const std::string edgeBytes = edge.Encode();
  const auto edgeBack = ReplayFile::Decode(edgeBytes, why);
  ASSERT_TRUE(edgeBack) << why;
  EXPECT_EQ(edgeBack->Encode(), edgeBytes);
}

// A cut-off file, a best replay copied from elsewhere, edited and summed again, and files of other
// rules or of none: the command line and a menu's watch refuse them all, saying why.
TEST(ReplayFileTest, TheGameRefusesABadFileWithALineAndNoCrash) {
  ReplayFile edited = Frames(600);
  edited.physicsCarry = 1e9;
  const struct {
    const char* what;
    std::string bytes;
    std::string says;
  } files[] = {
      {"cut short", "BRXREPLAY\x01", "is refused"},
      {"edited and summed again", edited.Encode(), "is refused: physics time carried over out of range"},
      {"of other rules", WithRules(Frames(600), run_tuning::kRulesVersion + 1).Encode(),
       "is refused: it was recorded under other rules (rules " + std::to_string(run_tuning::kRulesVersion + 1)},
      {"of before the rules were named", VersionOne(Frames(600)), "is refused: it was recorded under other rules (it names none"},
  };
  for (const auto& f : files) {
    SCOPED_TRACE(f.what);
    TempDir dir;
    const auto bad = dir.Path() / "replays" / "best";
    std::filesystem::create_directories(bad.parent_path());
    {
      std::ofstream out(bad, std::ios::binary);
      out << f.bytes;
    }
    std::string out;
    EXPECT_EQ(RunBrixvale("--headless --replay '" + bad.string() + "'", &out), 2);
    EXPECT_NE(out.find(f.says), std::string::npos) << out;

    Engine engine;
    RegisterScenes(engine);
    Replays::Watch(engine, bad);  // as a menu button asks: read off the frame
    EXPECT_TRUE(Replays::Fetching(engine));
    engine.Tape().FlushFiles();
    engine.Tick(1.0f / 60.0f);
    EXPECT_FALSE(Replays::Fetching(engine));
    EXPECT_NE(Replays::Refusal(engine).find(f.says), std::string::npos) << Replays::Refusal(engine);
    EXPECT_EQ(Replays::RefusedAsOtherRules(engine), f.says.find("other rules") != std::string::npos);
    engine.Tick(1.0f / 60.0f);
    EXPECT_FALSE(engine.Tape().Playing());
    EXPECT_EQ(engine.ActiveSceneName(), "") << "no scene was loaded for it";
  }
  TempDir dir;
  std::string out;
  EXPECT_EQ(RunBrixvale("--headless --replay '" + (dir.Path() / "none").string() + "'", &out), 2);
  EXPECT_NE(out.find("there is no replay at"), std::string::npos) << out;
}

// [SECTION] bounded play --------------------------------------------------------------------------

// Clocks no reader should let through, fed to the tape as they are: each frame still takes a
// bounded number of physics steps, the physics goes on, and the replay ends at its last frame.
TEST(ReplayTest, ThePhysicsCatchUpEndsWhateverTheClocksSay) {
  const struct {
    const char* what;
    std::function<void(ReplayFile&)> edit;
  } cases[] = {
      {"a carry of 10 s", [](ReplayFile& f) { f.physicsCarry = 10; }},
      {"a carry of 1e9 s", [](ReplayFile& f) { f.physicsCarry = 1e9; }},
      {"an endless carry", [](ReplayFile& f) { f.physicsCarry = kInf; }},
      {"a carry of NaN", [](ReplayFile& f) { f.physicsCarry = kNaN; }},
      {"a carry of -1e30 s", [](ReplayFile& f) { f.physicsCarry = -1e30; }},
      {"a first frame of 1e30 s", [](ReplayFile& f) { f.deltaTime = 1e30f; }},
      {"a first frame of NaN", [](ReplayFile& f) { f.deltaTime = kNaN; }},
      {"an endless time scale", [](ReplayFile& f) { f.timeScale = f.gameTimeScale = kInf; }},
  };
  constexpr std::uint32_t kFrames = 120;  // 2 s: 100 steps of 0.02 s
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Engine engine;
    RegisterBareRun(engine);
    ReplayFile file = Frames(kFrames);
    c.edit(file);
    engine.Tape().QueuePlayback(file);
    engine.LoadScene("BareRun");
    const double step = engine.Time().fixedDeltaTime;
    // One capped frame and less than a step of carry.
    const auto most = static_cast<std::uint64_t>((engine.Time().maximumDeltaTime + step) / step);
    std::uint64_t steps = 0, worst = 0;
    std::uint32_t frames = 0;
    for (; frames < 2 * kFrames && !engine.Tape().Ended(); ++frames) {
      engine.Tick(1.0f / 60.0f);
      steps += engine.PhysicsStepsLastFrame();
      worst = std::max(worst, engine.PhysicsStepsLastFrame());
    }
    EXPECT_TRUE(engine.Tape().Ended());
    EXPECT_LE(frames, kFrames + 1) << "the file's frames and the one that finds its end";
    EXPECT_LE(worst, most) << "physics steps in one frame";
    EXPECT_GE(steps, 98u) << "the physics goes on stepping";
  }
}

// A file with every field at the far end of what the game writes plays the run scene to its end.
TEST(ReplayTest, AFileAtTheLimitsPlaysTheRunToItsEnd) {
  ReplayFile file = Frames(600);
  file.prefs = {{"SavedCoins", 0, "2147483647"}, {"HighestDistance", 1, "3.4028235e+38"}, {"PP_aggred", 0, "1"},
                {"GamerID", 2, "Dana"}, {"hasTuitorials", 0, "0"}};
  file.physicsCarry = std::nextafter(static_cast<double>(file.fixedDelta), 0.0);
  file.deltaTime = FrameTime{}.maximumDeltaTime;
  file.unscaledDeltaTime = 1e6f;
  file.time = file.unscaledTime = file.fixedTime = 1e9;
  file.steps = {{1e6f, false, 1}, {1.0f / 60.0f, false, 599}};
  file.controls = {{0x3f, 0x3f, true, 1, 1, 300}, {0, 0, false, -1, -1, 300}};
  std::string why;
  const auto read = ReplayFile::Decode(file.Encode(), why);
  ASSERT_TRUE(read) << why;
  Engine engine;
  RegisterScenes(engine);
  Replays::Watch(engine, *read);
  int frames = 0;
  for (; frames < 1200 && !engine.Tape().Ended(); ++frames) engine.Tick(1.0f / 60.0f);
  EXPECT_TRUE(engine.Tape().Ended());
  EXPECT_LE(frames, 601);
  const BRXGameController* run = BRXGameController::instance.Get();
  ASSERT_NE(run, nullptr);
  EXPECT_GT(run->totalDistanceTravelled, 0) << "the run drove";
  engine.UnloadAll();
}

// The tape keeps no run it could not read back: one longer than a replay holds is left unkept.
TEST(ReplayTest, ARunLongerThanAReplayHoldsIsNotKept) {
  TempDir dir;
  Engine engine;
  engine.Tape().SetFolder(dir.Path());
  RegisterBareRun(engine);
  engine.RegisterScene("Elsewhere", [](Scene&) {});
  engine.LoadScene("BareRun");
  for (std::uint32_t i = 0; i < ReplayFile::kMostFrames + 60; ++i) engine.Tick(1.0f / 60.0f);
  engine.Tape().NoteResult("quit", 10, 20, 0, -1);
  engine.LoadScene("Elsewhere");
  engine.Tick(1.0f / 60.0f);
  engine.Tape().FlushFiles();
  EXPECT_FALSE(engine.Tape().LastRecorded()) << "nothing for WATCH REPLAY to play";
  EXPECT_FALSE(std::filesystem::exists(dir.Path() / "last"));
  EXPECT_FALSE(std::filesystem::exists(dir.Path() / "best"));

  // A run within the bound is kept, and reads back.
  engine.LoadScene("BareRun");
  for (int i = 0; i < 600; ++i) engine.Tick(1.0f / 60.0f);
  engine.Tape().NoteResult("quit", 10, 20, 0, -1);
  engine.LoadScene("Elsewhere");
  engine.Tick(1.0f / 60.0f);
  engine.Tape().FlushFiles();
  std::string why;
  const auto back = ReplayFile::Decode(ReadAll(dir.Path() / "last"), why);
  ASSERT_TRUE(back) << why;
  EXPECT_EQ(back->FrameCount(), 600u);
}

// [SECTION] nothing stored changes ------------------------------------------------------------------

TEST(ReplayTest, WatchingARunChangesNothingStored) {
  TempDir dir;
  // Declared before the engine, which keeps a pointer to it: locals are destroyed in reverse
  // order, so the store outlives its user.
  SavedPrefs prefs;
  ASSERT_TRUE(prefs.Open(dir.Path()));
  Engine engine;
  engine.SetPrefs(&prefs);
  engine.Tape().SetFolder(dir.Path() / "replays");
  LateGame(prefs);
  engine.Rng().Seed(8);
  const ReplayFile run = RecordARun(engine);
  ASSERT_FALSE(run.cause.empty());
  Replays::Watch(engine, dir.Path() / "replays" / "last");
  engine.Tape().FlushFiles();
  // The run that was going on leaves (and pays out as usual) once the file is read; the replay begins.
  for (int i = 0; i < 600 && !engine.Tape().Playing(); ++i) engine.Tick(1.0f / 60.0f);
  ASSERT_TRUE(engine.Tape().Playing());
  EXPECT_NE(&engine.Prefs(), &prefs) << "the replay plays on a copy";
  // The run just left may still have files to write. They must be on disk before the state below
  // is taken, or they would look like the replay's doing.
  engine.Tape().FlushFiles();
  const std::string stored = Dump(prefs);
  // The count also reveals a write that stores the same values again, which comparing the dumps
  // would miss.
  const std::uint64_t commits = prefs.Commits();
  const std::string last = ReadAll(dir.Path() / "replays" / "last"), best = ReadAll(dir.Path() / "replays" / "best");
  // An absent file reads as empty, and two empty strings would pass the comparison at the end.
  ASSERT_FALSE(last.empty());

  const Played p = PlayToTheEnd(engine);
  EXPECT_TRUE(p.ended);
  EXPECT_EQ(p.score, run.score);
  EXPECT_EQ(prefs.Commits(), commits) << "no coins, no best distance, nothing written";
  EXPECT_EQ(Dump(prefs), stored);
  Replays::Leave(engine);
  engine.Tick(1.0f / 60.0f);
  engine.Tick(1.0f / 60.0f);
  // Any recording made by mistake must have reached the disk before the two files are compared.
  engine.Tape().FlushFiles();
  EXPECT_EQ(&engine.Prefs(), &prefs) << "the real store is back";
  EXPECT_FALSE(engine.Tape().Playing());
  EXPECT_EQ(prefs.BestRunRows().size(), 1u) << "the replayed run's end is no best run of its own";
  EXPECT_EQ(ReadAll(dir.Path() / "replays" / "last"), last) << "a replay is not recorded";
  EXPECT_EQ(ReadAll(dir.Path() / "replays" / "best"), best);
  engine.UnloadAll();
}

// A save on file with the late game, in which the bot has driven one run to its end; its replays
// are written.
class RecordedRunTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(prefs.Open(dir.Path()));
    engine.SetPrefs(&prefs);
    engine.Tape().SetFolder(dir.Path() / "replays");
    LateGame(prefs);
    engine.Rng().Seed(8);
    run = RecordARun(engine);
    ASSERT_FALSE(run.cause.empty());
    engine.Tape().FlushFiles();
  }
  void TearDown() override { engine.UnloadAll(); }
  // The start menu with its best-runs page open.
  SceneObject* OpenBestRuns() {
    engine.LoadScene("BRXStartMenu");
    for (int i = 0; i < 3; ++i) engine.Tick(1.0f / 60.0f);
    SceneObject* page = engine.FindByName("MenuCanvas")->Find("BestRuns");
    if (!page) return nullptr;
    page->SetActive(true);
    engine.Tick(1.0f / 60.0f);
    return page;
  }
  // Presses WATCH BEST, waits for the file, and gives the page's note when nothing plays (empty
  // when a replay plays or no note shows).
  std::string WatchBestRefusal(SceneObject& page) {
    page.Find("Box/WatchBest")->Get<UiButton>()->Click();
    for (int i = 0; i < 120 && (Replays::Fetching(engine) || i < 2); ++i) {
      engine.Tick(1.0f / 60.0f);
      engine.Tape().FlushFiles();
    }
    const SceneObject* note = page.Find("Box/WatchNote");
    if (engine.Tape().Playing() || !note || !note->ActiveInHierarchy()) return "";
    return note->Get<UiText>()->text;
  }
  TempDir dir;
  SavedPrefs prefs;
  Engine engine;  // after the store it uses, so it goes first
  ReplayFile run;
};

// The menu's best-runs page plays the best replay, and says so when there is none to play.
TEST_F(RecordedRunTest, WatchBestOnTheBestRunsPagePlaysTheBestRun) {
  for (bool kept : {true, false}) {
    SCOPED_TRACE(kept ? "a best replay kept" : "its file gone");
    if (!kept) std::filesystem::remove(dir.Path() / "replays" / "best");
    SceneObject* page = OpenBestRuns();
    ASSERT_NE(page, nullptr);
    SceneObject* watch = page->Find("Box/WatchBest");
    ASSERT_TRUE(watch && watch->ActiveInHierarchy()) << "shown while a run is kept";
    watch->Get<UiButton>()->Click();
    for (int i = 0; i < 120 && !engine.Tape().Playing(); ++i) {
      engine.Tick(1.0f / 60.0f);
      engine.Tape().FlushFiles();
    }
    const SceneObject* note = engine.FindByName("MenuCanvas") ? engine.FindByName("MenuCanvas")->Find("BestRuns/Box/WatchNote") : nullptr;
    if (kept) {
      ASSERT_TRUE(engine.Tape().Playing());
      EXPECT_EQ(PlayToTheEnd(engine).score, run.score);
      Replays::Leave(engine);
      engine.Tick(1.0f / 60.0f);
      engine.Tick(1.0f / 60.0f);
    } else {
      EXPECT_FALSE(engine.Tape().Playing());
      EXPECT_EQ(engine.ActiveSceneName(), "BRXStartMenu");
      ASSERT_NE(note, nullptr);
      EXPECT_TRUE(note->ActiveInHierarchy()) << "the page says the replay cannot be played";
    }
  }
}

// The best run's file recorded under other rules (another tuning, or one from before files named
// theirs): WATCH BEST plays nothing and says so.
TEST_F(RecordedRunTest, WatchBestSaysWhenTheReplayWasRecordedUnderOtherRules) {
  ASSERT_EQ(run.rules, run_tuning::kRulesVersion) << "a run names the rules it was played under";
  for (const auto& [what, bytes] : {std::pair{"other rules", WithRules(run, run.rules + 1).Encode()},
                                    std::pair{"no rules", VersionOne(run)}}) {
    SCOPED_TRACE(what);
    {
      std::ofstream out(dir.Path() / "replays" / "best", std::ios::binary | std::ios::trunc);
      out << bytes;
    }
    SceneObject* page = OpenBestRuns();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(WatchBestRefusal(*page), "THIS REPLAY WAS RECORDED UNDER OTHER RULES");
  }
}

// The best file is the table's first run: a table restored from elsewhere ranks other runs, and
// WATCH BEST then says no replay of its best is kept rather than playing another run; a later run
// that the table does not rank first is no best file either, even where none is kept.
TEST_F(RecordedRunTest, TheBestFileFollowsTheBestRunsTableAcrossARestore) {
  BestRun restored = prefs.BestRunRows().front();
  restored.id = 0;
  restored.score = run.score + 100000;
  ASSERT_TRUE(prefs.ReplaceBestRuns({restored}));

  SceneObject* page = OpenBestRuns();
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(WatchBestRefusal(*page), "NO REPLAY OF THIS BEST RUN IS KEPT");

  std::filesystem::remove(dir.Path() / "replays" / "best");
  engine.LoadScene("BRXRun");
  AutoplayBot bot(engine, BotSkill::Expert);
  engine.SetInputSource(&bot);
  for (int i = 0; i < kMostFrames; ++i) {
    engine.Tick(1.0f / 60.0f);
    if (const auto& last = engine.Tape().LastRecorded(); last && last->seed != run.seed && !last->cause.empty()) break;
  }
  engine.SetInputSource(nullptr);
  ASSERT_NE(engine.Tape().LastRecorded()->seed, run.seed);
  ASSERT_LT(engine.Tape().LastRecorded()->score, restored.score);
  engine.Tape().FlushFiles();
  EXPECT_TRUE(std::filesystem::exists(dir.Path() / "replays" / "last"));
  EXPECT_FALSE(std::filesystem::exists(dir.Path() / "replays" / "best")) << "a run the table ranks below its best";
}

// [SECTION] the game-over screen's WATCH REPLAY ------------------------------------------------------

TEST(ReplayTest, WatchReplayOnTheGameOverScreenPaysOnceAndPlaysTheRunJustFinished) {
  SavedPrefs stored;
  Engine engine;
  engine.SetPrefs(&stored);
  LateGame(stored);
  engine.Rng().Seed(12);
  AutoplayBot bot(engine, BotSkill::Expert);
  engine.SetInputSource(&bot);
  RegisterScenes(engine);
  engine.LoadScene("BRXRun");
  auto screenShows = [&] {
    const BRXGameController* c = BRXGameController::instance.Get();
    const SceneObject* screen = c ? c->gameOverCanvas.Get() : nullptr;
    return screen && screen->ActiveInHierarchy();
  };
  for (int i = 0; i < kMostFrames && !screenShows(); ++i) engine.Tick(1.0f / 60.0f);
  ASSERT_TRUE(screenShows());
  engine.SetInputSource(nullptr);  // the player takes over at the first game over
  const BRXGameController& c = *BRXGameController::instance.Get();
  const int score = c.score;
  const float distance = c.totalDistanceTravelled;
  const int coins = stored.GetInt("SavedCoins");
  SceneObject* watch = engine.FindByName("GameOverCanvas")->Find("Base/WatchReplay");
  ASSERT_NE(watch, nullptr);
  watch->Get<UiButton>()->Click();
  for (int i = 0; i < 120 && !engine.Tape().Playing(); ++i) engine.Tick(1.0f / 60.0f);
  ASSERT_TRUE(engine.Tape().Playing());
  EXPECT_NE(&engine.Prefs(), &stored);
  EXPECT_EQ(stored.GetInt("SavedCoins"), coins + score) << "paid once, as leaving by MENU";
  const SceneObject* panel = engine.FindByName("ReplayCanvas");
  ASSERT_NE(panel, nullptr) << "the badge and its controls show";
  const Played p = PlayToTheEnd(engine);
  EXPECT_TRUE(p.ended);
  EXPECT_EQ(p.score, score);
  EXPECT_EQ(p.distance, distance);
  EXPECT_TRUE(engine.FindByName("ReplayCanvas")->Find("Ended")->ActiveInHierarchy()) << "it says it has ended";
  EXPECT_EQ(engine.ActiveSceneName(), "BRXRun") << "the run's own last click (WATCH REPLAY) does not start another";
  EXPECT_EQ(stored.GetInt("SavedCoins"), coins + score) << "the replay's own payout stays in its copy";

  Replays::WatchAgain(engine);
  engine.Tick(1.0f / 60.0f);
  EXPECT_TRUE(engine.Tape().Playing() && !engine.Tape().Ended()) << "from its first frame";
  const Played again = PlayToTheEnd(engine);
  EXPECT_EQ(again.score, score);
  EXPECT_EQ(again.distance, distance);
  EXPECT_EQ(stored.GetInt("SavedCoins"), coins + score);
  engine.UnloadAll();
  EXPECT_EQ(&engine.Prefs(), &stored) << "closing the game mid-replay gives the real store back";
}
