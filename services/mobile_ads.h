// MobileAds — the client of the mobile ads SDK: interstitials, app-open adverts and banner views.
// Adverts are handles shared with the SDK; an advert's events come on the main thread, a frame or
// more after the call that caused them, and carry the advert that raised them.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "services/service_event.h"

struct AdRequest {};  // a default request: no keywords, no targeting

// Width and height in density-independent pixels; the smart banner takes the screen's width and
// a height of the SDK's choosing (width 0 asks for that).
struct AdSize {
  int width = 320, height = 50;
  static constexpr AdSize Banner() { return {320, 50}; }
  static constexpr AdSize Leaderboard() { return {728, 90}; }
  static constexpr AdSize MediumRectangle() { return {300, 250}; }
  static constexpr AdSize SmartBanner() { return {0, 0}; }
  bool operator==(const AdSize&) const = default;
};
enum class AdPosition { Top, Bottom };
enum class ScreenOrientation { Portrait, PortraitUpsideDown, LandscapeLeft, LandscapeRight };
enum class AppState { Foreground, Background };
const char* AppStateName(AppState state);  // "Foreground", "Background"

class MobileInterstitial {
 public:
  virtual ~MobileInterstitial() = default;
  virtual void Load(const AdRequest& request) = 0;
  virtual bool IsLoaded() const = 0;
  virtual void Show() = 0;
  virtual void Destroy() = 0;
  ServiceEvent<MobileInterstitial&> loaded;
  ServiceEvent<MobileInterstitial&, const std::string&> failedToLoad;  // the failure's text
  ServiceEvent<MobileInterstitial&> opening;
  ServiceEvent<MobileInterstitial&> closed;
};

class AppOpenAd {
 public:
  virtual ~AppOpenAd() = default;
  virtual bool CanShowAd() const = 0;
  virtual void Show() = 0;
  virtual void Destroy() = 0;
  virtual std::string ResponseInfo() const = 0;
  ServiceEvent<std::int64_t, const std::string&> paid;  // value in micros, currency code
  ServiceEvent<> impressionRecorded;
  ServiceEvent<> clicked;
  ServiceEvent<> fullScreenContentOpened;
  ServiceEvent<> fullScreenContentClosed;
  ServiceEvent<const std::string&> fullScreenContentFailed;  // the error's text
};

class BannerView {
 public:
  virtual ~BannerView() = default;
  virtual void Load(const AdRequest& request) = 0;  // shown by the SDK once loaded
  virtual void Show() = 0;
  virtual void Hide() = 0;
  virtual void Destroy() = 0;
};

class MobileAds {
 public:
  // The advert, or none with the error's text (empty when the SDK gives none).
  using AppOpenLoaded = std::function<void(std::shared_ptr<AppOpenAd> ad, std::optional<std::string> error)>;

  virtual ~MobileAds() = default;
  virtual void Initialize(std::function<void()> onComplete) = 0;
  virtual std::shared_ptr<MobileInterstitial> CreateInterstitial(std::string_view adUnitId) = 0;
  virtual void LoadAppOpenAd(std::string_view adUnitId, ScreenOrientation orientation, const AdRequest& request,
                             AppOpenLoaded callback) = 0;
  virtual std::shared_ptr<BannerView> CreateBannerView(std::string_view adUnitId, AdSize size, AdPosition position) = 0;
  ServiceEvent<AppState> appStateChanged;
};
