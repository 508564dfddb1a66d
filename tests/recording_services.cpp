/*
 * Writes the calls made to the fake services into one shared journal as text, a service name and
 * method followed by the values, so tests can match them by prefix. Adverts and banners made by
 * the mobile ads fake get a number from 1 in creation order and write under that name. Most
 * callbacks handed in are kept rather than run: a test later sets off the answer through
 * DeliverAppOpen, FinishLoad or Close, or by calling the stored function itself. MakeHub then
 * builds the hub that talks to such services, filling in its fields while its object is inactive.
 */
#include "tests/recording_services.h"

#include "core/engine.h"
#include "core/scene_object.h"
#include "services/qm_utils.h"

namespace {
// The comma goes in once out holds text, so {"a", "b"} gives "a,b" and an empty list gives an
// empty string.
std::string Join(const std::vector<std::string>& parts) {
  std::string out;
  for (const auto& p : parts) out += (out.empty() ? "" : ",") + p;
  return out;
}

// Has no default case, so compilers that check enum switches can warn about a unit added without a
// name. A value outside the cases falls through to "?".
const char* UnitName(MediationAdUnit unit) {
  switch (unit) {
    case MediationAdUnit::RewardedVideo: return "RewardedVideo";
    case MediationAdUnit::Interstitial: return "Interstitial";
    case MediationAdUnit::Offerwall: return "Offerwall";
    case MediationAdUnit::Banner: return "Banner";
  }
  return "?";
}

// Looks the name up by the enum's numeric value, so the table has to keep the order of
// PushLogLevel. Seven names cover 0 to 6; 7 gives "?", and so does a negative value, which turns
// into a huge index.
const char* LevelName(PushLogLevel level) {
  const char* names[] = {"None", "Fatal", "Error", "Warn", "Info", "Debug", "Verbose"};
  const auto i = static_cast<std::size_t>(level);
  return i < std::size(names) ? names[i] : "?";
}

// Works like LevelName: the table follows the enum's order, and a value of 4 or more gives "?".
const char* OrientationName(ScreenOrientation o) {
  const char* names[] = {"Portrait", "PortraitUpsideDown", "LandscapeLeft", "LandscapeRight"};
  const auto i = static_cast<std::size_t>(o);
  return i < std::size(names) ? names[i] : "?";
}
}  // namespace

// Counts through Matching so both agree on what a match is. A prefix can catch more than one name:
// "interstitial1" also matches "interstitial10.Show", while "interstitial1." does not.
int CallJournal::Count(std::string_view prefix) const { return static_cast<int>(Matching(prefix).size()); }

std::vector<std::string> CallJournal::Matching(std::string_view prefix) const {
  std::vector<std::string> out;
  // substr stops at the end of a short call, so a call shorter than the prefix compares unequal
  // instead of reading past its end. An empty prefix matches every call.
  for (const auto& c : calls)
    if (std::string_view(c).substr(0, prefix.size()) == prefix) out.push_back(c);
  return out;
}

// [SECTION] mediation ad network

void RecordingMediation::SetMetaData(std::string_view key, std::string_view value) {
  // The views are copied into strings because std::string has no + for a string_view before C++26.
  journal_.Note("mediation.SetMetaData " + std::string(key) + "=" + std::string(value));
}
void RecordingMediation::SetClientSideCallbacks(bool on) {
  // The literal becomes a std::string first, since two char pointers cannot be added.
  journal_.Note(std::string("mediation.SetClientSideCallbacks ") + (on ? "on" : "off"));
}
// Units are noted in the order given, for example "mediation.Init test-app-key
// RewardedVideo,Interstitial". A test that matches the whole line therefore depends on that order.
void RecordingMediation::Init(std::string_view appKey, const std::vector<MediationAdUnit>& adUnits) {
  std::vector<std::string> names;
  for (MediationAdUnit u : adUnits) names.emplace_back(UnitName(u));
  journal_.Note("mediation.Init " + std::string(appKey) + " " + Join(names));
}
void RecordingMediation::ValidateIntegration() { journal_.Note("mediation.ValidateIntegration"); }
void RecordingMediation::LoadInterstitial() { journal_.Note("mediation.LoadInterstitial"); }
bool RecordingMediation::IsInterstitialReady() const {
  // Questions are noted too, so a test can see that readiness was asked before a show. A const
  // method may do this because journal_ is a reference, and const does not reach what it refers
  // to.
  journal_.Note("mediation.IsInterstitialReady");
  return interstitialReady;
}
void RecordingMediation::ShowInterstitial() { journal_.Note("mediation.ShowInterstitial"); }
bool RecordingMediation::IsRewardedVideoAvailable() const {
  journal_.Note("mediation.IsRewardedVideoAvailable");
  return rewardedAvailable;
}
// Showing raises no event here; the test calls CloseRewardedVideo when the closing should arrive.
void RecordingMediation::ShowRewardedVideo() { journal_.Note("mediation.ShowRewardedVideo"); }
void RecordingMediation::ShowOfferwall() { journal_.Note("mediation.ShowOfferwall"); }
void RecordingMediation::LoadBanner(MediationBannerSize size, MediationBannerPosition position,
                                    std::string_view placementName) {
  // Indexed by the enum's numeric value without a fallback, so the table keeps the enum's order
  // and size has to be 0 to 3.
  const char* sizes[] = {"Banner", "Large", "Rectangle", "Smart"};
  // The quotes keep an empty placement name visible as ''.
  journal_.Note(std::string("mediation.LoadBanner ") + sizes[static_cast<int>(size)] + " " +
                (position == MediationBannerPosition::Top ? "Top" : "Bottom") + " '" + std::string(placementName) + "'");
}
void RecordingMediation::DestroyBanner() { journal_.Note("mediation.DestroyBanner"); }

// [SECTION] mobile ads SDK

void RecordingInterstitial::Load(const AdRequest&) { journal_.Note(name_ + ".Load"); }
void RecordingInterstitial::Show() { journal_.Note(name_ + ".Show"); }
// The object stays in the fake's interstitials list, so a test can still read destroyed after the
// game has let go of it.
void RecordingInterstitial::Destroy() {
  journal_.Note(name_ + ".Destroy");
  destroyed = true;
  loaded_ = false;
}
void RecordingInterstitial::FinishLoad(bool ok, const std::string& failure) {
  // Set before the event goes out, so a handler that asks IsLoaded gets the new answer.
  loaded_ = ok;
  if (ok)
    loaded.Raise(*this);
  else
    failedToLoad.Raise(*this, failure);
}
// Leaves no line in the journal, as this is the player's act and not a call from the game.
// Clearing loaded_ first lets a closed handler see that the advert is used up.
void RecordingInterstitial::Close() {
  loaded_ = false;  // shown once
  closed.Raise(*this);
}

void RecordingAppOpenAd::Show() { journal_.Note(name_ + ".Show"); }
void RecordingAppOpenAd::Destroy() {
  journal_.Note(name_ + ".Destroy");
  // From here CanShowAd answers false, whatever canShow says.
  destroyed = true;
}

void RecordingBannerView::Load(const AdRequest&) { journal_.Note(name_ + ".Load"); }
void RecordingBannerView::Show() { journal_.Note(name_ + ".Show"); }
void RecordingBannerView::Hide() { journal_.Note(name_ + ".Hide"); }
void RecordingBannerView::Destroy() { journal_.Note(name_ + ".Destroy"); }

void RecordingMobileAds::Initialize(std::function<void()> onComplete) {
  // onComplete is neither kept nor called, so code waiting for it does not run with this fake.
  journal_.Note("mobileAds.Initialize");
  (void)onComplete;
}
std::shared_ptr<MobileInterstitial> RecordingMobileAds::CreateInterstitial(std::string_view adUnitId) {
  // Named from the list's size before the push, so the first is "interstitial1".
  const std::string name = "interstitial" + std::to_string(interstitials.size() + 1);
  journal_.Note("mobileAds.CreateInterstitial " + std::string(adUnitId) + " -> " + name);
  interstitials.push_back(std::make_shared<RecordingInterstitial>(journal_, name));
  // The list holds its own share of the advert, so it outlives the caller's pointer and the test
  // can go on driving it.
  return interstitials.back();
}
void RecordingMobileAds::LoadAppOpenAd(std::string_view adUnitId, ScreenOrientation orientation, const AdRequest&,
                                       AppOpenLoaded callback) {
  journal_.Note("mobileAds.LoadAppOpenAd " + std::string(adUnitId) + " " + OrientationName(orientation));
  // Loads queue up here, the oldest in front, until DeliverAppOpen answers them one at a time.
  appOpenLoads_.push_back(std::move(callback));
}
std::shared_ptr<BannerView> RecordingMobileAds::CreateBannerView(std::string_view adUnitId, AdSize size,
                                                                 AdPosition position) {
  const std::string name = "banner" + std::to_string(banners.size() + 1);
  journal_.Note("mobileAds.CreateBannerView " + std::string(adUnitId) + " " + std::to_string(size.width) + "x" +
                std::to_string(size.height) + " " + (position == AdPosition::Top ? "Top" : "Bottom") + " -> " + name);
  banners.push_back(std::make_shared<RecordingBannerView>(journal_, name));
  return banners.back();
}
bool RecordingMobileAds::DeliverAppOpen(std::optional<std::string> error) {
  if (appOpenLoads_.empty()) return false;
  // The callback is moved out and its entry erased before it runs. A callback that starts another
  // load then appends to the queue without moving the function being run.
  AppOpenLoaded callback = std::move(appOpenLoads_.front());
  appOpenLoads_.erase(appOpenLoads_.begin());
  if (error) {
    // A failed load makes no advert and uses up no number: after one error and one success the
    // advert is "appOpen1".
    callback(nullptr, error);
    return true;
  }
  appOpenAds.push_back(std::make_shared<RecordingAppOpenAd>(journal_, "appOpen" + std::to_string(appOpenAds.size() + 1)));
  callback(appOpenAds.back(), std::nullopt);
  return true;
}

// [SECTION] social network, push notifications

bool RecordingSocial::IsInitialized() const {
  journal_.Note("social.IsInitialized");
  // The flag is the test's to set; Init leaves it alone.
  return initialized;
}
void RecordingSocial::Init(std::function<void()> initComplete, std::function<void(bool)> gameShown) {
  journal_.Note("social.Init");
  // Both are stored unrun. The test calls onInitComplete or onGameShown when the SDK's answer
  // should come.
  onInitComplete = std::move(initComplete);
  onGameShown = std::move(gameShown);
}
void RecordingSocial::ActivateApp() { journal_.Note("social.ActivateApp"); }
void RecordingSocial::LogInWithReadPermissions(const std::vector<std::string>& permissions) {
  journal_.Note("social.LogInWithReadPermissions " + Join(permissions));
}
void RecordingSocial::LogOut() { journal_.Note("social.LogOut"); }
void RecordingSocial::ShareLink(const ShareLinkContent& c) {
  journal_.Note("social.ShareLink " + Join({c.contentUrl, c.contentTitle, c.contentDescription, c.photoUrl}));
}
void RecordingSocial::GraphQuery(const std::string& path, HttpMethod method, std::function<void(const std::string&)> reply) {
  // Follows the order of HttpMethod: Get, Post, Delete.
  const char* methods[] = {"GET", "POST", "DELETE"};
  journal_.Note("social.GraphQuery " + path + " " + methods[static_cast<int>(method)]);
  // One slot only: a second query replaces a reply that has not been called yet.
  graphReply = std::move(reply);
}

void RecordingPush::SetLogLevel(PushLogLevel logLevel, PushLogLevel alertLevel) {
  journal_.Note(std::string("push.SetLogLevel ") + LevelName(logLevel) + " " + LevelName(alertLevel));
}
void RecordingPush::Initialize(const std::string& appId) { journal_.Note("push.Initialize " + appId); }
void RecordingPush::SetNotificationOpenedHandler(std::function<void(const PushNotification&)> handler) {
  journal_.Note("push.SetNotificationOpenedHandler");
  // Kept so the test can play the part of the player opening a notification.
  opened = std::move(handler);
}
void RecordingPush::SetLaunchUrlsInApp(bool inApp) {
  journal_.Note(std::string("push.SetLaunchUrlsInApp ") + (inApp ? "on" : "off"));
}
void RecordingPush::SetForegroundHandler(ForegroundHandler handler) {
  journal_.Note("push.SetForegroundHandler");
  foreground = std::move(handler);
}
void RecordingPush::PostLocalNotification(const PushNotification& n) {
  journal_.Note("push.PostLocalNotification " + n.title + " | " + n.body);
}

QMutils& MakeHub(Engine& engine, const OutsideServices& services, float nextSceneDelay) {
  SceneObject& object = engine.CreateObject("Hub");
  object.SetActive(false);  // its fields are in place before its creation step
  auto& hub = object.Add<QMutils>();
  // These are pointers to the caller's clients, so the clients have to live for as long as the hub
  // uses them.
  hub.services = services;
  // The default of 1e9 seconds is over 31 years, so a test that does not pass a shorter delay sees
  // no scene change.
  hub.nextSceneDelay = nextSceneDelay;
  hub.MediationApp_ID = "test-app-key";
  hub.PushApp_ID = "test-push-id";
  hub.adUnitId = "test-interstitial";
  object.SetActive(true);
  return hub;
}
