// DesktopServices — the outside services of a desktop build: house adverts for both ad networks,
// a local social profile, local notifications and a local analytics file.
//
// Owns the five clients and what their house adverts share (settings, offers, the fill draws, the
// interstitials' cap, which so counts play across scenes and stages),
// and makes the HouseAdStage they draw on at the first call that needs it, and again after it was
// destroyed. Made after the engine's prefs are open and its generator seeded (the fill draws are
// seeded from it, so a seeded run replays); goes after the engine's objects are unloaded, before
// the engine.
#pragma once

#include <filesystem>
#include <memory>
#include <vector>

#include "core/random.h"
#include "core/ref.h"
#include "services/house_ad_settings.h"
#include "services/house_offer.h"
#include "services/interstitial_cap.h"
#include "services/outside_services.h"

class Engine;
class HouseAdStage;
class HouseMediationNetwork;
class HouseMobileAds;
class LocalAnalytics;
class LocalPushService;
class LocalSocialNetwork;

class DesktopServices {
 public:
  // saveDir: where analytics.jsonl goes (empty: nowhere, kept in memory). Settings out of range
  // are brought back into it, with a log line.
  DesktopServices(Engine& engine, std::filesystem::path saveDir, HouseAdSettings settings = {},
                  std::vector<HouseOffer> offers = HouseOffer::Defaults());
  ~DesktopServices();
  DesktopServices(const DesktopServices&) = delete;
  DesktopServices& operator=(const DesktopServices&) = delete;

  OutsideServices Clients();

  HouseMediationNetwork& Mediation() { return *mediation_; }
  HouseMobileAds& MobileAdsClient() { return *mobileAds_; }
  LocalSocialNetwork& Social() { return *social_; }
  LocalPushService& Push() { return *push_; }
  LocalAnalytics& Analytics() { return *analytics_; }
  const HouseAdSettings& Settings() const { return settings_; }
  const InterstitialCap& Cap() const { return cap_; }
  HouseAdStage& Stage();                      // made on first need
  HouseAdStage* ExistingStage() const { return stage_.Get(); }

 private:
  Engine& engine_;
  HouseAdSettings settings_;
  std::vector<HouseOffer> offers_;
  Random fillDraws_;
  InterstitialCap cap_;
  Ref<HouseAdStage> stage_;
  std::unique_ptr<HouseMediationNetwork> mediation_;
  std::unique_ptr<HouseMobileAds> mobileAds_;
  std::unique_ptr<LocalSocialNetwork> social_;
  std::unique_ptr<LocalPushService> push_;
  std::unique_ptr<LocalAnalytics> analytics_;
};
