// The house networks' frequency cap on interstitials: none in the game's first run, then at most
// one per 3 minutes of play, for both kinds of interstitial; rewarded videos are not capped.
#include "tests/test_support.h"

#include <memory>
#include <string>

#include "core/saved_prefs.h"
#include "core/scene.h"
#include "scenes/run/run_tuning.h"
#include "scenes/scene_list.h"
#include "services/desktop_services.h"
#include "services/house_ad_stage.h"
#include "services/house_mediation_network.h"
#include "services/house_mobile_ads.h"

namespace {

enum class Kind { Mediation, Mobile };

// Fresh services with the cap as the game has it, every load filling at once.
class CapWorld {
 public:
  CapWorld() {
    engine.SetMedia(&media);
    engine.Prefs().SetInt("PP_aggred", 1);  // past the first start: the adverts fill
    HouseAdSettings s;
    s.fill = 1;
    s.loadDelay = 0;
    s.interstitialCloseAfter = 0;
    s.rewardedSeconds = 0;
    services = std::make_unique<DesktopServices>(engine, std::filesystem::path(), s);
    RegisterScenes(engine);
    engine.RegisterScene("Idle", [](Scene&) {});
    services->Mediation().Init("house-key", {MediationAdUnit::RewardedVideo, MediationAdUnit::Interstitial});
    services->Mediation().interstitialAdShowFailed.Subscribe([this](const MediationError& e) { failure = e; });
    Tick(2);
  }
  void Tick(int frames = 1) {
    for (int i = 0; i < frames; ++i) engine.Tick(0.25f);
  }
  // A run begins (a run scene of its own), then the game waits in a scene with no run.
  void Run() {
    engine.LoadScene(run_tuning::kSceneName);
    Tick(3);
    engine.LoadScene("Idle");
    Tick();
  }
  void Play(float seconds) { Tick(static_cast<int>(seconds / 0.25f)); }
  HouseAdStage& Stage() { return services->Stage(); }
  void CloseCard() {
    Tick(2);
    Stage().CloseCard();
    Tick(2);
  }
  // Asks for an interstitial of that kind, loaded first: whether its card went up.
  bool ShowInterstitial(Kind kind) {
    if (kind == Kind::Mediation) {
      services->Mediation().LoadInterstitial();
      Tick(2);
      if (!services->Mediation().IsInterstitialReady()) return false;
      services->Mediation().ShowInterstitial();
    } else {
      auto ad = services->MobileAdsClient().CreateInterstitial("brixvale-house-interstitial");
      ad->Load(AdRequest{});
      Tick(2);
      if (!ad->IsLoaded()) return false;
      ad->Show();
    }
    const bool shown = Stage().CardShowing();
    Tick(2);
    if (shown) CloseCard();
    return shown;
  }
  bool ShowRewarded() {
    for (int i = 0; i < 8 && !services->Mediation().IsRewardedVideoAvailable(); ++i) Tick();
    services->Mediation().ShowRewardedVideo();
    const bool shown = Stage().CardShowing();
    if (shown) CloseCard();
    return shown;
  }

  HeadlessMedia media;
  Engine engine;
  std::unique_ptr<DesktopServices> services;
  MediationError failure;
};

}  // namespace

TEST(InterstitialCapTest, OneInterstitialPerThreeMinutesOfPlayAndNoneInTheFirstRun) {
  struct Case {
    const char* what;
    int runs;              // runs begun before asking
    float play;            // seconds of play since the start, or since one was shown
    bool afterOneShown;    // one was shown (the cap open) before that play
    bool paused;           // the game stood still all that time
    bool fills;
  };
  const Case cases[] = {
      {"no run yet", 0, 400, false, false, false},
      {"the first run, long after the start", 1, 400, false, false, false},
      {"the second run, within 3 min of the start", 2, 150, false, false, false},
      {"the second run, 3 min after the start", 2, 185, false, false, true},
      {"within 3 min of the last shown", 2, 170, true, false, false},
      {"3 min after the last shown", 2, 185, true, false, true},
      {"3 min paused after the last shown", 2, 185, true, true, false},
  };
  for (Kind kind : {Kind::Mediation, Kind::Mobile})
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(kind == Kind::Mediation ? "mediation: " : "mobile ads: ") + c.what);
      CapWorld world;
      for (int i = 0; i < c.runs; ++i) world.Run();
      if (c.afterOneShown) {
        world.Play(185);
        ASSERT_TRUE(world.ShowInterstitial(kind));
      }
      if (c.paused) world.engine.SetTimeScale(0);
      world.Play(c.play);
      world.engine.SetTimeScale(1);
      Log::Capture log;
      EXPECT_TRUE(world.ShowRewarded()) << "rewarded videos are never capped";
      EXPECT_EQ(world.ShowInterstitial(kind), c.fills);
      if (c.fills) continue;
      if (kind == Kind::Mediation) {
        EXPECT_EQ(world.failure.code, 509);
        EXPECT_NE(world.failure.description.find("no fill: frequency cap"), std::string::npos) << world.failure.description;
      } else {
        EXPECT_TRUE(log.Contains("got no fill: frequency cap")) << "a refused fill says why";
      }
    }
}
