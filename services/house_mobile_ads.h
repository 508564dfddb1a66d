// HouseMobileAds — the mobile ads SDK on the desktop: the game's own adverts, drawn by the
// HouseAdStage.
//
// Initialize completes a frame later. An interstitial's load answers after the settings'
// loadDelay (loaded, or failed to load: "no fill", or "adverts are switched off in the settings"
// while the adverts setting is off); Show on a loaded one puts up its card (opening … closed) once,
// unless the interstitials' cap (InterstitialCap) holds: then it is a no-fill, with a log line;
// a destroyed or dropped handle raises nothing more. An app-open load answers its callback after
// loadDelay with an advert or an error text; the advert shows the game's title card (impression,
// opened … closed), can be shown once, and not once it is four hours old on the engine's clock.
// A banner view shows a strip of its size at its edge once its load fills (a failed load raises
// nothing); Show and Hide switch it, Destroy or dropping the handle removes it. appStateChanged
// is raised, as the stage sees it, when the app goes to the background and comes back.
// A load asked for before the player's consent (HouseAdStage::Consented) fills nothing: the
// app-open callback and the interstitial get that as their error, a banner never shows.
#pragma once

#include <functional>
#include <memory>

#include "services/mobile_ads.h"

class Engine;
class HouseAdStage;

class HouseMobileAds : public MobileAds {
 public:
  static constexpr const char* kResponseInfo = "HouseAdNetwork: the game's own advert, drawn on this machine";

  HouseMobileAds(Engine& engine, std::function<HouseAdStage&()> stage);
  ~HouseMobileAds() override;

  void Initialize(std::function<void()> onComplete) override;
  std::shared_ptr<MobileInterstitial> CreateInterstitial(std::string_view adUnitId) override;
  void LoadAppOpenAd(std::string_view adUnitId, ScreenOrientation orientation, const AdRequest& request,
                     AppOpenLoaded callback) override;
  std::shared_ptr<BannerView> CreateBannerView(std::string_view adUnitId, AdSize size, AdPosition position) override;

  void OnAppPause(bool paused);  // the stage's: raises appStateChanged
  bool Initialized() const { return initialized_; }

  // Shared with the advert handles, which may outlive this client (the game keeps them).
  struct Link {
    Engine& engine;
    std::function<HouseAdStage&()> stage;
  };

 private:
  std::shared_ptr<Link> link_;
  bool initialized_ = false;
};
