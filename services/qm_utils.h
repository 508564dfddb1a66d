// QMutils — the services hub: lives in the start-up scene, survives every later scene load, starts
// the outside services and, four seconds after its first frame, moves the game on to the next
// scene of the build. From then on it is the game's only road to the mediation ad network's
// adverts, the mobile ads SDK's interstitial, rewarded videos, the social network and
// notifications.
//
// [SECTION] types        RewardVideoCallback, Bannertype, BannerPos
// [SECTION] fields       account ids and share texts (scene), the interstitial, the pending reward
// [SECTION] adverts      interstitials, offerwall, rewarded video, banner
// [SECTION] social       login, logout, share, friends query
// [SECTION] push         local notifications
// [SECTION] steps        creation, enabling, first frame, app pause
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/behaviour.h"
#include "services/outside_services.h"

class MobileInterstitial;
struct MediationError;
struct MediationPlacement;
struct PushNotification;

// [SECTION] types
using RewardVideoCallback = std::function<void(bool result)>;  // made by the ad placements
enum class Bannertype { Banner = 0, Large = 1, Rectangle = 2, Smart = 3 };
enum class BannerPos { Top = 0, Bottom = 1 };

class QMutils : public Behaviour {
 public:
  // [SECTION] fields
  static inline Ref<QMutils> instance;  // the hub
  std::string MediationApp_ID;          // app key of the mediation ad network
  std::string PushApp_ID;               // app id of the push-notification service
  bool Start_Social = false;            // start the social network SDK at start-up
  std::string ShareLink;                // what SocialShare shares, also as its picture link
  std::string ShareDescription1;        // title of the shared link
  std::string ShareDescription2;        // description of the shared link
  std::optional<std::string> currentRewardedVideoPlacement;  // analytics timer paused on app pause
  std::string adUnitId;                                      // of the mobile ads SDK interstitial
  std::shared_ptr<MobileInterstitial> interstitial;          // the current one, none before the first
  RewardVideoCallback RewardSuccessEvent;                    // the pending reward, or none
  Bannertype BannerAD_Type = Bannertype::Banner;             // scene settings nothing reads
  BannerPos BannerAD_Pos = BannerPos::Bottom;
  std::string PackageName;
  OutsideServices services;  // the clients, set by the scene; an absent one skips its calls
  float nextSceneDelay = 4;

  // [SECTION] adverts
  void LoadInterstitialAD();
  void ShowInterstitialAD();           // or starts a load when none is ready
  void showOfferWallAD();
  void ShowRewardedVideo(RewardVideoCallback SuccessCallback);  // the latest request wins
  void VideoWatchedSuccessfully(bool isRewarded);              // the pending reward, once
  bool IsRewardedVideoAvailable() const;                       // the network's answer, now
  void ShowBannerAd();
  void DestroyBannerAd();
  void ShowSecondaryInterstitialAd();  // the mobile ads SDK's, when loaded; then the next is asked
  void HandleOnAdLoaded(MobileInterstitial& sender);
  void HandleOnAdFailedToLoad(MobileInterstitial& sender, const std::string& message);
  void HandleOnAdOpening(MobileInterstitial& sender);
  void HandleOnAdClosed(MobileInterstitial& sender);  // destroys the one that closed

  // [SECTION] social
  void SocialLogin();
  void SocialLogout();
  void SocialShare();
  void GetfriendsPlaying();

  // [SECTION] push
  void PostLocalNotification(const std::string& title, const std::string& body);
  // Posts it unless one of the same title was posted in this session of the app.
  void PostLocalNotificationOnce(const std::string& title, const std::string& body);

  // [SECTION] steps
  void OnCreate() override;
  void OnEnable() override;
  void OnStart() override;
  void OnDisable() override;
  void OnDestroy() override;
  void OnAppPause(bool paused) override;
  BRX_NAMED_OPS(BRX_OP(QMutils, LoadNextScene), BRX_OP(QMutils, LoadInterstitialAD),
                BRX_OP(QMutils, ShowInterstitialAD), BRX_OP(QMutils, showOfferWallAD),
                BRX_OP(QMutils, ShowBannerAd), BRX_OP(QMutils, DestroyBannerAd),
                BRX_OP(QMutils, ShowSecondaryInterstitialAd), BRX_OP(QMutils, SocialLogin),
                BRX_OP(QMutils, SocialLogout), BRX_OP(QMutils, SocialShare), BRX_OP(QMutils, GetfriendsPlaying))

 private:
  void Mediation_Events();
  void Insitialize_SDKS();
  void LoadNextScene();
  void RequestInterstitial();
  void StartSocial();
  void OnGameShown(bool isGameShown);
  PushNotification onNotificationWillShow(const PushNotification& notification);
  static void PushHandleNotificationOpened(const PushNotification& notification);
  template <class Event, class Handler> void Listen(Event& event, Handler handler);

  // [SECTION] handlers of the mediation ad network's events
  void InterstitialAdReadyEvent();
  void InterstitialAdLoadFailedEvent(const MediationError& error);
  void InterstitialAdShowSucceededEvent();
  void InterstitialAdShowFailedEvent(const MediationError& error);
  void InterstitialAdClickedEvent();
  void InterstitialAdOpenedEvent();
  void InterstitialAdClosedEvent();
  void OfferwallClosedEvent();
  void OfferwallOpenedEvent();
  void OfferwallShowFailedEvent(const MediationError& error);
  void OfferwallAdCreditedEvent(const std::map<std::string, std::string>& credits);
  void GetOfferwallCreditsFailedEvent(const MediationError& error);
  void OfferwallAvailableEvent(bool available);
  void RewardedVideoAdOpenedEvent();
  void RewardedVideoAdClickedEvent(const MediationPlacement& placement);
  void RewardedVideoAdClosedEvent();
  void RewardedVideoAvailabilityChangedEvent(bool available);
  void RewardedVideoAdStartedEvent();
  void RewardedVideoAdEndedEvent();
  void RewardedVideoAdRewardedEvent(const MediationPlacement& placement);
  void RewardedVideoAdShowFailedEvent(const MediationError& error);

  std::vector<std::function<void()>> unsubscribes_;  // the mediation subscriptions this hub holds
  std::uint64_t rewardRequests_ = 0;                 // tells a reward from one that replaced it
  std::optional<float> timeScaleUnderSocial_;         // found when the social SDK hid the game
  std::vector<std::string> postedTitles_;             // PostLocalNotificationOnce's memory
};
