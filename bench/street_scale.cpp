// street_scale — the real run scene with its pool scaled (every entry's copies × 1 and × 10) and
// the street held at N active road objects (10 to 10000), ticked at 60 Hz with nobody steering;
// beside it, two bare Bullet collision worlds holding the same colliders, stepped over the same
// frames.
//
// The street: N copies taken from the pool with GetSpecificObject, in the spawner's own kind
// proportions, kept ahead of the vehicle (see bench/street_fill.h) so that none touches it or goes
// back to the pool, a share of the zombies held in the turret detector's reach as a horde is; the
// spawner is off, and the controller's distance gates are at 0 so that gated kinds (hordes, big
// zombies, civilians) do not switch themselves off. A pool entry placed from is raised to what the
// street takes from it when its scaled amount is short, so N is always exact; pooled=M counts
// every copy in the pool after that. The vehicle is the late game's, armed (its detector is on);
// its health and fuel are refilled before each frame (fuel burns while driving).
//
// The bare worlds: one copy of every collider in the engine's world (shape at world scale, group =
// its layer's bit, mask = the engine's layer row, triggers without contact response), following
// its collider after each frame and stepped once for every physics step the engine ran in that
// frame (see bench/bare_collision_world.h). The fair floor is tuned as the game's world, its timing
// including the placing of what moved; the default one is Bullet's stock world and step. ratio is
// the frame against the fair floor, ratio_default against the stock step. The pairs per collider
// (the fair floor's, averaged over the frames) show how much the objects meet. Allocations are
// counted inside Engine::Tick. One line per case:
//   BENCH street_scale active=<N> pooled=<M> frame_us=<f> p99_us=<f> bare_collision_us=<f> ratio=<f>
//     bare_default_us=<f> ratio_default=<f> allocs_per_frame=<f>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "bench/alloc_counter.h"
#include "bench/bare_collision_world.h"
#include "bench/bench_stats.h"
#include "bench/street_fill.h"
#include "core/collider.h"
#include "core/engine.h"
#include "core/log.h"
#include "core/physics.h"
#include "core/random.h"
#include "core/saved_prefs.h"
#include "core/scene.h"
#include "core/scene_object.h"
#include "platform/headless/headless_media.h"
#include "run/brx_game_controller.h"
#include "run/brx_player.h"
#include "run/object_pooler.h"
#include "scenes/run_scene.h"
#include "scenes/sounds.h"

namespace {
using Brixvale::BRXGameController;
using Brixvale::ObjectPooler;

constexpr const char* kScene = "StreetScale";

// The run scene as built, then tuned before its first frame (the pool fills at its start).
void BuildScaledRun(Scene& scene, int poolScale, int active) {
  BuildRunScene(scene);
  auto* pool = scene.FindByName("ObjectPool")->Get<ObjectPooler>();
  auto* c = scene.FindByName("GameController")->Get<BRXGameController>();
  c->isSpawning = false;
  c->groupZombies = c->standingBigZombies = c->runningBigZombies = c->civilianSpawnDistance = 0;
  std::map<std::string, int> wanted;
  for (const std::string& kind : StreetFill::Kinds(*c, active)) ++wanted[kind];
  for (auto& entry : pool->typesOfObjectsToPool)
    entry.timesToPool = std::max(entry.timesToPool * poolScale, wanted[entry.itemName]);
}

std::size_t Pooled(const ObjectPooler& pool) {
  std::size_t n = 0;
  for (const auto& entry : pool.typesOfObjectsToPool) n += entry.listOfPooledObjects.size();
  return n;
}

void CollectColliders(Engine& engine, BareCollisionWorld& bare) {
  bare.Clear();
  for (Scene* scene : {&engine.ActiveScene(), &engine.KeptScene()})
    for (const auto& o : scene->Objects()) {
      if (!o->ActiveInHierarchy()) continue;
      for (const auto& component : o->Components())
        if (const auto* c = dynamic_cast<const Collider*>(component.get()); c && c->IsActiveAndEnabled() && !c->Removed())
          bare.Add(*c);
    }
}

// The world follows the engine's colliders, then is stepped as often as the engine stepped; the
// microseconds the steps took (which, tuned as the game, include placing what moved).
double TimeSteps(BareCollisionWorld& world, std::uint64_t steps) {
  world.Follow();
  const auto t0 = std::chrono::steady_clock::now();
  for (std::uint64_t s = 0; s < steps; ++s) world.Step();
  const auto t1 = std::chrono::steady_clock::now();
  return std::chrono::duration<double, std::micro>(t1 - t0).count();
}

void Refill(BRXGameController& c) {
  if (Brixvale::BRXPlayer* p = c.GetPlayer()) {
    p->health = p->healthMax;
    p->fuel = p->fuelMax;
  }
}

float VehicleZ(const BRXGameController& c) {
  const Brixvale::BRXPlayer* p = c.GetPlayer();
  return p ? p->Owner().Position().z : 0;
}

void Bench(int active, int poolScale) {
  Engine engine;
  SavedPrefs prefs;  // memory only: no tutorial, and the late game's armed vehicle, whose detector meets zombies
  prefs.SetInt("SelectedVehicle", 2);
  prefs.SetInt("WeaponSelected", 1);
  prefs.SetInt("SelectedWeapon", 3);
  engine.SetPrefs(&prefs);
  HeadlessMedia media;
  media.Prepare(sounds::kAll);
  engine.SetMedia(&media);
  engine.Rng().Seed(2026);
  engine.RegisterScene(kScene, [=](Scene& scene) { BuildScaledRun(scene, poolScale, active); });
  engine.LoadScene(kScene);

  const float dt = 1.0f / 60.0f;
  for (int i = 0; i < 90; ++i) engine.Tick(dt);  // past the start delay: driving, pool filled
  BRXGameController& c = *BRXGameController::instance.Get();
  ObjectPooler& pool = *ObjectPooler::poolerInstance.Get();
  StreetFill street;
  if (!street.Fill(pool, c, active)) std::printf("street_scale: the pool ran short of a kind\n");
  for (int i = 0; i < 600; ++i) {  // warm up: every copy started, pair tables at their peak
    Refill(c);
    street.KeepAhead(VehicleZ(c));
    engine.Tick(dt);
  }

  Physics& physics = engine.GetPhysics();
  BareCollisionWorld bare(physics, BareCollisionWorld::Tuning::Game);
  BareCollisionWorld stock(physics, BareCollisionWorld::Tuning::Stock);
  CollectColliders(engine, bare);
  CollectColliders(engine, stock);
  int rebuilds = 0;
  const int frames = 3000;
  std::vector<double> frameUs, bareUs, stockUs;
  frameUs.reserve(frames);
  bareUs.reserve(frames);
  stockUs.reserve(frames);
  double pairs = 0, touching = 0;
  std::uint64_t allocs = 0;
  for (int i = 0; i < frames; ++i) {
    Refill(c);
    street.KeepAhead(VehicleZ(c));
    const auto before = alloc_counter::Allocations();
    const auto t0 = std::chrono::steady_clock::now();
    engine.Tick(dt);
    const auto t1 = std::chrono::steady_clock::now();
    allocs += alloc_counter::Allocations() - before;
    frameUs.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());

    if (bare.Count() != physics.ColliderCount()) {
      CollectColliders(engine, bare);
      CollectColliders(engine, stock);
      ++rebuilds;
    }
    const std::uint64_t steps = engine.PhysicsStepsLastFrame();
    bareUs.push_back(TimeSteps(bare, steps));
    stockUs.push_back(TimeSteps(stock, steps));
    pairs += static_cast<double>(bare.PairCount());
    touching += static_cast<double>(bare.TouchingCount());
  }
  const FrameStats f = FrameStats::Of(std::move(frameUs));
  const FrameStats b = FrameStats::Of(std::move(bareUs));
  const FrameStats d = FrameStats::Of(std::move(stockUs));
  const double perCollider = static_cast<double>(frames) * static_cast<double>(std::max<std::size_t>(bare.Count(), 1));
  std::printf("street_scale: %d frames, %d road objects active at the end, %zu colliders (bare %zu, %d rebuilds), "
              "%zu objects, %zu live behaviours, %s; per collider %.3f broadphase pairs, %.3f touching\n",
              frames, street.ActiveCount(), physics.ColliderCount(), bare.Count(), rebuilds, engine.ObjectCount(),
              engine.ActiveBehaviourCount(), c.isGameOver ? "run over" : "still driving", pairs / perCollider,
              touching / perCollider);
  std::printf("BENCH street_scale active=%d pooled=%zu frame_us=%.2f p99_us=%.2f bare_collision_us=%.2f ratio=%.2f "
              "bare_default_us=%.2f ratio_default=%.2f allocs_per_frame=%.3f\n",
              active, Pooled(pool), f.median, f.p99, b.median, b.median > 0 ? f.median / b.median : 0.0, d.median,
              d.median > 0 ? f.median / d.median : 0.0, static_cast<double>(allocs) / frames);
}
}  // namespace

// With two arguments (N, pool scale) one case runs, for a profiler.
int main(int argc, char** argv) {
  Log::SetEcho(false);
  if (argc == 3) {
    Bench(std::atoi(argv[1]), std::atoi(argv[2]));
    return 0;
  }
  for (int active : {10, 100, 1000, 3000, 10000}) Bench(active, 1);
  for (int active : {10, 100, 1000}) Bench(active, 10);
  return 0;
}
