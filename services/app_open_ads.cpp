/*
 * Carries an app-open advert from request to display through SDK callbacks. LoadAppOpenAd drops
 * the held advert and asks for another, OnAdLoaded keeps it, attaches the log handlers and shows
 * it, and a return to the foreground tries the held one again. The callbacks given to the SDK
 * client hold a Ref to this behaviour, since they can run after it is gone.
 */
#include "services/app_open_ads.h"

#include "core/engine.h"
#include "core/event_counters.h"
#include "core/log.h"

void AppOpenAds::OnCreate() {
  if (!mobileAds) return;
  appStateToken_ = mobileAds->appStateChanged.Subscribe([self = Ref<AppOpenAds>(this)](AppState state) {
    if (AppOpenAds* a = self.Get()) a->OnAppStateChanged(state);
  });
}

void AppOpenAds::OnStart() {
  // The completion callback is empty: the load below is requested without waiting for it.
  if (mobileAds) mobileAds->Initialize([] {});
  if (NeedStartUpAd) LoadAppOpenAd();
}

// The subscription lives in the SDK client, which this behaviour does not own, so it is ended
// here. A zero token means there is none.
void AppOpenAds::OnDestroy() {
  if (mobileAds && appStateToken_) mobileAds->appStateChanged.Unsubscribe(appStateToken_);
  appStateToken_ = 0;
}

void AppOpenAds::ButtonLoadOpenAd() { LoadAppOpenAd(); }

void AppOpenAds::LoadAppOpenAd() {
  // The old advert goes before the request, so if the load fails nothing is held and IsAdAvailable
  // is false.
  if (ad) DestroyAppOpenAd();
  Log::Info("Loading the app open ad.");
  if (!mobileAds) return;
  mobileAds->LoadAppOpenAd(appOpenAdsID, so, AdRequest{},
                           [self = Ref<AppOpenAds>(this)](std::shared_ptr<AppOpenAd> advert, std::optional<std::string> error) {
                             if (AppOpenAds* a = self.Get())
                               a->OnAdLoaded(std::move(advert), error);
                             else if (advert)
                               advert->Destroy();  // its scene is gone: nobody would show it
                           });
}

void AppOpenAds::OnAdLoaded(std::shared_ptr<AppOpenAd> advert, const std::optional<std::string>& error) {
  // An error counts as failure even if an advert came with it; a missing advert without an error
  // logs an empty reason.
  if (!advert || error) {
    Log::Error("app open ad failed to load an ad with error : ", error ? *error : std::string());
    return;
  }
  Log::Info("App open ad loaded with response : ", advert->ResponseInfo());
  ad = std::move(advert);
  // Handlers go on before the advert is shown, so that its opening is logged and counted.
  RegisterEventHandlers(*ad);
  ShowAppOpenAd();
}

void AppOpenAds::ShowAppOpenAd() {
  if (IsAdAvailable()) {
    Log::Info("Showing app open ad.");
    ad->Show();
  } else {
    Log::Error("App open ad is not ready yet.");
  }
}

void AppOpenAds::DestroyAppOpenAd() {
  if (ad) ad->Destroy();
  // Dropping the pointer as well makes IsAdAvailable false and a second call harmless.
  ad.reset();
}

void AppOpenAds::OnAppStateChanged(AppState state) {
  Log::Info("App State changed to : ", AppStateName(state));
  if (state == AppState::Foreground && IsAdAvailable()) ShowAppOpenAd();
}

// They only write log lines (and count the showing for reports), so they hold nothing that could
// be gone when they run but the engine's counters.
void AppOpenAds::RegisterEventHandlers(AppOpenAd& advert) {
  EventCounters& counters = GetEngine().Counters();
  advert.paid.Subscribe([](std::int64_t value, const std::string& currency) {
    Log::Info("App open ad paid ", static_cast<long long>(value), " ", currency, ".");
  });
  advert.impressionRecorded.Subscribe([] { Log::Info("App open ad recorded an impression."); });
  advert.clicked.Subscribe([] { Log::Info("App open ad was clicked."); });
  advert.fullScreenContentOpened.Subscribe([&counters] {
    Log::Info("App open ad full screen content opened.");
    counters.Add("ads", "app_open_shown");
  });
  advert.fullScreenContentClosed.Subscribe([] { Log::Info("App open ad full screen content closed."); });
  advert.fullScreenContentFailed.Subscribe([](const std::string& error) {
    Log::Error("App open ad failed to open full screen content with error : ", error);
  });
}
