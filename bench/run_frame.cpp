// run_frame — seeded autoplay runs of 10 simulated minutes of the real run scene, ticked at 60 Hz,
// once on a fresh save and once on a late-game one (armed vehicle, minigun, best distance 60 km).
// Times every frame (engine, game and bot), and apart from it the bot's Feed, which the engine
// calls inside Tick: the frame without the bot is the Tick's time less that frame's Feed. Counts
// heap allocations over the steady driving frames: running before and after, no template cloned
// (pickups, death effects) and no scene loaded.
// One line per save: BENCH run_frame save=<fresh|late> median_us=<f> p99_us=<f> allocs_per_frame=<f>
//   detector_peak=<n> frame_us=<f> frame_p99_us=<f> bot_us=<f>
//   median_us and p99_us: the whole Tick; frame_*: the Tick without the bot, each frame's least over
//   three identical seeded passes; bot_us: the bot's Feed (medians over every frame); detector_peak: the most zombies the turret's detector held at once
#include <chrono>
#include <cstdio>
#include <functional>
#include <vector>

#include "app/autoplay_bot.h"
#include "bench/alloc_counter.h"
#include "bench/bench_stats.h"
#include "bench/timed_input_source.h"
#include "combat/turret_auto_aim.h"
#include "core/engine.h"
#include "core/log.h"
#include "core/random.h"
#include "core/saved_prefs.h"
#include "core/scene_object.h"
#include "platform/headless/headless_media.h"
#include "run/brx_game_controller.h"
#include "run/brx_player.h"
#include "scenes/run/run_tuning.h"
#include "scenes/scene_list.h"
#include "scenes/sounds.h"

namespace {
constexpr int kWarmup = 600;
constexpr int kFrames = 10 * 60 * 60;
constexpr int kPasses = 3;

bool Driving() {
  const auto* c = Brixvale::BRXGameController::instance.Get();
  return c && c->canSteer && !c->isGameOver && !c->isPaused && !c->RunHeld();
}

std::size_t DetectorEntries() {
  const auto* c = Brixvale::BRXGameController::instance.Get();
  const auto* player = c ? c->GetPlayer() : nullptr;
  const auto* aim = player ? player->Owner().GetInChildren<TurretAutoAim>() : nullptr;
  return aim ? aim->detectedZombies.size() : 0;
}

struct Pass {
  std::vector<double> tick, game, bot;  // per frame: the whole Tick, the Tick without the bot, the bot
  std::uint64_t steadyFrames = 0, steadyAllocs = 0;
  std::size_t detectorPeak = 0, objects = 0;
};

Pass Play(const std::function<void(SavedPrefs&)>& progress) {
  Engine engine;
  SavedPrefs prefs;  // memory only: every pass starts from its own install
  progress(prefs);
  engine.SetPrefs(&prefs);
  HeadlessMedia media;
  media.Prepare(sounds::kAll);
  engine.SetMedia(&media);
  engine.Rng().Seed(2026);
  RegisterScenes(engine);
  engine.LoadScene(run_tuning::kSceneName);
  AutoplayBot bot(engine);
  TimedInputSource timedBot(bot);
  engine.SetInputSource(&timedBot);

  const float dt = 1.0f / 60.0f;
  for (int i = 0; i < kWarmup; ++i) engine.Tick(dt);
  timedBot.TakeMicroseconds();

  Pass pass;
  for (auto* v : {&pass.tick, &pass.game, &pass.bot}) v->reserve(kFrames);
  for (int i = 0; i < kFrames; ++i) {
    const bool before = Driving();
    const auto clones = engine.ClonesMade(), loads = engine.ScenesLoaded();
    const auto allocs = alloc_counter::Allocations();
    const auto t0 = std::chrono::steady_clock::now();
    engine.Tick(dt);
    const auto t1 = std::chrono::steady_clock::now();
    const auto made = alloc_counter::Allocations() - allocs;
    const double tick = std::chrono::duration<double, std::micro>(t1 - t0).count();
    const double thinking = timedBot.TakeMicroseconds();
    pass.tick.push_back(tick);
    pass.game.push_back(tick - thinking);
    pass.bot.push_back(thinking);
    if (before && Driving() && engine.ClonesMade() == clones && engine.ScenesLoaded() == loads) {
      ++pass.steadyFrames;
      pass.steadyAllocs += made;
    }
    pass.detectorPeak = std::max(pass.detectorPeak, DetectorEntries());
  }
  pass.objects = engine.ObjectCount();
  return pass;
}

void Bench(const char* save, const std::function<void(SavedPrefs&)>& progress) {
  Pass first = Play(progress);
  // The same seeded frames again: each frame's game time is its least over the passes, which keeps
  // what the game does in a slow frame and drops the timer interrupts and preemptions that land in
  // about one frame in a hundred at this frame cost.
  std::vector<double> game = first.game;
  for (int k = 1; k < kPasses; ++k) {
    const Pass again = Play(progress);
    for (std::size_t i = 0; i < game.size() && i < again.game.size(); ++i) game[i] = std::min(game[i], again.game[i]);
  }
  const FrameStats s = FrameStats::Of(std::move(first.tick));
  const FrameStats g = FrameStats::Of(std::move(game));
  const FrameStats thinking = FrameStats::Of(std::move(first.bot));
  std::printf("run_frame: %s save, %d frames (10 simulated minutes) × %d passes, %llu steady driving frames, "
              "%zu objects at the end\n",
              save, kFrames, kPasses, static_cast<unsigned long long>(first.steadyFrames), first.objects);
  std::printf("BENCH run_frame save=%s median_us=%.2f p99_us=%.2f allocs_per_frame=%.3f detector_peak=%zu "
              "frame_us=%.2f frame_p99_us=%.2f bot_us=%.2f\n",
              save, s.median, s.p99,
              first.steadyFrames ? static_cast<double>(first.steadyAllocs) / static_cast<double>(first.steadyFrames) : 0.0,
              first.detectorPeak, g.median, g.p99, thinking.median);
}
}  // namespace

int main() {
  Log::SetEcho(false);
  Bench("fresh", [](SavedPrefs&) {});
  Bench("late", [](SavedPrefs& p) {
    p.SetInt("SelectedVehicle", 2);
    p.SetInt("WeaponSelected", 1);
    p.SetInt("SelectedWeapon", 3);
    p.SetFloat("HighestDistance", 60000);
  });
  return 0;
}
