/*
 * Makes the advert handles the game holds (interstitials, app-open adverts, banner views) and lets
 * them draw through the stage. A load posts its answer to the stage's queue after the settings'
 * delay; a show puts up a card, and a filled banner load puts up a strip. The handles reach the
 * stage through a Link they hold weakly, so once the HouseMobileAds that owns it is gone they do
 * nothing more. Queued answers hold their handle weakly as well and pass through Live, which
 * silences a handle that was dropped or destroyed.
 */
#include "services/house_mobile_ads.h"

#include <cstdint>
#include <string>

#include "core/clock.h"
#include "core/engine.h"
#include "core/log.h"
#include "services/house_ad_stage.h"
#include "services/interstitial_cap.h"

namespace {
using Link = HouseMobileAds::Link;
// The age test is strict: an advert loaded at 10:00 can show until just before 14:00 and has
// expired at 14:00 itself.
constexpr std::int64_t kAppOpenLifetime = 4 * DateTime::kTicksPerHour;
constexpr const char* kNoFill = "no fill";
constexpr const char* kSwitchedOff = "adverts are switched off in the settings";
constexpr const char* kAnotherShowing = "another advert is showing";

// The handle behind a weak reference, unless it is gone or destroyed: then it raises nothing.
template <class T> std::shared_ptr<T> Live(const std::weak_ptr<T>& weak) {
  // The game may still own a handle it has destroyed, so a successful lock is not enough. The
  // returned pointer also keeps the handle alive while its event is raised, even if a listener
  // lets go of the last other owner.
  std::shared_ptr<T> self = weak.lock();
  return self && !self->Destroyed() ? self : nullptr;
}

// Has to be owned by a shared_ptr, as CreateInterstitial does, because Load and Show take weak and
// shared pointers to themselves. One handle can be loaded again after it was shown, until Destroy.
class HouseInterstitial : public MobileInterstitial, public std::enable_shared_from_this<HouseInterstitial> {
 public:
  HouseInterstitial(std::weak_ptr<Link> link, std::string_view unit) : link_(std::move(link)), unit_(unit) {}

  void Load(const AdRequest&) override {
    const std::shared_ptr<Link> link = link_.lock();
    if (!link || destroyed_) return;
    HouseAdStage& stage = link->stage();
    // Comparing stages rather than keeping a flag lets a load through after the stage was
    // replaced: the old queue went with its answer, so waiting for it would block this handle for
    // good.
    if (loadingOn_.Get() == &stage) return;  // that load answers
    loadingOn_ = stage;
    // Consent counts as it stood when the load was asked for; the adverts setting is read when the
    // answer is due.
    stage.Post(stage.Settings().loadDelay, [weak = weak_from_this(), consented = stage.Consented()] {
      const auto self = Live(weak);
      const auto link = self ? self->link_.lock() : nullptr;
      // Covers both ends: link is null when the handle is gone or destroyed, and when the owner of
      // the Link is.
      if (!link) return;
      // Cleared before an event is raised, so a listener may call Load again from inside
      // failedToLoad.
      self->loadingOn_.Reset();
      HouseAdStage& s = link->stage();
      if (!s.AdvertsOn()) return self->failedToLoad.Raise(*self, kSwitchedOff);
      if (!consented) return self->failedToLoad.Raise(*self, HouseAdStage::kNoConsent);
      if (!s.Fills()) return self->failedToLoad.Raise(*self, kNoFill);
      // Set first, so a listener may call Show from inside the loaded event.
      self->loaded_ = true;
      self->loaded.Raise(*self);
    });
  }

  bool IsLoaded() const override { return loaded_ && !destroyed_; }

  void Show() override {
    const std::shared_ptr<Link> link = link_.lock();
    if (!link || !IsLoaded()) return;
    HouseAdStage& stage = link->stage();
    if (!stage.AdvertsOn()) {
      // With adverts off the loaded advert is given up and needs a new Load. The refusals below
      // keep it, so a later Show can succeed once the other card has closed or the cap has opened.
      // These refusals are logged and raise no event.
      loaded_ = false;
      Log::Info("house ads: interstitial '", unit_, "' not shown: ", kSwitchedOff);
      return;
    }
    if (stage.CardShowing()) {
      Log::Info("house ads: interstitial '", unit_, "' not shown: ", kAnotherShowing);
      return;
    }
    if (const std::string capped = stage.Cap().Refusal(); !capped.empty()) {
      Log::Info("house ads: interstitial '", unit_, "' got no fill: ", capped);
      return;
    }
    loaded_ = false;  // an interstitial shows once
    stage.Cap().Shown();
    // A shown advert lives until it closes, whoever still holds its handle: the game replaces its
    // handle at the moment of showing and destroys the one that closes.
    const std::shared_ptr<HouseInterstitial> self = shared_from_this();
    // Destroyed is asked when the event runs, not when it is posted, so destroying the handle in
    // between silences it.
    stage.Post(0, [self] {
      if (!self->Destroyed()) self->opening.Raise(*self);
    });
    HouseAdStage::Card card;
    card.kind = HouseAdStage::CardKind::Interstitial;
    card.closeAfter = stage.Settings().interstitialCloseAfter;
    card.onClosed = [self] {
      if (!self->Destroyed()) self->closed.Raise(*self);
    };
    stage.ShowCard(std::move(card));
  }

  void Destroy() override {
    // A card already on screen stays up; the handle just raises no further events, and a load
    // still waiting is dropped by Live.
    destroyed_ = true;
    loaded_ = false;
  }
  bool Destroyed() const { return destroyed_; }

 private:
  std::weak_ptr<Link> link_;
  std::string unit_;
  Ref<HouseAdStage> loadingOn_;  // the stage a load waits on; none once it answered, or that stage went
  bool loaded_ = false, destroyed_ = false;
};

// Exists only once a load has filled, so it has no Load of its own, and it shows at most once. Its
// events hold it weakly, unlike a shown interstitial's: the game has to keep the handle until the
// card closes to hear of the close.
class HouseAppOpenAd : public AppOpenAd, public std::enable_shared_from_this<HouseAppOpenAd> {
 public:
  HouseAppOpenAd(std::weak_ptr<Link> link, DateTime loadedAt) : link_(std::move(link)), loadedAt_(loadedAt) {}

  bool CanShowAd() const override {
    const std::shared_ptr<Link> link = link_.lock();
    if (!link || shown_ || destroyed_) return false;
    return link->engine.GetClock().UtcNow().Ticks() - loadedAt_.Ticks() < kAppOpenLifetime;
  }

  void Show() override {
    const std::shared_ptr<Link> link = link_.lock();
    if (!link) return;
    HouseAdStage& stage = link->stage();
    const std::weak_ptr<HouseAppOpenAd> weak = weak_from_this();
    auto fail = [&](const char* why) {
      // Keeps the bare pointer until the event runs, so why must be a literal or a constant that
      // outlives the call, as the callers below pass.
      stage.Post(0, [weak, why] {
        if (const auto self = Live(weak)) self->fullScreenContentFailed.Raise(why);
      });
    };
    if (!CanShowAd()) return fail("the advert was shown already, was destroyed or has expired");
    if (!stage.AdvertsOn()) return fail(kSwitchedOff);
    if (stage.CardShowing()) return fail(kAnotherShowing);
    // Set after the refusals, so an advert turned away because of the setting or another card can
    // be tried again until it expires.
    shown_ = true;
    stage.Post(0, [weak] {
      if (const auto self = Live(weak)) {
        self->impressionRecorded.Raise();
        self->fullScreenContentOpened.Raise();
      }
    });
    HouseAdStage::Card card;
    card.kind = HouseAdStage::CardKind::AppOpen;
    card.closeAfter = stage.Settings().appOpenCloseAfter;
    card.onClicked = [weak] {
      if (const auto self = Live(weak)) self->clicked.Raise();
    };
    card.onClosed = [weak] {
      if (const auto self = Live(weak)) self->fullScreenContentClosed.Raise();
    };
    stage.ShowCard(std::move(card));
  }

  void Destroy() override { destroyed_ = true; }
  bool Destroyed() const { return destroyed_; }
  std::string ResponseInfo() const override { return HouseMobileAds::kResponseInfo; }

 private:
  std::weak_ptr<Link> link_;
  DateTime loadedAt_;
  bool shown_ = false, destroyed_ = false;
};

// Pairs a strip id with the stage it is on, since an id means nothing to another stage. The wish
// to be hidden is kept apart from the strip, so it outlasts reloads and can be set before any
// strip exists.
class HouseBannerView : public BannerView, public std::enable_shared_from_this<HouseBannerView> {
 public:
  HouseBannerView(std::weak_ptr<Link> link, std::string_view unit, AdSize size, AdPosition position)
      : link_(std::move(link)), unit_(unit), size_(size), top_(position == AdPosition::Top) {}
  ~HouseBannerView() override { RemoveStrip(); }  // the behaviour that held it went with its scene

  void Load(const AdRequest&) override {
    const std::shared_ptr<Link> link = link_.lock();
    if (!link || destroyed_) return;
    RemoveStrip();  // a new load replaces it
    // Two loads asked within one delay carry 1 and 2; the first answer finds load_ at 2 and
    // returns, so just the second puts up a strip.
    const std::uint64_t load = ++load_;
    HouseAdStage& stage = link->stage();
    stage.Post(stage.Settings().loadDelay, [weak = weak_from_this(), load, consented = stage.Consented()] {
      const auto self = Live(weak);
      const auto link = self ? self->link_.lock() : nullptr;
      if (!link || load != self->load_) return;
      HouseAdStage& s = link->stage();
      if (!consented || !s.Fills()) {
        Log::Info("house ads: banner '", self->unit_, "' got ", consented ? "no fill" : HouseAdStage::kNoConsent);
        return;
      }
      self->strip_ = s.ShowBanner({static_cast<float>(self->size_.width), static_cast<float>(self->size_.height)}, self->top_);
      self->stripOn_ = s;
      // Applies a Hide that came before there was a strip to act on.
      s.SetBannerShown(self->strip_, !self->hidden_);
    });
  }

  void Show() override {
    hidden_ = false;
    // With no strip up, or its stage gone, the call just records the wish for the next load.
    if (HouseAdStage* s = stripOn_.Get()) s->SetBannerShown(strip_, true);
  }
  void Hide() override {
    hidden_ = true;
    if (HouseAdStage* s = stripOn_.Get()) s->SetBannerShown(strip_, false);
  }
  void Destroy() override {
    destroyed_ = true;
    ++load_;
    RemoveStrip();
  }
  bool Destroyed() const { return destroyed_; }

 private:
  // May be called repeatedly: once the reference is reset, a further call finds no stage and does
  // nothing. If the stage went first, the strip went with it and the id is simply forgotten.
  void RemoveStrip() {
    if (HouseAdStage* s = stripOn_.Get()) s->RemoveBanner(strip_);
    stripOn_.Reset();
    strip_ = 0;
  }

  std::weak_ptr<Link> link_;
  std::string unit_;
  AdSize size_;
  bool top_;
  Ref<HouseAdStage> stripOn_;  // the stage its strip is on
  std::uint64_t strip_ = 0;
  std::uint64_t load_ = 0;     // serial of the latest load: an older answer is dropped
  bool hidden_ = false, destroyed_ = false;
};
}  // namespace

// link_ is the lasting owner of the Link; handles and queued loads get weak references, so
// destroying this object cuts them off.
HouseMobileAds::HouseMobileAds(Engine& engine, std::function<HouseAdStage&()> stage)
    : link_(std::make_shared<Link>(Link{engine, std::move(stage)})) {}

HouseMobileAds::~HouseMobileAds() = default;

void HouseMobileAds::Initialize(std::function<void()> onComplete) {
  initialized_ = true;
  Log::Info("house ads: initialised");
  HouseAdStage& stage = link_->stage();  // from now on the app's pauses are watched
  if (onComplete) stage.Post(0, std::move(onComplete));
}

std::shared_ptr<MobileInterstitial> HouseMobileAds::CreateInterstitial(std::string_view adUnitId) {
  return std::make_shared<HouseInterstitial>(link_, adUnitId);
}

// The unit, orientation and request play no part. The callback gets either a null advert with a
// reason, or an advert with no reason, and is called from the stage's queue, not inside this call.
void HouseMobileAds::LoadAppOpenAd(std::string_view, ScreenOrientation, const AdRequest&, AppOpenLoaded callback) {
  HouseAdStage& stage = link_->stage();
  stage.Post(stage.Settings().loadDelay, [weak = std::weak_ptr<Link>(link_), callback = std::move(callback),
                                          consented = stage.Consented()] {
    const std::shared_ptr<Link> link = weak.lock();
    if (!link || !callback) return;
    HouseAdStage& s = link->stage();
    if (!s.AdvertsOn()) return callback(nullptr, std::string(kSwitchedOff));
    if (!consented) return callback(nullptr, std::string(HouseAdStage::kNoConsent));
    if (!s.Fills()) return callback(nullptr, std::string(kNoFill));
    // The advert's age counts from this answer, not from the request, so the load delay takes
    // nothing off its four hours.
    callback(std::make_shared<HouseAppOpenAd>(link, link->engine.GetClock().UtcNow()), std::nullopt);
  });
}

// Nothing shows until the view's Load fills.
std::shared_ptr<BannerView> HouseMobileAds::CreateBannerView(std::string_view adUnitId, AdSize size, AdPosition position) {
  return std::make_shared<HouseBannerView>(link_, adUnitId, size, position);
}

// Raised at once inside the call, not through the stage's queue.
void HouseMobileAds::OnAppPause(bool paused) { appStateChanged.Raise(paused ? AppState::Background : AppState::Foreground); }
