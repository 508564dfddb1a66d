/*
 * Builds the five service clients over one lazily made advert stage and takes that stage down
 * before they go. Settings are brought into range first, because the cap and every stage are built
 * from them. The clients get a function that finds the stage rather than the stage itself, so a
 * replacement is picked up on their next call. App pauses travel the other way, from the stage to
 * the mobile adverts and push clients.
 */
#include "services/desktop_services.h"

#include <algorithm>
#include <cmath>

#include "core/engine.h"
#include "core/log.h"
#include "core/scene_object.h"
#include "services/house_ad_stage.h"
#include "services/house_mediation_network.h"
#include "services/house_mobile_ads.h"
#include "services/local_analytics.h"
#include "services/local_push_service.h"
#include "services/local_social_network.h"

namespace {
void Keep(float& value, float low, float high, float fallback, const char* name) {
  // NaN needs its own test: both range comparisons below are false for it, so it would pass
  // unchanged.
  if (std::isnan(value)) {
    Log::Error("house adverts: ", name, " is not a number; ", fallback, " is used");
    value = fallback;
  } else if (value < low || value > high) {
    // A fill of 1.5 becomes 1, a load delay of -2 becomes 0, and an infinite delay becomes 3600.
    const float kept = std::clamp(value, low, high);
    Log::Error("house adverts: ", name, " ", value, " is out of range; ", kept, " is used");
    value = kept;
  }
}

HouseAdSettings Checked(HouseAdSettings s) {
  const HouseAdSettings defaults;
  constexpr float kLong = 3600;  // an hour: longer is surely a mistake
  Keep(s.fill, 0, 1, defaults.fill, "fill");
  Keep(s.loadDelay, 0, kLong, defaults.loadDelay, "load delay");
  Keep(s.interstitialCloseAfter, 0, kLong, defaults.interstitialCloseAfter, "interstitial close delay");
  Keep(s.rewardedSeconds, 0, kLong, defaults.rewardedSeconds, "rewarded countdown");
  Keep(s.appOpenCloseAfter, 0, kLong, defaults.appOpenCloseAfter, "app-open close delay");
  Keep(s.interstitialEvery, 0, kLong, defaults.interstitialEvery, "interstitial cap");
  return s;
}
}  // namespace

DesktopServices::DesktopServices(Engine& engine, std::filesystem::path saveDir, HouseAdSettings settings,
                                 std::vector<HouseOffer> offers)
    : engine_(engine), settings_(Checked(settings)), offers_(std::move(offers)), fillDraws_(engine.Rng().NextBits()),
      cap_(settings_.interstitialEvery, settings_.interstitialFirstRunFree) {
  auto stage = [this]() -> HouseAdStage& { return Stage(); };
  mediation_ = std::make_unique<HouseMediationNetwork>(stage);
  mobileAds_ = std::make_unique<HouseMobileAds>(engine, stage);
  social_ = std::make_unique<LocalSocialNetwork>(engine, stage);
  push_ = std::make_unique<LocalPushService>(engine, stage);
  analytics_ = std::make_unique<LocalAnalytics>(engine, saveDir);
}

DesktopServices::~DesktopServices() {
  // Nothing the stage still holds may call into the clients once they are gone.
  if (HouseAdStage* stage = stage_.Get()) {
    // Shutdown comes before Destroy: it empties the event queue, drops the pause callback and
    // releases a card's hold on time and input while the clients still exist.
    stage->Shutdown();
    engine_.Destroy(stage->Owner());
  }
}

OutsideServices DesktopServices::Clients() {
  // These pointers stay owned here and are valid only as long as this object.
  return {mediation_.get(), mobileAds_.get(), social_.get(), push_.get(), analytics_.get()};
}

HouseAdStage& DesktopServices::Stage() {
  // A stage already marked for destruction can still be reached through the reference, so it
  // counts as gone and a new one is made.
  if (HouseAdStage* stage = stage_.Get(); stage && !stage->Owner().DestroyRequested()) return *stage;
  SceneObject& object = engine_.CreateObject(HouseAdStage::kObjectName);
  engine_.KeepAcrossLoads(object);
  HouseAdStage& stage = object.Add<HouseAdStage>(settings_, fillDraws_, cap_, offers_);
  stage.onAppPause = [this](bool paused) {
    mobileAds_->OnAppPause(paused);
    push_->OnAppPause(paused);
  };
  stage_ = stage;
  return stage;
}
