// run_frame — a seeded autoplay run of 10 simulated minutes of the real run scene, ticked at 60 Hz.
// Times every frame (engine, game and bot); counts heap allocations over the steady driving frames:
// running before and after, no template cloned (pickups, death effects) and no scene loaded.
// Last line: BENCH run_frame median_us=<f> p99_us=<f> allocs_per_frame=<f>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <vector>

#include "app/autoplay_bot.h"
#include "bench/alloc_counter.h"
#include "bench/bench_stats.h"
#include "core/engine.h"
#include "core/log.h"
#include "core/random.h"
#include "core/saved_prefs.h"
#include "platform/headless/headless_media.h"
#include "run/brx_game_controller.h"
#include "scenes/scene_list.h"

namespace {
bool Driving() {
  const auto* c = Brixvale::BRXGameController::instance.Get();
  return c && c->canSteer && !c->isGameOver && !c->isPaused && !c->RunHeld();
}
}  // namespace

int main() {
  Log::SetEcho(false);
  Engine engine;
  SavedPrefs prefs;  // memory only: every run starts from a fresh install
  engine.SetPrefs(&prefs);
  HeadlessMedia media;
  engine.SetMedia(&media);
  engine.Rng().Seed(2026);
  RegisterScenes(engine);
  engine.LoadScene(FirstSceneName());
  AutoplayBot bot(engine);
  engine.SetInputSource(&bot);

  const float dt = 1.0f / 60.0f;
  const int warmup = 600;
  const int frames = 10 * 60 * 60;
  for (int i = 0; i < warmup; ++i) engine.Tick(dt);

  std::vector<double> us;
  us.reserve(frames);
  std::uint64_t steadyFrames = 0, steadyAllocs = 0;
  for (int i = 0; i < frames; ++i) {
    const bool before = Driving();
    const auto clones = engine.ClonesMade(), loads = engine.ScenesLoaded();
    const auto allocs = alloc_counter::Allocations();
    const auto t0 = std::chrono::steady_clock::now();
    engine.Tick(dt);
    const auto t1 = std::chrono::steady_clock::now();
    const auto made = alloc_counter::Allocations() - allocs;
    us.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
    if (before && Driving() && engine.ClonesMade() == clones && engine.ScenesLoaded() == loads) {
      ++steadyFrames;
      steadyAllocs += made;
    }
  }
  const FrameStats s = FrameStats::Of(std::move(us));
  std::printf("run_frame: %d frames (10 simulated minutes), %llu steady driving frames, %zu objects at the end\n",
              frames, static_cast<unsigned long long>(steadyFrames), engine.ObjectCount());
  std::printf("BENCH run_frame median_us=%.2f p99_us=%.2f allocs_per_frame=%.3f\n", s.median, s.p99,
              steadyFrames ? static_cast<double>(steadyAllocs) / static_cast<double>(steadyFrames) : 0.0);
  return 0;
}
