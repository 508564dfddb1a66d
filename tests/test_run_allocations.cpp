// The run's steady driving frames allocate nothing, on a fresh save, on a late-game one and at night; nor do
// the start menu's frames with the daily-reward calendar open and its countdown running; nor do the
// house adverts' frames with banners up and nothing due, or with rewarded loads failing over and over.
// The test binary counts its operator new calls while a probe is armed.
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <new>

#include "actors/body_animator.h"
#include "app/autoplay_bot.h"
#include "core/clock.h"
#include "core/random.h"
#include "core/ui_text.h"
#include "core/saved_prefs.h"
#include "menu/daily_rewards.h"
#include "platform/sdl/master_limiter.h"
#include "run/brx_game_controller.h"
#include "scenes/menu_scene.h"
#include "scenes/run/run_tuning.h"
#include "scenes/run/zombie_body.h"
#include "scenes/scene_list.h"
#include "scenes/sounds.h"
#include "services/desktop_services.h"
#include "services/house_ad_stage.h"
#include "services/house_mediation_network.h"
#include "services/house_mobile_ads.h"
#include "tests/test_support.h"

namespace {
std::atomic<bool> counting{false};
std::atomic<std::uint64_t> allocations{0};
}  // namespace

// The replacements pair malloc with free themselves; GCC cannot see that through inlining.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t n) {
  if (counting.load(std::memory_order_relaxed)) allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
// The nothrow forms too: left to the sanitizer's allocator, they would be freed here by free()
// (GL drivers allocate with them), which AddressSanitizer reports as a mismatch.
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
  if (counting.load(std::memory_order_relaxed)) allocations.fetch_add(1, std::memory_order_relaxed);
  return std::malloc(n ? n : 1);
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }

namespace {

bool Driving() {
  const auto* c = Brixvale::BRXGameController::instance.Get();
  return c && c->canSteer && !c->isGameOver && !c->isPaused && !c->RunHeld();
}

TEST(RunAllocationTest, SteadyDrivingFramesAllocateNothing) {
  struct Case {
    const char* save;
    std::function<void(SavedPrefs&)> progress;
    float startAhead = 0;  // at night: lamps, headlights and lit windows
  };
  const Case cases[] = {
      {"fresh", [](SavedPrefs&) {}},
      {"late", [](SavedPrefs& p) {
         p.SetInt("SelectedVehicle", 2);
         p.SetInt("WeaponSelected", 1);
         p.SetInt("SelectedWeapon", 3);
         p.SetFloat("HighestDistance", 60000);
       }},
      {"night", [](SavedPrefs&) {}, 2600},
  };
  for (const Case& c : cases) {
    Engine engine;
    HeadlessMedia media;
    media.Prepare(sounds::kAll);
    engine.SetMedia(&media);
    c.progress(engine.Prefs());
    engine.Rng().Seed(2026);
    SceneSettings settings;
    settings.runStartAhead = c.startAhead;
    RegisterScenes(engine, settings);
    engine.LoadScene(run_tuning::kSceneName);
    AutoplayBot bot(engine);
    engine.SetInputSource(&bot);
    for (int i = 0; i < 600; ++i) engine.Tick(1.0f / 60);
    std::uint64_t steadyFrames = 0, steadyAllocations = 0;
    for (int i = 0; i < 3 * 60 * 60; ++i) {
      const bool before = Driving();
      const auto clones = engine.ClonesMade(), loads = engine.ScenesLoaded();
      allocations = 0;
      counting = true;
      engine.Tick(1.0f / 60);
      counting = false;
      // Clones (pickups, bullets, wrecks) and scene loads allocate by design.
      if (before && Driving() && engine.ClonesMade() == clones && engine.ScenesLoaded() == loads) {
        ++steadyFrames;
        steadyAllocations += allocations;
      }
    }
    EXPECT_GT(steadyFrames, 5000u) << c.save;
    EXPECT_EQ(steadyAllocations, 0u) << c.save;
  }
}

// A crowd of animated bodies of every build: the walks go on, and their frames allocate nothing.
TEST(BodyAnimatorAllocationTest, LimbsMoveWithoutAllocating) {
  Engine engine;
  std::vector<BodyAnimator*> animators;
  const zombie_body::Build builds[] = {zombie_body::Build::Walker, zombie_body::Build::Brute, zombie_body::Build::Boss,
                                       zombie_body::Build::Person};
  for (int i = 0; i < 40; ++i) {
    SceneObject& root = engine.CreateObject("Actor");
    root.SetPosition({static_cast<float>(i % 8), 0, static_cast<float>(i)});
    const auto build = builds[i % 4];
    animators.push_back(&zombie_body::Animate(zombie_body::BuildBody(root, zombie_body::kZombieLook[i % 8], build, 1), build, 1));
  }
  for (int i = 0; i < 10; ++i) engine.Tick(1.0f / 60);
  std::vector<float> before;
  for (BodyAnimator* a : animators) before.push_back(a->Phase());
  allocations = 0;
  counting = true;
  for (int i = 0; i < 100; ++i) engine.Tick(1.0f / 60);  // not a whole number of steps: the pose differs
  counting = false;
  EXPECT_EQ(allocations, 0u);
  for (std::size_t i = 0; i < animators.size(); ++i) EXPECT_NE(animators[i]->Phase(), before[i]) << i;
}

TEST(MenuAllocationTest, CalendarFramesAllocateNothing) {
  Engine engine;
  HeadlessMedia media;
  media.Prepare(sounds::kAll);
  engine.SetMedia(&media);
  engine.Prefs().SetInt("PP_aggred", 1);
  engine.Prefs().SetInt("claimed_days", 0);  // no claim waiting: the countdown runs
  engine.GetClock().SetSimulated(*DateTime::FromCivil(2026, 12, 23, 13, 45, 0, 0, DateTimeKind::Local));
  RegisterScenes(engine);
  engine.LoadScene(kMenuSceneName);
  for (int i = 0; i < 10; ++i) engine.Tick(1.0f / 60);
  auto* rewards = engine.ActiveScene().FindByName("MenuController")->Get<DailyRewards>();
  ASSERT_NE(rewards, nullptr);
  rewards->DailyReward_panel->SetActive(true);
  for (int i = 0; i < 120; ++i) engine.Tick(1.0f / 60);
  const std::string first = rewards->timer_display->text;
  allocations = 0;
  counting = true;
  for (int i = 0; i < 5 * 60; ++i) engine.Tick(1.0f / 60);
  counting = false;
  EXPECT_NE(rewards->timer_display->text, first);  // it counted down meanwhile
  EXPECT_EQ(allocations, 0u);
}

TEST(HouseAdsAllocationTest, FramesWithBannersUpOrLoadsRetryingAllocateNothing) {
  for (float fill : {1.0f, 0.0f}) {
    SCOPED_TRACE(fill);
    Engine engine;
    HouseAdSettings settings;
    settings.fill = fill;
    settings.loadDelay = 0.5f;
    engine.Prefs().SetInt("PP_aggred", 1);  // past the first start: the adverts fill
    DesktopServices services(engine, {}, settings);
    services.Mediation().Init("key", {MediationAdUnit::RewardedVideo, MediationAdUnit::Banner});
    services.Mediation().LoadBanner(MediationBannerSize::Smart, MediationBannerPosition::Bottom, "");
    auto view = services.MobileAdsClient().CreateBannerView("unit", AdSize::Banner(), AdPosition::Top);
    view->Load({});
    for (int i = 0; i < 120; ++i) engine.Tick(1.0f / 60);
    ASSERT_EQ(services.Mediation().IsRewardedVideoAvailable(), fill == 1);
    allocations = 0;
    counting = true;
    for (int i = 0; i < 20 * 60; ++i) engine.Tick(1.0f / 60);  // fill 0: a rewarded load fails every few seconds
    counting = false;
    EXPECT_EQ(allocations, 0u);
  }
}

// The limiter runs in the audio callback: a buffer of the mixer's size allocates nothing.
TEST(MasterLimiterAllocationTest, ProcessingABufferAllocatesNothing) {
  MasterLimiter limiter(44100, 2);
  std::vector<float> buffer(2048);
  for (std::size_t i = 0; i < buffer.size(); ++i) buffer[i] = (i % 7 < 3 ? 2.5f : -1.5f);
  allocations = 0;
  counting = true;
  for (int i = 0; i < 100; ++i) limiter.Process(buffer.data(), buffer.size() / 2);
  counting = false;
  EXPECT_EQ(allocations, 0u);
  for (float v : buffer) EXPECT_LE(std::fabs(v), MasterLimiter::kCeiling + 1e-6f);
}

}  // namespace
