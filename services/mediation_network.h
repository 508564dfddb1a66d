// MediationNetwork — the client of the mediation ad network: rewarded video, interstitial,
// offerwall and banner. Every event comes on the main thread, a frame or more after the call that
// caused it, never inside it; a shown rewarded video always ends with rewardedVideoAdClosed.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "services/service_event.h"

struct MediationError {
  int code = 0;
  std::string description;
};

struct MediationPlacement {
  std::string rewardName;
  int rewardAmount = 0;
};

enum class MediationAdUnit { RewardedVideo, Interstitial, Offerwall, Banner };
enum class MediationBannerSize { Banner, Large, Rectangle, Smart };
enum class MediationBannerPosition { Top, Bottom };

class MediationNetwork {
 public:
  virtual ~MediationNetwork() = default;

  // [SECTION] set-up
  virtual void SetMetaData(std::string_view key, std::string_view value) = 0;
  virtual void SetClientSideCallbacks(bool on) = 0;
  virtual void Init(std::string_view appKey, const std::vector<MediationAdUnit>& adUnits) = 0;
  virtual void ValidateIntegration() = 0;

  // [SECTION] adverts
  virtual void LoadInterstitial() = 0;
  virtual bool IsInterstitialReady() const = 0;
  virtual void ShowInterstitial() = 0;
  virtual bool IsRewardedVideoAvailable() const = 0;
  virtual void ShowRewardedVideo() = 0;
  virtual void ShowOfferwall() = 0;
  virtual void LoadBanner(MediationBannerSize size, MediationBannerPosition position, std::string_view placementName) = 0;
  virtual void DestroyBanner() = 0;

  // [SECTION] events
  ServiceEvent<> interstitialAdReady;
  ServiceEvent<const MediationError&> interstitialAdLoadFailed;
  ServiceEvent<> interstitialAdShowSucceeded;
  ServiceEvent<const MediationError&> interstitialAdShowFailed;
  ServiceEvent<> interstitialAdClicked;
  ServiceEvent<> interstitialAdOpened;
  ServiceEvent<> interstitialAdClosed;
  ServiceEvent<> offerwallClosed;
  ServiceEvent<> offerwallOpened;
  ServiceEvent<const MediationError&> offerwallShowFailed;
  ServiceEvent<const std::map<std::string, std::string>&> offerwallAdCredited;  // "credits", "totalCredits"
  ServiceEvent<const MediationError&> getOfferwallCreditsFailed;
  ServiceEvent<bool> offerwallAvailable;
  ServiceEvent<> rewardedVideoAdOpened;
  ServiceEvent<const MediationPlacement&> rewardedVideoAdClicked;
  ServiceEvent<> rewardedVideoAdClosed;
  ServiceEvent<bool> rewardedVideoAvailabilityChanged;
  ServiceEvent<> rewardedVideoAdStarted;
  ServiceEvent<> rewardedVideoAdEnded;
  ServiceEvent<const MediationPlacement&> rewardedVideoAdRewarded;
  ServiceEvent<const MediationError&> rewardedVideoAdShowFailed;
};
