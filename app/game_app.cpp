#include "app/game_app.h"

#include <cstdio>

#include "core/engine.h"
#include "core/log.h"
#include "core/random.h"
#include "core/saved_prefs.h"
#include "core/scene.h"
#include "core/scene_object.h"
#include "platform/headless/headless_loop.h"
#include "platform/headless/headless_media.h"
#include "scenes/demo/demo_announcer.h"
#include "scenes/demo/demo_gate.h"
#include "scenes/scene_list.h"

namespace {
constexpr double kDefaultHeadlessSeconds = 10;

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
  std::printf("demo: saved progress holds DemoRuns = %d\n", engine.Prefs().GetInt("DemoRuns"));
}
}  // namespace

int GameApp::Run(const AppOptions& options) {
  if (!options.headless) Log::Info("no window backend in this build yet; running headless");
  return RunHeadless(options);
}

int GameApp::RunHeadless(const AppOptions& options) {
  Engine engine;
  SavedPrefs prefs;
  prefs.Open(options.saveDir.empty() ? SavedPrefs::DefaultDir() : std::filesystem::path(options.saveDir));
  engine.SetPrefs(&prefs);
  HeadlessMedia media;
  engine.SetMedia(&media);
  engine.Rng().Seed(options.seed);

  RegisterScenes(engine);
  const std::string first = options.scene.empty() ? FirstSceneName() : options.scene;
  if (!engine.HasScene(first)) {
    Log::Error("no scene named '", first, "'");
    return 2;
  }
  engine.LoadScene(first);

  HeadlessLoop loop(engine);
  loop.RunSeconds(options.seconds >= 0 ? options.seconds : kDefaultHeadlessSeconds);
  PrintDemoSummary(engine);
  return 0;
}
