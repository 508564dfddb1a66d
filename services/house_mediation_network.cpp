/*
 * Answers the mediation calls with house adverts: a load waits in the stage's event queue, then
 * tests the player's consent and a fill draw, and leaves its result in a flag or a banner id that
 * later calls read. Showing an interstitial, a rewarded video or the offerwall hands the stage a
 * card whose callbacks raise this network's events. Stage() gives access to the stage and also
 * resets the state tied to one that was replaced. Queued events and card callbacks hold a plain
 * this, so the stage's Shutdown has to drop them before this object goes.
 */
#include "services/house_mediation_network.h"

#include <algorithm>

#include "core/log.h"
#include "core/maths.h"
#include "services/house_ad_stage.h"
#include "services/interstitial_cap.h"

namespace {
// Counted from the failed answer, and the next load then takes loadDelay as well: with a delay of
// 1 s, a load that fails at 1 s is asked again at 6 s and answered at 7 s.
constexpr float kRewardedRetry = 5;  // seconds between loads while no rewarded video fills

// NoFill, NoConsent and the cap's refusal share code 509, so a listener can tell them apart by the
// text alone.
MediationError NoFill() { return {509, "no fill"}; }
MediationError NoConsent() { return {509, HouseAdStage::kNoConsent}; }
MediationError SwitchedOff() { return {1001, "adverts are switched off in the settings"}; }
MediationError NotInitialised() { return {508, "init was not called with this ad unit"}; }
MediationError NothingReady() { return {520, "no advert is ready to show"}; }
MediationError AnotherShowing() { return {521, "another advert is showing"}; }

const char* UnitName(MediationAdUnit unit) {
  switch (unit) {
    case MediationAdUnit::RewardedVideo: return "rewarded video";
    case MediationAdUnit::Interstitial: return "interstitial";
    case MediationAdUnit::Offerwall: return "offerwall";
    case MediationAdUnit::Banner: return "banner";
  }
  return "?";
}

Vec2 SizeOf(MediationBannerSize size) {
  switch (size) {
    case MediationBannerSize::Banner: return {320, 50};
    case MediationBannerSize::Large: return {728, 90};
    case MediationBannerSize::Rectangle: return {300, 250};
    // Width 0 makes ShowBanner span the canvas and choose the height itself.
    case MediationBannerSize::Smart: return {0, 0};
  }
  return {320, 50};
}
}  // namespace

HouseMediationNetwork::HouseMediationNetwork(std::function<HouseAdStage&()> stage) : stage_(std::move(stage)) {}

HouseAdStage& HouseMediationNetwork::Stage() {
  HouseAdStage& stage = stage_();
  // LoadRewarded below comes back into this method; it stops here because seen_ is set before that
  // call.
  if (seen_.Get() == &stage) return stage;
  seen_ = stage;
  // The first stage has nothing to forget. For a later one the loading flags must fall, or the
  // guards in the load methods would wait for answers that went with the old queue.
  // interstitialReady_ and rewardedAvailable_ stay, since a filled advert is held here and not on
  // the stage.
  if (seenOne_) {
    // The old stage went with its queue and strips: what was on its way will not come.
    interstitialLoading_ = rewardedLoading_ = rewardedShowing_ = false;
    bannerId_ = 0;
    ++bannerLoad_;
    // Restarts the chain of rewarded loads, which lived in the old queue; with a video still
    // available it returns at once.
    if (initialised_ && HasUnit(MediationAdUnit::RewardedVideo)) LoadRewarded();
  }
  seenOne_ = true;
  return stage;
}

bool HouseMediationNetwork::HasUnit(MediationAdUnit unit) const {
  return std::find(units_.begin(), units_.end(), unit) != units_.end();
}

std::string HouseMediationNetwork::UnitList() const {
  std::string list;
  for (MediationAdUnit unit : units_) {
    if (!list.empty()) list += ", ";
    list += UnitName(unit);
  }
  return list.empty() ? "none" : list;
}

// [SECTION] set-up -----------------------------------------------------------------------------

void HouseMediationNetwork::SetMetaData(std::string_view key, std::string_view value) {
  metaData_.insert_or_assign(std::string(key), std::string(value));
  Log::Info("house mediation: meta data ", key, " = ", value);
}

void HouseMediationNetwork::SetClientSideCallbacks(bool on) {
  clientSideCallbacks_ = on;
  Log::Info("house mediation: client-side callbacks ", on ? "on" : "off");
}

void HouseMediationNetwork::Init(std::string_view appKey, const std::vector<MediationAdUnit>& adUnits) {
  // The second call's unit list is dropped too, so a unit left out of the first Init stays
  // unavailable.
  if (initialised_) {
    Log::Info("house mediation: already initialised; a second init with app key '", appKey, "' is ignored");
    return;
  }
  initialised_ = true;
  appKey_ = appKey;
  units_ = adUnits;
  Log::Info("house mediation: initialised with app key '", appKey_, "' for ", UnitList());
  HouseAdStage& stage = Stage();
  if (HasUnit(MediationAdUnit::RewardedVideo)) LoadRewarded();
  // The offerwall has no load step, so its availability is raised from here, after Init has
  // returned.
  if (HasUnit(MediationAdUnit::Offerwall)) stage.Post(0, [this] { offerwallAvailable.Raise(true); });
}

void HouseMediationNetwork::ValidateIntegration() {
  if (!initialised_)
    Log::Info("house mediation: integration check: not initialised yet");
  else
    Log::Info("house mediation: integration valid: app key '", appKey_, "', units initialised: ", UnitList());
}

// [SECTION] interstitial -----------------------------------------------------------------------

void HouseMediationNetwork::LoadInterstitial() {
  // Fetched before the flags are tested: a new stage clears interstitialLoading_, which would
  // otherwise make the test below return and leave this call unanswered.
  HouseAdStage& stage = Stage();
  if (!initialised_ || !HasUnit(MediationAdUnit::Interstitial)) {
    stage.Post(0, [this] { interstitialAdLoadFailed.Raise(NotInitialised()); });
    return;
  }
  if (interstitialLoading_) return;  // that load answers
  if (interstitialReady_) {
    stage.Post(0, [this] { interstitialAdReady.Raise(); });
    return;
  }
  interstitialLoading_ = true;
  // Consent is read now and carried along, while the adverts setting is read when the answer is
  // due. Consent given during the delay does not help this load, but switching adverts off during
  // it makes it fail.
  stage.Post(stage.Settings().loadDelay, [this, consented = stage.Consented()] {
    // Lowered before an event is raised, so a listener may ask for the next load from inside its
    // handler.
    interstitialLoading_ = false;
    HouseAdStage& s = Stage();
    if (!s.AdvertsOn()) return interstitialAdLoadFailed.Raise(SwitchedOff());
    if (!consented) return interstitialAdLoadFailed.Raise(NoConsent());
    if (!s.Fills()) return interstitialAdLoadFailed.Raise(NoFill());
    interstitialReady_ = true;
    interstitialAdReady.Raise();
  });
}

void HouseMediationNetwork::ShowInterstitial() {
  HouseAdStage& stage = Stage();
  auto fail = [&](MediationError error) { stage.Post(0, [this, error] { interstitialAdShowFailed.Raise(error); }); };
  if (!interstitialReady_) return fail(NothingReady());
  if (!stage.AdvertsOn()) {
    // Dropped here, so a new load is needed once adverts are on again; the two refusals below keep
    // the advert ready for a later try.
    interstitialReady_ = false;
    return fail(SwitchedOff());
  }
  if (stage.CardShowing()) return fail(AnotherShowing());
  // Capped: a no-fill, raised as such (the hub logs it); the ready one waits for the cap to open.
  if (std::string capped = stage.Cap().Refusal(); !capped.empty()) return fail({509, "no fill: " + capped});
  interstitialReady_ = false;
  // ShowCard refuses only while another card shows, which was ruled out above, so the cap can
  // count this show before the card is up.
  stage.Cap().Shown();
  stage.Post(0, [this] {
    interstitialAdOpened.Raise();
    interstitialAdShowSucceeded.Raise();
  });
  HouseAdStage::Card card;
  card.kind = HouseAdStage::CardKind::Interstitial;
  card.closeAfter = stage.Settings().interstitialCloseAfter;
  card.onClicked = [this] { interstitialAdClicked.Raise(); };
  card.onClosed = [this] { interstitialAdClosed.Raise(); };
  stage.ShowCard(std::move(card));
}

// [SECTION] rewarded video ---------------------------------------------------------------------

void HouseMediationNetwork::SetRewardedAvailable(bool available) {
  // The flag is set before the event, so a listener asking IsRewardedVideoAvailable gets the new
  // value.
  if (available == rewardedAvailable_) return;
  rewardedAvailable_ = available;
  rewardedVideoAvailabilityChanged.Raise(available);
}

void HouseMediationNetwork::LoadRewarded() {
  if (rewardedLoading_ || rewardedAvailable_ || rewardedShowing_) return;
  rewardedLoading_ = true;
  HouseAdStage& stage = Stage();
  stage.Post(stage.Settings().loadDelay, [this, consented = stage.Consented()] {
    rewardedLoading_ = false;
    // Each retry goes through LoadRewarded and reads the consent anew, so consent stored after
    // Init is picked up by a later try.
    if (consented && Stage().Fills())
      SetRewardedAvailable(true);
    else
      Stage().Post(kRewardedRetry, [this] { LoadRewarded(); });
  });
}

void HouseMediationNetwork::ShowRewardedVideo() {
  HouseAdStage& stage = Stage();
  auto fail = [&](MediationError error) { stage.Post(0, [this, error] { rewardedVideoAdShowFailed.Raise(error); }); };
  if (!rewardedAvailable_) return fail(NothingReady());
  if (stage.CardShowing()) return fail(AnotherShowing());
  rewardedAvailable_ = false;  // raised with the opening, in the order a network raises them
  rewardedShowing_ = true;
  stage.Post(0, [this] {
    rewardedVideoAdOpened.Raise();
    rewardedVideoAvailabilityChanged.Raise(false);
    rewardedVideoAdStarted.Raise();
  });
  HouseAdStage::Card card;
  card.kind = HouseAdStage::CardKind::Rewarded;
  card.closeAfter = stage.Settings().rewardedSeconds;
  card.onClicked = [this] { rewardedVideoAdClicked.Raise(MediationPlacement{kRewardedPlacement, 1}); };
  // rewardedSeconds is both the countdown and the wait for the close control: with 15, the reward
  // is earned after 15 s, when the card can first be closed.
  card.onCountdownEnd = [this] {
    rewardedVideoAdEnded.Raise();
    rewardedVideoAdRewarded.Raise(MediationPlacement{kRewardedPlacement, 1});
  };
  card.onClosed = [this] {
    // Must fall before LoadRewarded below, whose guard would otherwise return and end the supply
    // of videos.
    rewardedShowing_ = false;
    rewardedVideoAdClosed.Raise();
    LoadRewarded();
  };
  stage.ShowCard(std::move(card));
}

// [SECTION] offerwall and banner ---------------------------------------------------------------

void HouseMediationNetwork::ShowOfferwall() {
  HouseAdStage& stage = Stage();
  auto fail = [&](MediationError error) { stage.Post(0, [this, error] { offerwallShowFailed.Raise(error); }); };
  if (!initialised_ || !HasUnit(MediationAdUnit::Offerwall)) return fail(NotInitialised());
  if (stage.CardShowing()) return fail(AnotherShowing());
  stage.Post(0, [this] { offerwallOpened.Raise(); });
  HouseAdStage::Card card;
  card.kind = HouseAdStage::CardKind::Offerwall;
  card.onClosed = [this] { offerwallClosed.Raise(); };
  stage.ShowCard(std::move(card));
}

void HouseMediationNetwork::LoadBanner(MediationBannerSize size, MediationBannerPosition position,
                                       std::string_view placementName) {
  HouseAdStage& stage = Stage();
  if (!initialised_ || !HasUnit(MediationAdUnit::Banner)) {
    Log::Error("house mediation: banner '", placementName, "' asked for before init with the banner unit; none shows");
    return;
  }
  DestroyBanner();  // the new one replaces it
  // Read after DestroyBanner, which raises the serial: from 3 it becomes 4 and this load carries
  // 4. Another load or destroy makes it 5, and the answer carrying 4 is dropped.
  const std::uint64_t load = bannerLoad_;
  const Vec2 strip = SizeOf(size);
  const bool top = position == MediationBannerPosition::Top;
  stage.Post(stage.Settings().loadDelay, [this, load, strip, top, consented = stage.Consented()] {
    if (load != bannerLoad_) return;  // destroyed or replaced meanwhile
    HouseAdStage& s = Stage();
    // The adverts setting is not asked, since the stage itself hides strips while it is off. A
    // load that fails here is logged, raises no event and is not retried.
    if (!consented || !s.Fills()) {
      Log::Info("house mediation: banner load got ", consented ? "no fill" : HouseAdStage::kNoConsent);
      return;
    }
    bannerId_ = s.ShowBanner(strip, top);
  });
}

void HouseMediationNetwork::DestroyBanner() {
  // Raised even when no strip is up, because a load may still be waiting in the queue and must not
  // put one there.
  ++bannerLoad_;
  if (bannerId_ != 0) Stage().RemoveBanner(bannerId_);
  bannerId_ = 0;
}
