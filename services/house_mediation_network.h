// HouseMediationNetwork — the mediation ad network on the desktop: the game's own adverts, drawn
// by the HouseAdStage.
//
// Interstitial: a load answers after the settings' loadDelay, ready or failed (509 "no fill"; 1001
// while the adverts setting is off; 508 before Init with the interstitial unit); showing a ready
// one puts up its card (opened, show succeeded … closed), showing none raises show failed. While
// the interstitials' cap holds (InterstitialCap) a show is a no-fill: show failed, 509 "no fill:"
// and the cap's reason; the ready one stays ready.
// Rewarded video: after Init with its unit the network loads one by itself, again after each
// close and, while none fills, every few seconds; every change of availability is raised. Showing
// one puts up a card with a countdown: opened, availability false, started, then ended and
// rewarded ("DefaultRewardedVideo", 1) when the countdown ends, and closed when the player closes
// it. Rewarded videos and the offerwall stay on when the adverts setting is off.
// Offerwall: a card listing a few offers, closable at once. Banner: a strip of the asked size at
// that edge once a load fills; at most one, replaced by the next load.
// A load asked for before the player's consent (HouseAdStage::Consented) fills nothing: an
// interstitial fails with 509, a rewarded video stays unavailable, a banner never shows.
// Set-up calls are recorded and each writes one log line.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "core/ref.h"
#include "services/mediation_network.h"

class HouseAdStage;

class HouseMediationNetwork : public MediationNetwork {
 public:
  static constexpr const char* kRewardedPlacement = "DefaultRewardedVideo";

  // stage: the house adverts' stage, made on first need.
  explicit HouseMediationNetwork(std::function<HouseAdStage&()> stage);

  // [SECTION] set-up
  void SetMetaData(std::string_view key, std::string_view value) override;
  void SetClientSideCallbacks(bool on) override;
  void Init(std::string_view appKey, const std::vector<MediationAdUnit>& adUnits) override;
  void ValidateIntegration() override;

  // [SECTION] adverts
  void LoadInterstitial() override;
  bool IsInterstitialReady() const override { return interstitialReady_; }
  void ShowInterstitial() override;
  bool IsRewardedVideoAvailable() const override { return rewardedAvailable_; }
  void ShowRewardedVideo() override;
  void ShowOfferwall() override;
  void LoadBanner(MediationBannerSize size, MediationBannerPosition position, std::string_view placementName) override;
  void DestroyBanner() override;

  // [SECTION] what the set-up recorded (testers' and tests' view)
  const std::map<std::string, std::string, std::less<>>& MetaData() const { return metaData_; }
  bool ClientSideCallbacks() const { return clientSideCallbacks_; }
  const std::string& AppKey() const { return appKey_; }
  bool HasUnit(MediationAdUnit unit) const;
  std::uint64_t BannerId() const { return bannerId_; }  // the stage's strip, 0 when none

 private:
  HouseAdStage& Stage();  // and, when the stage is a new one, forgets what the old one carried
  void LoadRewarded();
  void SetRewardedAvailable(bool available);
  std::string UnitList() const;

  std::function<HouseAdStage&()> stage_;
  Ref<HouseAdStage> seen_;
  bool seenOne_ = false;
  std::map<std::string, std::string, std::less<>> metaData_;
  bool clientSideCallbacks_ = false;
  bool initialised_ = false;
  std::string appKey_;
  std::vector<MediationAdUnit> units_;
  bool interstitialLoading_ = false, interstitialReady_ = false;
  bool rewardedLoading_ = false, rewardedAvailable_ = false, rewardedShowing_ = false;
  std::uint64_t bannerId_ = 0;
  std::uint64_t bannerLoad_ = 0;  // serial of the latest banner load: an older answer is dropped
};
