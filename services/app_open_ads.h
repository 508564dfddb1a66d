// AppOpenAds — a full-screen app-open advert of the mobile ads SDK: loaded when its scene starts
// (if NeedStartUpAd) and shown as soon as it has loaded; when the app comes back to the
// foreground, an advert still held and showable is shown.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "core/behaviour.h"
#include "services/mobile_ads.h"

class AppOpenAds : public Behaviour {
 public:
  std::string appOpenAdsID;                          // ad unit id (scene)
  ScreenOrientation so = ScreenOrientation::Portrait;  // passed when loading
  std::shared_ptr<AppOpenAd> ad;                     // the held advert, or none
  bool NeedStartUpAd = true;                         // load one before the first frame
  MobileAds* mobileAds = nullptr;                    // the SDK client (scene); none skips every call

  bool IsAdAvailable() const { return ad && ad->CanShowAd(); }

  void OnCreate() override;
  void OnStart() override;
  void OnDestroy() override;
  void ButtonLoadOpenAd();
  void LoadAppOpenAd();     // lets any held advert go first
  void ShowAppOpenAd();
  void DestroyAppOpenAd();
  BRX_NAMED_OPS(BRX_OP(AppOpenAds, ButtonLoadOpenAd), BRX_OP(AppOpenAds, LoadAppOpenAd),
                BRX_OP(AppOpenAds, ShowAppOpenAd), BRX_OP(AppOpenAds, DestroyAppOpenAd))

 private:
  void OnAppStateChanged(AppState state);
  void RegisterEventHandlers(AppOpenAd& advert);
  void OnAdLoaded(std::shared_ptr<AppOpenAd> advert, const std::optional<std::string>& error);

  std::uint64_t appStateToken_ = 0;
};
