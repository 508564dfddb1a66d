// Recording outside services: each client notes the calls made to it, with their values, in one
// journal shared by all five (so the order across services shows), and raises its events only
// when the test tells it to — as a real service answers a frame or more after the call.
//
//   RecordingServices fake;
//   hub.services = fake.All();
//   …
//   fake.mediation.CloseRewardedVideo();          // the player closes the video
//   EXPECT_EQ(fake.journal.Count("mediation.ShowRewardedVideo"), 1);
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "services/analytics_service.h"
#include "services/mediation_network.h"
#include "services/mobile_ads.h"
#include "services/outside_services.h"
#include "services/push_service.h"
#include "services/social_network.h"

class Engine;
class QMutils;

struct CallJournal {
  std::vector<std::string> calls;
  void Note(std::string call) { calls.push_back(std::move(call)); }
  int Count(std::string_view prefix) const;                          // calls that start with it
  std::vector<std::string> Matching(std::string_view prefix) const;  // those calls, in order
  void Clear() { calls.clear(); }
};

// [SECTION] mediation ad network
class RecordingMediation : public MediationNetwork {
 public:
  explicit RecordingMediation(CallJournal& journal) : journal_(journal) {}
  bool interstitialReady = false;
  bool rewardedAvailable = true;

  void SetMetaData(std::string_view key, std::string_view value) override;
  void SetClientSideCallbacks(bool on) override;
  void Init(std::string_view appKey, const std::vector<MediationAdUnit>& adUnits) override;
  void ValidateIntegration() override;
  void LoadInterstitial() override;
  bool IsInterstitialReady() const override;
  void ShowInterstitial() override;
  bool IsRewardedVideoAvailable() const override;
  void ShowRewardedVideo() override;
  void ShowOfferwall() override;
  void LoadBanner(MediationBannerSize size, MediationBannerPosition position, std::string_view placementName) override;
  void DestroyBanner() override;

  void CloseRewardedVideo() { rewardedVideoAdClosed.Raise(); }  // what the network sends after every shown one

 private:
  CallJournal& journal_;
};

// [SECTION] mobile ads SDK
class RecordingInterstitial : public MobileInterstitial {
 public:
  RecordingInterstitial(CallJournal& journal, std::string name) : journal_(journal), name_(std::move(name)) {}
  void Load(const AdRequest& request) override;
  bool IsLoaded() const override { return loaded_; }
  void Show() override;
  void Destroy() override;
  void FinishLoad(bool ok, const std::string& failure = "");  // loaded, or failed with that text
  void Close();                                                // the player closes it
  bool destroyed = false;

 private:
  CallJournal& journal_;
  std::string name_;  // "interstitial1" … in creation order
  bool loaded_ = false;
};

class RecordingAppOpenAd : public AppOpenAd {
 public:
  RecordingAppOpenAd(CallJournal& journal, std::string name) : journal_(journal), name_(std::move(name)) {}
  bool canShow = true;
  bool destroyed = false;
  bool CanShowAd() const override { return canShow && !destroyed; }
  void Show() override;
  void Destroy() override;
  std::string ResponseInfo() const override { return "house response of " + name_; }

 private:
  CallJournal& journal_;
  std::string name_;
};

class RecordingBannerView : public BannerView {
 public:
  RecordingBannerView(CallJournal& journal, std::string name) : journal_(journal), name_(std::move(name)) {}
  void Load(const AdRequest& request) override;
  void Show() override;
  void Hide() override;
  void Destroy() override;

 private:
  CallJournal& journal_;
  std::string name_;
};

class RecordingMobileAds : public MobileAds {
 public:
  explicit RecordingMobileAds(CallJournal& journal) : journal_(journal) {}
  std::vector<std::shared_ptr<RecordingInterstitial>> interstitials;  // the SDK keeps each one
  std::vector<std::shared_ptr<RecordingAppOpenAd>> appOpenAds;
  std::vector<std::shared_ptr<RecordingBannerView>> banners;

  void Initialize(std::function<void()> onComplete) override;
  std::shared_ptr<MobileInterstitial> CreateInterstitial(std::string_view adUnitId) override;
  void LoadAppOpenAd(std::string_view adUnitId, ScreenOrientation orientation, const AdRequest& request,
                     AppOpenLoaded callback) override;
  std::shared_ptr<BannerView> CreateBannerView(std::string_view adUnitId, AdSize size, AdPosition position) override;

  // Answers the oldest app-open load still waiting: an advert, or the error. False when none waits.
  bool DeliverAppOpen(std::optional<std::string> error = std::nullopt);
  std::size_t AppOpenLoadsWaiting() const { return appOpenLoads_.size(); }

 private:
  CallJournal& journal_;
  std::vector<AppOpenLoaded> appOpenLoads_;
};

// [SECTION] social network, push notifications, analytics
class RecordingSocial : public SocialNetwork {
 public:
  explicit RecordingSocial(CallJournal& journal) : journal_(journal) {}
  bool initialized = false;
  std::function<void()> onInitComplete;        // as Init was handed them
  std::function<void(bool)> onGameShown;
  std::function<void(const std::string&)> graphReply;

  bool IsInitialized() const override;
  void Init(std::function<void()> initComplete, std::function<void(bool isGameShown)> gameShown) override;
  void ActivateApp() override;
  void LogInWithReadPermissions(const std::vector<std::string>& permissions) override;
  void LogOut() override;
  void ShareLink(const ShareLinkContent& content) override;
  void GraphQuery(const std::string& path, HttpMethod method, std::function<void(const std::string& rawReply)> reply) override;

 private:
  CallJournal& journal_;
};

class RecordingPush : public PushService {
 public:
  explicit RecordingPush(CallJournal& journal) : journal_(journal) {}
  ForegroundHandler foreground;                              // as it was handed
  std::function<void(const PushNotification&)> opened;

  void SetLogLevel(PushLogLevel logLevel, PushLogLevel alertLevel) override;
  void Initialize(const std::string& appId) override;
  void SetNotificationOpenedHandler(std::function<void(const PushNotification&)> handler) override;
  void SetLaunchUrlsInApp(bool inApp) override;
  void SetForegroundHandler(ForegroundHandler handler) override;
  void PostLocalNotification(const PushNotification& notification) override;

 private:
  CallJournal& journal_;
};

class RecordingAnalytics : public AnalyticsService {
 public:
  explicit RecordingAnalytics(CallJournal& journal) : journal_(journal) {}
  void Initialize() override { journal_.Note("analytics.Initialize"); }
  void PauseTimer(const std::string& name) override { journal_.Note("analytics.PauseTimer " + name); }

 private:
  CallJournal& journal_;
};

// All five, on one journal.
struct RecordingServices {
  CallJournal journal;
  RecordingMediation mediation{journal};
  RecordingMobileAds mobileAds{journal};
  RecordingSocial social{journal};
  RecordingPush push{journal};
  RecordingAnalytics analytics{journal};
  OutsideServices All() { return {&mediation, &mobileAds, &social, &push, &analytics}; }
};

// A services hub on its own object, with these clients, kept across loads; it starts the
// services at the next frame. Its scene change waits nextSceneDelay seconds.
QMutils& MakeHub(Engine& engine, const OutsideServices& services, float nextSceneDelay = 1e9f);
