// engine_tick — one street's worth of engine work per frame: 300 objects, 50 of them active with
// moving colliders and a few behaviours each, passing trigger gates; ticked at 60 Hz.
// Last line: BENCH engine_tick median_us=<f> p99_us=<f> allocs_per_frame=<f>
#include <chrono>
#include <cstdio>
#include <vector>

#include "bench/alloc_counter.h"
#include "bench/bench_stats.h"
#include "core/behaviour.h"
#include "core/collider.h"
#include "core/engine.h"
#include "core/log.h"
#include "core/physics.h"
#include "core/random.h"
#include "core/scene.h"
#include "core/scene_object.h"
#include "core/scheduler.h"
#include "platform/headless/headless_media.h"

namespace {

class Roller : public Behaviour {
 public:
  float speed = 5;
  void OnFrame() override {
    SceneObject& o = Owner();
    Vec3 p = o.Position();
    p.z += speed * Time().deltaTime;
    // The wrap drops the overshoot, so each lap starts at exactly -60. At speed 8 the 120 units
    // take about 15 seconds.
    if (p.z > 60) p.z = -60;
    o.SetPosition(p);
  }
};

class Wobbler : public Behaviour {
 public:
  float phase = 0;
  void OnLateFrame() override {
    phase += Time().deltaTime;
    Owner().SetEulerAngles({0, phase * 30, 0});
  }
};

// Counts the touches open right now rather than a total: each begin needs its matching end to
// bring it back to zero.
class Toucher : public Behaviour {
 public:
  int touches = 0;
  void OnTriggerBegin(Collider&) override { ++touches; }
  void OnTriggerEnd(Collider&) override { --touches; }
  void OnPhysicsStep() override {}
};

class Ticker : public Behaviour {
 public:
  int ticks = 0;
  void OnStart() override { InvokeRepeating("Tick", 0.5f, 0.5f); }
  void Tick() { ++ticks; }
  // InvokeRepeating refers to Tick by its string name, so renaming the method means changing both
  // places.
  BRX_NAMED_OPS(BRX_OP(Ticker, Tick))
};

// The fixed seed gives every run the same street. Each actor takes three draws in order (x, z,
// speed), and pooled actors draw too, so changing how many are active leaves the layout alone.
void BuildStreet(Scene& scene) {
  Random rng(7);
  SceneObject& pool = scene.CreateObject("Pool");
  for (int i = 0; i < 300; ++i) {
    SceneObject& o = scene.CreateObject("Actor", &pool);
    o.SetPosition({rng.Range(-2.0f, 2.0f), 0, rng.Range(-60.0f, 60.0f)});
    auto& c = o.Add<Collider>();
    // Shape and trigger choices follow separate cycles, so both shapes occur as triggers and as
    // solids. Of the 50 active actors, 17 are boxes and 25 are triggers.
    if (i % 3 == 0)
      c.SetBox({0.8f, 1.8f, 0.8f});
    else
      c.SetCapsule(0.4f, 1.8f);
    c.isTrigger = i % 2 == 0;
    o.Add<Roller>().speed = rng.Range(3.0f, 8.0f);
    o.Add<Wobbler>();
    o.Add<Toucher>();
    // Only actors 0, 10, 20, 30 and 40 tick among the active ones.
    if (i % 10 == 0) o.Add<Ticker>();
    if (i >= 50) o.SetActive(false);  // waiting in the pool
  }
  for (int g = 0; g < 6; ++g) {
    SceneObject& gate = scene.CreateObject("Gate");
    // The gates stand at z -50, -30, -10, 10, 30 and 50, all inside the rolling range, and their
    // width of 6 covers the actors' x range of -2 to 2, so every lap crosses all six.
    gate.SetPosition({0, 0, -50.0f + g * 20.0f});
    gate.Add<Collider>().SetBox({6, 3, 1}).SetTrigger();
    gate.Add<Toucher>();
  }
}

}  // namespace

int main() {
  Log::SetEcho(false);
  Engine engine;
  HeadlessMedia media;
  engine.SetMedia(&media);
  engine.RegisterScene("Street", BuildStreet);
  engine.LoadScene("Street");
  const float dt = 1.0f / 60.0f;
  for (int i = 0; i < 1200; ++i) engine.Tick(dt);  // warm up: pair tables and capacities reach their peak

  const int frames = 3600;
  std::vector<double> us;
  // Reserved before the counter is read; otherwise the vector's own growth would be counted as
  // engine allocations.
  us.reserve(frames);
  const std::uint64_t allocsBefore = alloc_counter::Allocations();
  for (int i = 0; i < frames; ++i) {
    const auto t0 = std::chrono::steady_clock::now();
    engine.Tick(dt);
    const auto t1 = std::chrono::steady_clock::now();
    us.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
  }
  // Read before the statistics and printing, which could allocate themselves. The count covers the
  // whole loop, so 36 allocations over 3600 frames would print as 0.010.
  const std::uint64_t allocs = alloc_counter::Allocations() - allocsBefore;
  // Sorting consumes the samples: with 3600 of them the median is entry 1800 and the 99th
  // percentile entry 3564.
  const FrameStats s = FrameStats::Of(std::move(us));
  std::printf("engine_tick: %d frames, %zu objects, %zu live behaviours, %zu colliders in the world\n", frames,
              engine.ObjectCount(), engine.ActiveBehaviourCount(), engine.GetPhysics().ColliderCount());
  std::printf("BENCH engine_tick median_us=%.2f p99_us=%.2f allocs_per_frame=%.3f\n", s.median, s.p99,
              static_cast<double>(allocs) / frames);
  return 0;
}
