// HouseAdStage — draws the house adverts over the game and delivers the desktop services' events.
//
// A behaviour on an object kept across scene loads, made by DesktopServices at the first call
// that needs it, and made again after it was destroyed (Engine::UnloadAll). It owns three
// canvases above every game canvas: banners (sort order 90), cards (100) and toasts (110).
//
// [SECTION] events   Post(seconds, event) raises the event in OnFrame once that many real seconds
//                    have passed, never in the frame it was posted: never inside the call that
//                    caused it. Same-time events keep their order.
// [SECTION] cards    an interstitial, a rewarded video, the app-open title card or the offerwall,
//                    one at a time, over the whole screen. While one shows it holds the game's
//                    time (Engine::HoldTime) and input (Input::Hold); its backdrop takes the
//                    pointer, and it is a UiModal whose close control has the focus once it shows,
//                    so that control answers to the pointer, Submit (Enter, pad A) and Cancel
//                    (Escape, pad B). Nothing else behind the card can be reached. The music is
//                    ducked under it (AudioSwitches::DuckMusic).
// [SECTION] banners  strips of an exact size in canvas units, centred at the top or bottom edge
//                    (stacked when several share one), below the cards; they never take the
//                    pointer. While the adverts setting is off ("AdvertsOn" 0, read four times a
//                    second) they hide, and come back when it is on again. A strip whose offer the
//                    player came to have (bought, or chosen for the runs) shows the next one. The
//                    banners shown at an edge keep a strip of the whole width there
//                    (Engine::ReservedStrips), painted dark beside them, which every game canvas
//                    leaves clear.
// [SECTION] toasts   a title and a line at the top (below the banners there) for a few seconds;
//                    notices, a small card in the middle. Neither takes input.
//
// [SECTION] cap      the interstitials' frequency cap (its owner's), told each frame the game time
//                    it took and the run now on.
//
// Frames with nothing due and nothing changing allocate nothing.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/behaviour.h"
#include "core/maths.h"
#include "services/house_ad_settings.h"
#include "services/house_offer.h"

class EventSystem;
class InterstitialCap;
class Random;
class UiImage;
class UiText;

class HouseAdStage : public Behaviour {
 public:
  static constexpr int kBannerOrder = 90, kCardOrder = 100, kToastOrder = 110;
  static constexpr const char* kObjectName = "HouseAdStage";

  // Settings, the fill draws, the cap and the offers belong to the owner and outlive the stage.
  HouseAdStage(const HouseAdSettings& settings, Random& fillDraws, InterstitialCap& cap,
               const std::vector<HouseOffer>& offers);

  // [SECTION] what the networks share
  const HouseAdSettings& Settings() const { return settings_; }
  bool Fills();                    // one draw: whether a load fills (fill 0 never, 1 always)
  InterstitialCap& Cap() { return cap_; }
  bool AdvertsOn() const;          // the saved "AdvertsOn" (1, on, when absent)
  // "PP_aggred" is stored: the player accepted the terms on the first start. A load asked before
  // fills nothing, so no advert covers the first start's panels.
  bool Consented() const;
  static constexpr const char* kNoConsent = "no fill before the player's consent";
  const HouseOffer& NextOffer();   // the offers still for sale in turn; the game's title when none is
  std::function<void(bool paused)> onAppPause;  // the owner's: the app went to the background or back

  // [SECTION] events
  void Post(float seconds, std::function<void()> event);
  std::size_t PendingEvents() const { return queue_.size(); }

  // [SECTION] cards
  enum class CardKind { Interstitial, Rewarded, AppOpen, Offerwall };
  struct Card {
    CardKind kind = CardKind::Interstitial;
    float closeAfter = 0;                  // real seconds until the close control shows (rewarded: its countdown)
    std::function<void()> onClicked;       // the advert itself was pressed
    std::function<void()> onCountdownEnd;  // the close control showed (rewarded: the reward is earned)
    std::function<void()> onClosed;
  };
  // Shows it at once; its events are posted. False, showing nothing, while another card shows.
  bool ShowCard(Card card);
  bool CardShowing() const { return card_.root.Get() != nullptr; }
  bool CloseShowing() const;
  bool CloseCard();                    // what the close control does; false unless it shows
  SceneObject* CardObject() const { return card_.root.Get(); }
  SceneObject* CloseControl() const { return card_.close.Get(); }
  SceneObject* CardBody() const { return card_.body.Get(); }  // the clickable advert

  // [SECTION] banners
  // A strip of size (canvas units; width 0: the canvas's whole width, 50 high, 90 on a canvas
  // taller than 720 units) at the top or bottom edge, showing an offer. Its id, never 0.
  std::uint64_t ShowBanner(Vec2 size, bool top);
  void SetBannerShown(std::uint64_t id, bool shown);  // the network's own show and hide
  void RemoveBanner(std::uint64_t id);
  SceneObject* BannerObject(std::uint64_t id) const;  // none once removed
  bool BannerVisible(std::uint64_t id) const;         // shown, and the adverts setting on

  // [SECTION] toasts and notices
  void Toast(std::string_view title, std::string_view line, float seconds);
  // A small card in the middle for seconds; onGone is posted when it goes.
  void Notice(std::string_view text, float seconds, std::function<void()> onGone = {});
  int ToastCount() const { return static_cast<int>(toasts_.size()); }
  bool NoticeShowing() const { return notice_.root.Get() != nullptr; }
  SceneObject* ToastObject(int index) const;

  // Drops every event, card, banner and callback, releasing the holds: its owner goes first.
  void Shutdown();

  void OnCreate() override;
  void OnFrame() override;
  void OnDestroy() override;
  void OnAppPause(bool paused) override;

 private:
  struct Queued {
    double due;           // unscaled time
    std::uint64_t frame;  // posted in this frame: raised in a later one
    std::uint64_t seq;
    std::function<void()> event;
  };
  struct ShownCard {
    Ref<SceneObject> root, close, body, countdown;
    Ref<UiText> countdownText;
    Ref<UiImage> progress;
    Card card;
    std::uint64_t shownFrame = 0;
    float elapsed = 0;
    int shownNumber = -1;
    bool holding = false;
  };
  struct Banner {
    std::uint64_t id;
    Ref<SceneObject> root;
    Vec2 size;
    bool top, shown;
    bool brief;               // shows the offer's short line
    const HouseOffer* offer;  // what it shows
    Ref<UiText> title, line;
  };
  struct Timed {
    Ref<SceneObject> root;
    float left;
    std::function<void()> onGone;
  };

  void RaiseDue();
  void TickCard();
  void TickTimed();
  void CheckAdvertsSetting();
  void CheckBannerOffers();   // a strip whose offer is no longer for sale shows the next one
  int OffersForSale() const;
  void FollowWindow();
  static float SmartHeight(Vec2 canvas);  // of a smart banner
  void LayOutBanners();
  void LayOutToasts();
  void BuildCard(ShownCard& shown);
  void ShowClose();
  void EndCard();
  SceneObject& Layer(const char* name, int order);

  const HouseAdSettings& settings_;
  Random& fillDraws_;
  InterstitialCap& cap_;
  const std::vector<HouseOffer>& offers_;
  std::size_t nextOffer_ = 0;

  std::vector<Queued> queue_;
  std::vector<Queued> due_;  // scratch of one frame
  std::uint64_t nextSeq_ = 0;

  Ref<SceneObject> bannerLayer_, cardLayer_, toastLayer_;
  Ref<SceneObject> stripBacks_[2];  // the bottom strip's backing, the top one's
  Ref<EventSystem> ownEvents_;  // for the cards, where the scene has no event system of its own
  ShownCard card_;
  std::vector<Banner> banners_;
  std::uint64_t nextBanner_ = 1;
  std::vector<Timed> toasts_;
  Timed notice_;
  bool advertsOn_ = true;
  double nextSettingCheck_ = 0;  // unscaled time
  Vec2 laidOutFor_{0};           // canvas size the banners were placed for
  float topBanners_ = 0;         // height the banners at the top take
};
