#include "app/game_app.h"

#include <cstdio>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "app/autoplay_bot.h"
#include "app/layout_check.h"
#include "app/run_report.h"
#include "core/clock.h"
#include "core/engine.h"
#include "core/input.h"
#include "core/log.h"
#include "core/prefs_backup.h"
#include "core/random.h"
#include "core/run_tape.h"
#include "core/saved_prefs.h"
#include "core/scene.h"
#include "core/scene_object.h"
#include "core/scripted_input.h"
#include "core/web_client.h"
#include "core/whole_file.h"
#include "menu/vehicle_selection.h"
#include "menu/weapon_selection.h"
#include "platform/headless/headless_media.h"
#include "platform/sdl/sdl_platform.h"
#include "progress/player_settings.h"
#include "progress/saved_keys.h"
#include "run/object_pooler.h"
#include "run/replays.h"
#include "scenes/demo/demo_announcer.h"
#include "scenes/demo/demo_gate.h"
#include "scenes/run/run_tuning.h"
#include "scenes/scene_list.h"
#include "scenes/sounds.h"
#include "services/desktop_services.h"

namespace {
constexpr double kDefaultHeadlessSeconds = 10;
constexpr float kFrameSeconds = 1.0f / 60.0f;

void PrintDemoSummary(Engine& engine) {
  SceneObject* gate = engine.FindByName("Gate");
  SceneObject* announcer = engine.FindByName("Announcer");
  if (!gate || !announcer) return;
  const auto* g = gate->Get<DemoGate>();
  const auto* a = announcer->Get<DemoAnnouncer>();
  std::printf("demo: %.2f s simulated in %llu frames\n", engine.Time().time,
              static_cast<unsigned long long>(engine.FrameCount()));
  std::printf("demo: trigger entered %d times, left %d times\n", g->entered, g->exited);
  std::printf("demo: routine %s, delayed call %s, repeating call ran %d times\n",
              a->routineDone ? "finished" : "still waiting", a->announced ? "ran" : "pending", a->ticks);
  std::printf("demo: saved progress holds DemoRuns = %d\n", engine.Prefs().GetInt(SavedKeys::DemoRuns));
}

void PrintRunSummary(const RunReport& report) {
  const auto& runs = report.Runs();
  for (std::size_t i = 0; i < runs.size(); ++i) {
    const auto& r = runs[i];
    std::printf("run %zu: %.0f units, score %d, %s, %lld revives, %lld coins paid\n", i + 1, r.distance, r.score,
                r.gameOverCause ? r.gameOverCause->c_str() : "still driving", r.revives, r.coinsPaid);
  }
  if (report.MenuVisits() > 0) std::printf("start menu: %lld visits\n", report.MenuVisits());
  for (const auto& p : report.Purchases())
    std::printf("bought %s for %d coins, %d left\n", p.key.c_str(), p.price, p.balanceAfter);
  for (const auto& s : report.Selections()) std::printf("selected %s %d\n", s.key.c_str(), s.index);
  for (const auto& c : report.Claims()) {
    if (c.item.empty())
      std::printf("claimed daily reward %d: %d coins\n", c.slot + 1, c.coins);
    else
      std::printf("claimed daily reward %d: %s\n", c.slot + 1, c.item.c_str());
  }
  for (int prize : report.Spins()) std::printf("spun the wheel: %d coins\n", prize);
}

// Saved progress, the seed and the build; the first scene is asked for. False for an unknown scene.
// The seed of this launch: the one asked for, else one from the system, so every launch drives
// a different street.
std::uint64_t SeedOf(const AppOptions& options) {
  if (options.seed) return *options.seed;
  std::random_device entropy;
  return (static_cast<std::uint64_t>(entropy()) << 32) ^ entropy();
}

// A player at a window, who can be told in a message box (not a bot, a benchmark or a timed run).
bool PlayerAtWindow(const AppOptions& options) {
  return !options.headless && options.seconds < 0 && !options.autoplay && options.benchRender < 0;
}

// What writers killed before their rename left in the folders the game writes to.
void RemoveLeftovers(const SavedPrefs& prefs) {
  if (prefs.Persistent()) {  // the folder is this copy's, and may be written
    WholeFile::RemoveLeftovers(prefs.FilePath().parent_path());
    WholeFile::RemoveLeftovers(prefs.FilePath().parent_path() / "replays");
  }
  WholeFile::RemoveLeftovers(PrefsBackup::DocumentsDir(), PrefsBackup::kFileName);  // the player's folder: ours only
}

bool StartGame(Engine& engine, SavedPrefs& prefs, const AppOptions& options, std::uint64_t seed,
               std::unique_ptr<DesktopServices>& services) {
  prefs.SetKeyRules(&SavedKeys::Rules());
  const std::filesystem::path saveDir = options.saveDir.empty() ? SavedPrefs::DefaultDir() : std::filesystem::path(options.saveDir);
  prefs.Open(saveDir);
  if (prefs.InUse()) {
    // Playing on would show a fresh profile over the real one and lose this session's progress.
    const char* why = "Brixvale is already running with this save folder. Close the other copy first.";
    Log::Error("not starting: ", why);
    if (PlayerAtWindow(options)) SdlPlatform::ShowStartError(why);
    return false;
  }
  if (prefs.ReadOnly() && PlayerAtWindow(options)) {
    // The store said so in the log; a player is told before any progress is made and lost.
    const std::string why = "Brixvale cannot save in " + saveDir.string() + ": " + prefs.Unwritable() +
                            ".\n\nYou can play with the progress saved there, but nothing of this session will be saved.";
    SdlPlatform::ShowStartWarning(why.c_str());
  }
  RemoveLeftovers(prefs);
  engine.SetPrefs(&prefs);
  // Before the first scene, so nothing it plays is heard against the switches.
  engine.Audio().Set(PlayerSettings::SoundOn(prefs), PlayerSettings::MusicOn(prefs));
  engine.GetInput().Bindings().Load(prefs);
  if (prefs.Persistent()) engine.Tape().SetFolder(prefs.FilePath().parent_path() / "replays");
  engine.Rng().Seed(seed);
  Log::Info("seed ", seed);
  HouseAdSettings ads;
  if (options.adFill) ads.fill = *options.adFill;
  if (options.adDelay) ads.loadDelay = *options.adDelay;
  services = std::make_unique<DesktopServices>(engine, prefs.Persistent() ? prefs.FilePath().parent_path() : std::filesystem::path(),
                                               ads, HouseOffer::Defaults());
  Clock& clock = engine.GetClock();
  if (!options.timeZone.empty()) clock.SetTimeZone(options.timeZone);
  if (options.clock) {
    clock.SetSimulated(*options.clock);  // a local start is read in the zone just set
    Log::Info("simulated clock from ", clock.Now().ToIso8601(), " local (", clock.Zone().Name(), ")");
  }
  SceneSettings settings;
  // Headless play asks no service unless one is given, and then waits for each reply, so that a
  // seeded run replays; a window asks the scene's own service, without waiting.
  settings.webTime = !options.headless || !options.timeServer.empty();
  settings.timeServer = options.timeServer;
  engine.Web().SetWaitForReplies(options.headless);
  settings.services = services->Clients();
  settings.runStartAhead = options.startDistance;
  RegisterScenes(engine, settings);
  // The render benchmark measures the street, not the splash and the menu before it.
  const std::string first = !options.scene.empty() ? options.scene
                            : options.benchRender >= 0 ? run_tuning::kSceneName
                                                       : FirstSceneName();
  if (!engine.HasScene(first)) {
    Log::Error("no scene named '", first, "'");
    return false;
  }
  engine.LoadScene(first);
  return true;
}

ScriptedInput TapsOf(const AppOptions& options) {
  ScriptedInput script;
  for (const auto& t : options.taps) script.TapButton(t.button, static_cast<std::uint64_t>(t.at * 60.0 + 0.5) + 1);
  return script;
}

// Windowed play has no hook after a frame; the report watches at the start of the next one, ahead
// of whatever else feeds the input.
class ReportingSource : public InputSource {
 public:
  ReportingSource(RunReport& report, InputSource* inner) : report_(report), inner_(inner) {}
  void Feed(Input& input, std::uint64_t frame) override {
    report_.Observe();
    if (inner_) inner_->Feed(input, frame);
  }

 private:
  RunReport& report_;
  InputSource* inner_;
};

// A reader never sees half a report.
bool WriteFileWhole(const std::string& path, const std::string& text) {
  std::string error;
  if (WholeFile::Write(path, text, error)) return true;
  Log::Error(error);
  return false;
}
}  // namespace

int GameApp::Run(const AppOptions& options) {
  if (options.checkLayoutWidth > 0)
    return LayoutCheck::Run({static_cast<float>(options.checkLayoutWidth), static_cast<float>(options.checkLayoutHeight)});
  return options.headless ? RunHeadless(options) : RunWindowed(options);
}

int GameApp::RunWindowed(const AppOptions& options) {
  WindowedRun run;  // first: its launch time starts the start-up clock
  // The window counts frames and takes none as no count at all: less than one frame is refused.
  if (options.seconds >= 0 && static_cast<std::uint64_t>(options.seconds * 60.0 + 0.5) == 0) {
    Log::Error("--seconds ", options.seconds, " is less than one frame; a window plays at least one (1/60 s), "
               "or use --headless");
    return 2;
  }
  Engine engine;
  SavedPrefs prefs;
  std::unique_ptr<DesktopServices> services;
  const std::uint64_t seed = SeedOf(options);
  RunReport report(engine);  // before the store opens: its error lines count too
  if (!StartGame(engine, prefs, options, seed, services)) return 2;
  if (!options.replay.empty()) {
    std::string why;
    auto file = Brixvale::Replays::Read(options.replay, why, run_tuning::kRulesVersion);
    if (!file) {
      if (options.seconds < 0) SdlPlatform::ShowStartError(why.c_str());
      return 2;
    }
    Brixvale::Replays::Watch(engine, std::move(*file));  // instead of the start-up scene
  }
  AutoplayBot bot(engine, options.botSkill, seed);
  ScriptedInput taps = TapsOf(options);
  const bool bench = options.benchRender >= 0;
  InputSource* play = options.autoplay || bench ? static_cast<InputSource*>(&bot) : options.taps.empty() ? nullptr : &taps;
  ReportingSource watched(report, play);
  engine.SetInputSource(options.report.empty() ? play : &watched);

  run.seconds = options.seconds;
  run.screenshot = options.screenshot;
  run.benchSeconds = options.benchRender;
  run.debugShapes = options.debugShapes;
  if (options.windowWidth > 0) {
    run.width = options.windowWidth;
    run.height = options.windowHeight;
  }
  run.clips = sounds::kAll;
  run.overlay = [](std::vector<std::string>& lines) {
    int used = 0, total = 0;
    if (const auto* pool = Brixvale::ObjectPooler::poolerInstance.Get())
      for (const auto& kind : pool->typesOfObjectsToPool)
        for (const auto& copy : kind.listOfPooledObjects) {
          ++total;
          used += copy && copy->ActiveInHierarchy();
        }
    char buf[64];
    std::snprintf(buf, sizeof buf, "pool in use %d of %d", used, total);
    lines.emplace_back(buf);
  };
  const int code = SdlPlatform().Run(engine, run);
  if (code == SdlPlatform::kNoWindow && options.seconds < 0 && !bench) {
    // A machine without a display still shows the game: the bot drives a minute headless.
    Log::Info("no window could be opened (no display?); the bot drives a minute headless instead — "
              "run with --headless, or under xvfb-run, to choose");
    prefs.Close();  // the headless game opens the store itself
    AppOptions watch = options;
    watch.headless = true;
    watch.autoplay = true;
    watch.seconds = 60;
    return RunHeadless(watch);
  }
  report.Observe();
  engine.UnloadAll();  // closing the game: a run left open is paid out
  services.reset();
  report.Close();
  const bool written = options.report.empty() || WriteFileWhole(options.report, report.Json(seed, options.seconds));
  return written ? code : 1;
}

namespace {
// A recorded run, played headless on the saved values it carries: no store is opened, no
// outside service started, and the report is that of the run as it was played.
int PlayReplayHeadless(const AppOptions& options, Engine& engine) {
  std::string why;
  auto file = Brixvale::Replays::Read(options.replay, why, run_tuning::kRulesVersion);
  if (!file) return 2;
  RunReport report(engine);
  SceneSettings settings;
  settings.webTime = false;
  RegisterScenes(engine, settings);
  const std::uint64_t seed = file->seed;
  const std::uint64_t frames = file->FrameCount();
  double seconds = 0;  // real seconds of the run as it was played
  for (const ReplayFile::Step& s : file->steps) seconds += static_cast<double>(s.seconds) * s.frames;
  Brixvale::Replays::Watch(engine, std::move(*file));
  // The scene takes over in the first frame; the last frame of the file ends the replay.
  for (std::uint64_t i = 0; i <= frames + 1 && !engine.Tape().Ended(); ++i) {
    engine.Tick(kFrameSeconds);
    report.Observe();
  }
  engine.UnloadAll();
  report.Close();
  PrintRunSummary(report);
  if (!options.report.empty() && !WriteFileWhole(options.report, report.Json(seed, seconds))) {
    Log::Error("could not write the report to ", options.report);
    return 1;
  }
  return 0;
}
}  // namespace

int GameApp::RunHeadless(const AppOptions& options) {
  Log::SetEchoInfo(options.verbose || (!options.autoplay && options.replay.empty()));  // a bot or a replay drives: its summary only
  Engine engine;
  SavedPrefs prefs;
  HeadlessMedia media;
  media.Prepare(sounds::kAll);
  engine.SetMedia(&media);
  if (!options.replay.empty()) return PlayReplayHeadless(options, engine);
  std::unique_ptr<DesktopServices> services;
  const std::uint64_t seed = SeedOf(options);
  RunReport report(engine);  // before the store opens: its error lines count too
  if (!StartGame(engine, prefs, options, seed, services)) return 2;

  AutoplayBot bot(engine, options.botSkill, seed);
  ScriptedInput taps = TapsOf(options);
  if (options.autoplay)
    engine.SetInputSource(&bot);
  else if (!options.taps.empty())
    engine.SetInputSource(&taps);
  const double seconds = options.seconds >= 0 ? options.seconds : kDefaultHeadlessSeconds;
  const auto frames = static_cast<std::uint64_t>(seconds * 60.0 + 0.5);
  for (std::uint64_t i = 0; i < frames && !engine.QuitRequested(); ++i) {
    engine.Tick(kFrameSeconds);
    report.Observe();
  }

  PrintDemoSummary(engine);
  engine.UnloadAll();  // closing the game: a run left open is paid out
  services.reset();
  report.Close();
  PrintRunSummary(report);
  const bool written = options.report.empty() || WriteFileWhole(options.report, report.Json(seed, seconds));
  if (!written) {
    Log::Error("could not write the report to ", options.report);
    return 1;
  }
  return 0;
}
