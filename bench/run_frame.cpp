// run_frame — seeded autoplay runs of 10 simulated minutes of the real run scene, ticked at 60 Hz,
// once on a fresh save and once on a late-game one (armed vehicle, minigun, best distance 60 km).
// Times every frame (engine, game and bot), and apart from it the bot's Feed, which the engine
// calls inside Tick: the frame without the bot is the Tick's time less that frame's Feed. Counts
// heap allocations over the steady driving frames: running before and after, no template cloned
// (pickups, death effects) and no scene loaded.
// One line per save: BENCH run_frame save=<fresh|late> median_us=<f> p99_us=<f> allocs_per_frame=<f>
//   detector_peak=<n> frame_us=<f> frame_p99_us=<f> bot_us=<f>
//   median_us and p99_us: the whole Tick; frame_*: the Tick without the bot; bot_us: the bot's
//   Feed (medians over every frame); detector_peak: the most zombies the turret's detector held at once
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

void Bench(const char* save, const std::function<void(SavedPrefs&)>& progress) {
  Engine engine;
  SavedPrefs prefs;  // memory only: every bench starts from its own install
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
  const int warmup = 600;
  const int frames = 10 * 60 * 60;
  for (int i = 0; i < warmup; ++i) engine.Tick(dt);
  timedBot.TakeMicroseconds();

  std::vector<double> us, gameUs, botUs;
  for (auto* v : {&us, &gameUs, &botUs}) v->reserve(frames);
  std::uint64_t steadyFrames = 0, steadyAllocs = 0;
  std::size_t detectorPeak = 0;
  for (int i = 0; i < frames; ++i) {
    const bool before = Driving();
    const auto clones = engine.ClonesMade(), loads = engine.ScenesLoaded();
    const auto allocs = alloc_counter::Allocations();
    const auto t0 = std::chrono::steady_clock::now();
    engine.Tick(dt);
    const auto t1 = std::chrono::steady_clock::now();
    const auto made = alloc_counter::Allocations() - allocs;
    const double tick = std::chrono::duration<double, std::micro>(t1 - t0).count();
    const double thinking = timedBot.TakeMicroseconds();
    us.push_back(tick);
    gameUs.push_back(tick - thinking);
    botUs.push_back(thinking);
    if (before && Driving() && engine.ClonesMade() == clones && engine.ScenesLoaded() == loads) {
      ++steadyFrames;
      steadyAllocs += made;
    }
    detectorPeak = std::max(detectorPeak, DetectorEntries());
  }
  const FrameStats s = FrameStats::Of(std::move(us));
  const FrameStats game = FrameStats::Of(std::move(gameUs));
  const FrameStats thinking = FrameStats::Of(std::move(botUs));
  std::printf("run_frame: %s save, %d frames (10 simulated minutes), %llu steady driving frames, %zu objects at the end\n",
              save, frames, static_cast<unsigned long long>(steadyFrames), engine.ObjectCount());
  std::printf("BENCH run_frame save=%s median_us=%.2f p99_us=%.2f allocs_per_frame=%.3f detector_peak=%zu "
              "frame_us=%.2f frame_p99_us=%.2f bot_us=%.2f\n",
              save, s.median, s.p99,
              steadyFrames ? static_cast<double>(steadyAllocs) / static_cast<double>(steadyFrames) : 0.0, detectorPeak,
              game.median, game.p99, thinking.median);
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
