/*
 * Connects the game to its advert, push, social and analytics clients through one long-lived
 * object. Enabling it subscribes to the mediation network's events, and its first step then starts
 * each client present and schedules the next scene. Game code calls the public methods, which
 * forward to a client or skip the call when it is absent, and results come back later as events.
 * Two pieces of state span such a round trip: the pending reward, set by a request and paid when
 * the video closes, and the time scale saved while a social screen hides the game. Callbacks that
 * need the hub hold it by Ref and check it first.
 */
#include "services/qm_utils.h"

#include <algorithm>

#include "core/engine.h"
#include "core/event_counters.h"
#include "core/json_record.h"
#include "core/log.h"
#include "core/scene_object.h"
#include "services/analytics_service.h"
#include "services/mediation_network.h"
#include "services/mobile_ads.h"
#include "services/push_service.h"
#include "services/social_network.h"

namespace {
// The mediated house network's child-directed flag; the network's own key is the second one.
constexpr const char* kCoppaKey = "house_ads_coppa";
constexpr const char* kChildDirectedKey = "is_child_directed";
}  // namespace

// [SECTION] steps

void QMutils::OnCreate() {
  instance = this;
  GetEngine().KeepAcrossLoads(Owner());
}

void QMutils::OnEnable() { Mediation_Events(); }

void QMutils::OnStart() {
  // The clients start before the wait for the next scene, so they have that time to get going. The
  // step is named by a string, so renaming LoadNextScene means changing it here and in the
  // header's BRX_NAMED_OPS list.
  Insitialize_SDKS();
  Invoke("LoadNextScene", nextSceneDelay);
}

// A disabled or destroyed hub hears nothing more; enabled again, it subscribes afresh, once.
void QMutils::OnDisable() {
  // Clearing the list after the calls keeps a second disable from giving back the same tokens
  // again, and lets the next OnEnable fill it from nothing.
  for (const auto& unsubscribe : unsubscribes_) unsubscribe();
  unsubscribes_.clear();
}

void QMutils::OnDestroy() {
  // Reset only while it still points here: if another hub has been created since, instance is that
  // one's and must stay.
  if (instance.Get() == this) instance.Reset();
}

// Pausing and resuming alike pause the named timer.
void QMutils::OnAppPause(bool paused) {
  (void)paused;
  // Both no placement and an empty name mean there is no timer to pause.
  const auto& name = currentRewardedVideoPlacement;
  if (services.analytics && name && !name->empty()) services.analytics->PauseTimer(*name);
}

// Goes by build order: from scene 0 it loads scene 1.
void QMutils::LoadNextScene() { GetEngine().LoadScene(GetEngine().ActiveSceneIndex() + 1); }

// Handlers capture the hub by Ref: the services outlive it, and a late event finds it gone.
template <class Event, class Handler> void QMutils::Listen(Event& event, Handler handler) {
  // The generic lambda takes whatever arguments the event carries, so one helper serves events
  // with none and events with one, as long as the handler's parameters match. The token is kept in
  // a closure because the events have different types and could not share one list otherwise. That
  // closure holds the event by reference, so the service must still exist when OnDisable runs it.
  const auto token = event.Subscribe([hub = Ref<QMutils>(this), handler](auto&&... args) {
    if (QMutils* h = hub.Get()) (h->*handler)(args...);
  });
  unsubscribes_.emplace_back([&event, token] { event.Unsubscribe(token); });
}

// Runs on enabling, before Insitialize_SDKS, so the handlers are in place when the network starts.
// The clients in services must therefore be set before the hub is enabled: with no network at that
// moment nothing is subscribed, and OnStart does not try again.
void QMutils::Mediation_Events() {
  MediationNetwork* network = services.mediation;
  if (!network) return;
  network->SetClientSideCallbacks(true);
  MediationNetwork& n = *network;
  // Every event that MediationNetwork declares has its line here; one added there stays unheard
  // until it gets a Listen of its own.
  Listen(n.interstitialAdReady, &QMutils::InterstitialAdReadyEvent);
  Listen(n.interstitialAdLoadFailed, &QMutils::InterstitialAdLoadFailedEvent);
  Listen(n.interstitialAdShowSucceeded, &QMutils::InterstitialAdShowSucceededEvent);
  Listen(n.interstitialAdShowFailed, &QMutils::InterstitialAdShowFailedEvent);
  Listen(n.interstitialAdClicked, &QMutils::InterstitialAdClickedEvent);
  Listen(n.interstitialAdOpened, &QMutils::InterstitialAdOpenedEvent);
  Listen(n.interstitialAdClosed, &QMutils::InterstitialAdClosedEvent);
  Listen(n.offerwallClosed, &QMutils::OfferwallClosedEvent);
  Listen(n.offerwallOpened, &QMutils::OfferwallOpenedEvent);
  Listen(n.offerwallShowFailed, &QMutils::OfferwallShowFailedEvent);
  Listen(n.offerwallAdCredited, &QMutils::OfferwallAdCreditedEvent);
  Listen(n.getOfferwallCreditsFailed, &QMutils::GetOfferwallCreditsFailedEvent);
  Listen(n.offerwallAvailable, &QMutils::OfferwallAvailableEvent);
  Listen(n.rewardedVideoAdOpened, &QMutils::RewardedVideoAdOpenedEvent);
  Listen(n.rewardedVideoAdClicked, &QMutils::RewardedVideoAdClickedEvent);
  Listen(n.rewardedVideoAdClosed, &QMutils::RewardedVideoAdClosedEvent);
  Listen(n.rewardedVideoAvailabilityChanged, &QMutils::RewardedVideoAvailabilityChangedEvent);
  Listen(n.rewardedVideoAdStarted, &QMutils::RewardedVideoAdStartedEvent);
  Listen(n.rewardedVideoAdEnded, &QMutils::RewardedVideoAdEndedEvent);
  Listen(n.rewardedVideoAdRewarded, &QMutils::RewardedVideoAdRewardedEvent);
  Listen(n.rewardedVideoAdShowFailed, &QMutils::RewardedVideoAdShowFailedEvent);
}

void QMutils::Insitialize_SDKS() {
  if (MediationNetwork* m = services.mediation) {
    // Both flags go in ahead of Init, so the network already has them when it starts up.
    m->SetMetaData(kCoppaKey, "false");
    m->SetMetaData(kChildDirectedKey, "false");
    m->Init(MediationApp_ID, {MediationAdUnit::RewardedVideo, MediationAdUnit::Interstitial, MediationAdUnit::Offerwall,
                              MediationAdUnit::Banner});
    m->ValidateIntegration();
  }
  if (PushService* p = services.push) {
    p->SetLogLevel(PushLogLevel::Info, PushLogLevel::Error);
    p->Initialize(PushApp_ID);
    // A static method that captures nothing, so the client may keep it after the hub is gone.
    p->SetNotificationOpenedHandler(&QMutils::PushHandleNotificationOpened);
    p->SetLaunchUrlsInApp(true);
    // With the hub gone the notification is returned unchanged and still shows; returning none
    // would suppress it.
    p->SetForegroundHandler([hub = Ref<QMutils>(this)](const PushNotification& n) -> std::optional<PushNotification> {
      if (QMutils* h = hub.Get()) return h->onNotificationWillShow(n);
      return n;
    });
  }
  // When this is off the hub never calls Init, and a client such as LocalSocialNetwork then
  // ignores SocialLogin.
  if (Start_Social) StartSocial();
  if (MobileAds* ads = services.mobileAds) ads->Initialize([] {});
  RequestInterstitial();
  if (AnalyticsService* a = services.analytics) a->Initialize();
}

void QMutils::StartSocial() {
  SocialNetwork* social = services.social;
  if (!social) return;
  if (social->IsInitialized()) {
    social->ActivateApp();
    return;
  }
  // The services outlive the hub, so the client itself may be captured.
  social->Init(
      [social] {
        // The completion carries no result, so success is read from the client itself.
        if (social->IsInitialized())
          social->ActivateApp();
        else
          Log::Info("Failed to Initialize the social network SDK");
      },
      [hub = Ref<QMutils>(this)](bool isGameShown) {
        if (QMutils* h = hub.Get()) h->OnGameShown(isGameShown);
      });
}

// Hidden behind the SDK's own screens the game stands still; shown again, it gets back the time
// scale it had, so a paused run stays paused.
void QMutils::OnGameShown(bool isGameShown) {
  Engine& engine = GetEngine();
  if (!isGameShown) {
    // Only the first hide saves the scale. With a scale of 1, a hide stores 1 and sets 0; a second
    // hide would otherwise store that 0, and showing the game again would leave it frozen. The
    // optional also tells a saved 0 from nothing saved.
    if (!timeScaleUnderSocial_) timeScaleUnderSocial_ = engine.TimeScale();
    engine.SetTimeScale(0);
  } else if (timeScaleUnderSocial_) {
    // Emptying the saved value afterwards makes a second "shown" in a row do nothing, so it cannot
    // overwrite a scale the game has set since.
    engine.SetTimeScale(*timeScaleUnderSocial_);
    timeScaleUnderSocial_.reset();
  }
}

// [SECTION] push

PushNotification QMutils::onNotificationWillShow(const PushNotification& notification) { return notification; }

void QMutils::PushHandleNotificationOpened(const PushNotification& notification) { (void)notification; }

void QMutils::PostLocalNotification(const std::string& title, const std::string& body) {
  if (PushService* p = services.push) p->PostLocalNotification({title, body, ""});
}

void QMutils::PostLocalNotificationOnce(const std::string& title, const std::string& body) {
  // The title alone is the key: after "Come back" with one text, "Come back" with another text is
  // dropped. The list lives in the hub, which outlasts scene loads, so the memory does too.
  if (std::find(postedTitles_.begin(), postedTitles_.end(), title) != postedTitles_.end()) return;
  postedTitles_.push_back(title);
  PostLocalNotification(title, body);
}

// [SECTION] adverts of the mediation ad network

void QMutils::LoadInterstitialAD() {
  if (MediationNetwork* m = services.mediation) m->LoadInterstitial();
}

void QMutils::ShowInterstitialAD() {
  // When none is ready this call shows nothing: it only starts a load, and the caller has to ask
  // again later. LoadInterstitialAD checks for a missing network itself, so falling through
  // without one is fine.
  if (MediationNetwork* m = services.mediation; m && m->IsInterstitialReady()) {
    m->ShowInterstitial();
    return;
  }
  LoadInterstitialAD();
  Log::Info("Interstitial AD not loaded");
}

void QMutils::showOfferWallAD() {
  if (MediationNetwork* m = services.mediation) m->ShowOfferwall();
}

void QMutils::ShowRewardedVideo(RewardVideoCallback SuccessCallback) {
  // An earlier callback still waiting is replaced and will not be paid. The count goes up with
  // each request, which is how VideoWatchedSuccessfully notices a new one made during its
  // callback.
  RewardSuccessEvent = std::move(SuccessCallback);
  ++rewardRequests_;
  // This check also covers a missing network, which is why the next line uses the pointer without
  // testing it.
  if (IsRewardedVideoAvailable())
    services.mediation->ShowRewardedVideo();
  else
    Log::Info("rewarded Video Not available");
}

bool QMutils::IsRewardedVideoAvailable() const {
  return services.mediation && services.mediation->IsRewardedVideoAvailable();
}

// The callback runs before it is cleared; one that asks for the next video keeps that request.
void QMutils::VideoWatchedSuccessfully(bool isRewarded) {
  // With nothing pending a closing pays nothing, so a repeated call after the reward was paid has
  // no effect.
  if (!RewardSuccessEvent) return;
  const std::uint64_t request = rewardRequests_;
  // A copy is run, because the callback may call ShowRewardedVideo, which assigns
  // RewardSuccessEvent and would destroy the function while it is still executing.
  const RewardVideoCallback callback = RewardSuccessEvent;
  callback(isRewarded);
  // If request 3 is being paid and its callback asks for another video, the count becomes 4, the
  // numbers differ and the new callback stays. If it is still 3, the callback is cleared so it is
  // paid once.
  if (rewardRequests_ == request) RewardSuccessEvent = nullptr;
}

void QMutils::ShowBannerAd() {
  if (MediationNetwork* m = services.mediation) m->LoadBanner(MediationBannerSize::Banner, MediationBannerPosition::Bottom, "");
}

void QMutils::DestroyBannerAd() {
  if (MediationNetwork* m = services.mediation) m->DestroyBanner();
}

// [SECTION] the mobile ads SDK's interstitial

// The previous handle is only let go: the one on screen is destroyed when it closes.
void QMutils::RequestInterstitial() {
  MobileAds* ads = services.mobileAds;
  if (!ads) return;
  // Each advert is a fresh object with its own events, so its subscriptions are not put in
  // unsubscribes_, which holds only the mediation ones.
  interstitial = ads->CreateInterstitial(adUnitId);
  if (!interstitial) return;
  MobileInterstitial& i = *interstitial;
  const Ref<QMutils> hub(this);
  i.loaded.Subscribe([hub](MobileInterstitial& sender) {
    if (QMutils* h = hub.Get()) h->HandleOnAdLoaded(sender);
  });
  i.failedToLoad.Subscribe([hub](MobileInterstitial& sender, const std::string& message) {
    if (QMutils* h = hub.Get()) h->HandleOnAdFailedToLoad(sender, message);
  });
  i.opening.Subscribe([hub](MobileInterstitial& sender) {
    if (QMutils* h = hub.Get()) h->HandleOnAdOpening(sender);
  });
  i.closed.Subscribe([hub](MobileInterstitial& sender) {
    if (QMutils* h = hub.Get()) h->HandleOnAdClosed(sender);
  });
  // Loading comes last, once all four handlers are attached, so none of the load's events can be
  // missed.
  i.Load(AdRequest{});
}

// The next one loads while this one is on screen.
void QMutils::ShowSecondaryInterstitialAd() {
  if (!interstitial || !interstitial->IsLoaded()) return;
  // Show must come before RequestInterstitial, which points interstitial at a new advert that has
  // not loaded yet.
  interstitial->Show();
  RequestInterstitial();
}

void QMutils::HandleOnAdLoaded(MobileInterstitial& sender) {
  (void)sender;
  Log::Info("HandleAdLoaded event received");
}

void QMutils::HandleOnAdFailedToLoad(MobileInterstitial& sender, const std::string& message) {
  (void)sender;
  Log::Info("HandleFailedToReceiveAd event received with message: ", message);
}

void QMutils::HandleOnAdOpening(MobileInterstitial& sender) {
  (void)sender;
  Log::Info("HandleAdOpening event received");
  // The mediation network's interstitials add to this same counter, so it is the total over both
  // sources.
  GetEngine().Counters().Add("ads", "interstitials_shown");
}

void QMutils::HandleOnAdClosed(MobileInterstitial& sender) {
  Log::Info("HandleAdClosed event received");
  // Destroys the sender, not the interstitial member: ShowSecondaryInterstitialAd has by then
  // usually put the next advert there, and destroying that one would lose the load in progress.
  sender.Destroy();
}

// [SECTION] social

void QMutils::SocialLogin() {
  if (SocialNetwork* s = services.social) s->LogInWithReadPermissions({"public_profile", "email", "user_friends"});
}

void QMutils::SocialLogout() {
  if (SocialNetwork* s = services.social) s->LogOut();
}

void QMutils::SocialShare() {
  // The fields go in by position: link, title, description, picture link. ShareLink fills both the
  // first and the last.
  if (SocialNetwork* s = services.social) s->ShareLink({ShareLink, ShareDescription1, ShareDescription2, ShareLink});
}

// Only looked at: a reply without "data" (or no JSON at all) is let go.
void QMutils::GetfriendsPlaying() {
  SocialNetwork* s = services.social;
  if (!s) return;
  // The reply handler captures nothing, so it may arrive after the hub is gone.
  s->GraphQuery("/me/friends", HttpMethod::Get, [](const std::string& rawReply) {
    JsonDocument reply;
    // Only the presence of "data" counts, so the desktop's empty friends list passes and its error
    // reply does not. Has is asked only once the text has parsed.
    if (reply.Parse(rawReply) && reply.Has("data")) Log::Info("friends playing received");
  });
}

// [SECTION] handlers of the mediation ad network's events

void QMutils::InterstitialAdReadyEvent() { Log::Info("I got InterstitialAdReadyEvent"); }

void QMutils::InterstitialAdLoadFailedEvent(const MediationError& error) {
  Log::Info("I got InterstitialAdLoadFailedEvent, code :  ", error.code, ", description : ", error.description);
}

void QMutils::InterstitialAdShowSucceededEvent() {
  Log::Info("I got InterstitialAdShowSucceededEvent");
  // Counted here and not in InterstitialAdOpenedEvent, which only logs; counting in both would add
  // one advert twice.
  GetEngine().Counters().Add("ads", "interstitials_shown");
}

void QMutils::InterstitialAdShowFailedEvent(const MediationError& error) {
  Log::Info("I got InterstitialAdShowFailedEvent, code :  ", error.code, ", description : ", error.description);
}

void QMutils::InterstitialAdClickedEvent() { Log::Info("I got InterstitialAdClickedEvent"); }
void QMutils::InterstitialAdOpenedEvent() { Log::Info("I got InterstitialAdOpenedEvent"); }
void QMutils::InterstitialAdClosedEvent() { Log::Info("I got InterstitialAdClosedEvent"); }
void QMutils::OfferwallClosedEvent() { Log::Info("I got OfferwallClosedEvent"); }
void QMutils::OfferwallOpenedEvent() { Log::Info("I got OfferwallOpenedEvent"); }

void QMutils::OfferwallShowFailedEvent(const MediationError& error) {
  Log::Info("I got OfferwallShowFailedEvent, code :  ", error.code, ", description : ", error.description);
}

void QMutils::OfferwallAdCreditedEvent(const std::map<std::string, std::string>& credits) {
  // An absent entry gives an empty view instead of failing. The views point into the credits map,
  // so they are good only during this call.
  auto entry = [&credits](const char* name) -> std::string_view {
    const auto it = credits.find(name);
    return it == credits.end() ? std::string_view() : std::string_view(it->second);
  };
  Log::Info("I got OfferwallAdCreditedEvent, current credits = ", entry("credits"), " totalCredits = ",
            entry("totalCredits"));
}

void QMutils::GetOfferwallCreditsFailedEvent(const MediationError& error) {
  Log::Info("I got GetOfferwallCreditsFailedEvent, code :  ", error.code, ", description : ", error.description);
}

void QMutils::OfferwallAvailableEvent(bool available) { Log::Info("I got OfferwallAvailableEvent, value = ", available); }
void QMutils::RewardedVideoAdOpenedEvent() { Log::Info("I got RewardedVideoAdOpenedEvent"); }

void QMutils::RewardedVideoAdClickedEvent(const MediationPlacement& placement) {
  Log::Info("I got RewardedVideoAdClickedEvent, name = ", placement.rewardName);
}

// The reward comes with the closing, not with the network's rewarded event.
void QMutils::RewardedVideoAdClosedEvent() {
  Log::Info("I got RewardedVideoAdClosedEvent");
  // Counts each closing, whether or not a reward is pending, and before the callback runs, so the
  // callback already finds the new total.
  GetEngine().Counters().Add("ads", "rewarded_watched");
  VideoWatchedSuccessfully(true);
}

// Only logged: IsRewardedVideoAvailable asks the network each time, so there is no stored answer
// to update.
void QMutils::RewardedVideoAvailabilityChangedEvent(bool available) {
  Log::Info("I got RewardedVideoAvailabilityChangedEvent, value = ", available);
}

void QMutils::RewardedVideoAdStartedEvent() { Log::Info("I got RewardedVideoAdStartedEvent"); }
void QMutils::RewardedVideoAdEndedEvent() { Log::Info("I got RewardedVideoAdEndedEvent"); }

// The amount and name go no further than the log; the pending callback receives just a bool, from
// the closing event.
void QMutils::RewardedVideoAdRewardedEvent(const MediationPlacement& placement) {
  Log::Info("I got RewardedVideoAdRewardedEvent, amount = ", placement.rewardAmount, " name = ", placement.rewardName);
}

void QMutils::RewardedVideoAdShowFailedEvent(const MediationError& error) {
  Log::Info("I got RewardedVideoAdShowFailedEvent, code :  ", error.code, ", description : ", error.description);
}
