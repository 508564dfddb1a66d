// The app-open advert and the banner of the mobile ads SDK: when they are asked for, what they
// ask for, and the lines they write.
#include "tests/recording_services.h"
#include "tests/test_support.h"

#include "services/app_open_ads.h"
#include "services/banner_ad.h"

namespace {

class MobileAdvertTest : public EngineTest {
 protected:
  // The object stays inactive until mobileAds and the configured fields are set, because
  // activation can already use them: a banner creates and loads its view inside this call, before
  // any Tick. Adding the component to an active object would let it start without its SDK or ad
  // unit.
  template <class T> T& Add(const std::function<void(T&)>& configure = {}) {
    SceneObject& o = Make("Adverts");
    o.SetActive(false);
    T& t = o.Add<T>();
    t.mobileAds = &fake.mobileAds;
    if (configure) configure(t);
    o.SetActive(true);
    return t;
  }
  AppOpenAds& AppOpen(bool needStartUpAd) {
    AppOpenAds& a = Add<AppOpenAds>([needStartUpAd](AppOpenAds& ads) {
      ads.appOpenAdsID = "test-app-open";
      ads.so = ScreenOrientation::LandscapeLeft;
      ads.NeedStartUpAd = needStartUpAd;
    });
    // The start-up request is made by the time this Tick is over, so callers can deliver or count
    // it straight away.
    Tick();
    return a;
  }
  // One advert loaded and held (shown at once, as it loaded), the journal cleared.
  AppOpenAds& Holding() {
    AppOpenAds& a = AppOpen(true);
    fake.mobileAds.DeliverAppOpen();
    fake.journal.Clear();
    return a;
  }
  // Each test gets a new fixture and with it a new fake, so numbering restarts and literal names
  // such as appOpen1 and banner1 hold whatever tests ran before.
  RecordingServices fake;
};

TEST_F(MobileAdvertTest, AStartUpAdvertLoadsOnlyWhenAskedFor) {
  Log::Capture log;
  AppOpen(true);
  EXPECT_EQ(fake.journal.calls,
            (std::vector<std::string>{"mobileAds.Initialize", "mobileAds.LoadAppOpenAd test-app-open LandscapeLeft"}));
  EXPECT_EQ(log.Count("Loading the app open ad."), 1);
  // The first component stays alive, so the empty stretch after this also shows that it does not
  // ask a second time.
  fake.journal.Clear();
  AppOpenAds& quiet = AppOpen(false);
  Tick(60);
  EXPECT_EQ(fake.journal.calls, std::vector<std::string>{"mobileAds.Initialize"});
  EXPECT_EQ(log.Count("Loading the app open ad."), 1);
  quiet.ButtonLoadOpenAd();
  EXPECT_EQ(fake.journal.Count("mobileAds.LoadAppOpenAd"), 1);
}

TEST_F(MobileAdvertTest, ALoadedAdvertIsShownAtOnceAndItsEventsWriteTheirLines) {
  AppOpenAds& ads = AppOpen(true);
  Log::Capture log;
  ASSERT_TRUE(fake.mobileAds.DeliverAppOpen());
  EXPECT_TRUE(log.Contains("App open ad loaded with response : house response of appOpen1"));
  EXPECT_TRUE(log.Contains("Showing app open ad."));
  EXPECT_EQ(fake.journal.Count("appOpen1.Show"), 1);
  ASSERT_EQ(ads.ad, fake.mobileAds.appOpenAds[0]);
  EXPECT_TRUE(ads.IsAdAvailable());

  AppOpenAd& advert = *ads.ad;
  struct Case {
    std::function<void()> raise;
    const char* line;
    Log::Level level;
  };
  const Case cases[] = {
      {[&] { advert.paid.Raise(1500, "EUR"); }, "App open ad paid 1500 EUR.", Log::Level::Info},
      {[&] { advert.impressionRecorded.Raise(); }, "App open ad recorded an impression.", Log::Level::Info},
      {[&] { advert.clicked.Raise(); }, "App open ad was clicked.", Log::Level::Info},
      {[&] { advert.fullScreenContentOpened.Raise(); }, "App open ad full screen content opened.", Log::Level::Info},
      {[&] { advert.fullScreenContentClosed.Raise(); }, "App open ad full screen content closed.", Log::Level::Info},
      {[&] { advert.fullScreenContentFailed.Raise("gone"); },
       "App open ad failed to open full screen content with error : gone", Log::Level::Error},
  };
  for (const Case& c : cases) {
    // A fresh capture for each event lets the test demand exactly one line, so an event wired to
    // two handlers would fail here.
    Log::Capture one;
    c.raise();
    ASSERT_EQ(one.Lines().size(), 1u) << c.line;
    EXPECT_EQ(one.Lines()[0].text, c.line);
    EXPECT_EQ(one.Lines()[0].level, c.level) << c.line;
  }
  Tick(60);
  EXPECT_EQ(fake.journal.Count("mobileAds.LoadAppOpenAd"), 1);  // nothing reloads it
}

TEST_F(MobileAdvertTest, AFailedLoadWritesAnErrorAndHoldsNothing) {
  // An error that is present but empty is still a failure: the second pass expects the line to end
  // right after "with error : " and no advert to be held.
  for (const std::optional<std::string>& error : {std::optional<std::string>("No fill"), std::optional<std::string>("")}) {
    AppOpenAds& ads = AppOpen(true);
    Log::Capture log;
    fake.mobileAds.DeliverAppOpen(error);
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0].level, Log::Level::Error);
    EXPECT_EQ(log.Lines()[0].text, "app open ad failed to load an ad with error : " + *error);
    EXPECT_EQ(ads.ad, nullptr);
  }
}

TEST_F(MobileAdvertTest, OnlyTheForegroundShowsAHeldAdvert) {
  struct Case {
    const char* name;
    bool holding;
    AppState state;
    bool shows;
  };
  const Case cases[] = {
      {"foreground, held", true, AppState::Foreground, true},
      {"background, held", true, AppState::Background, false},
      {"foreground, none held", false, AppState::Foreground, false},
  };
  for (const Case& c : cases) {
    AppOpenAds& ads = c.holding ? Holding() : AppOpen(false);
    fake.journal.Clear();
    Log::Capture log;
    fake.mobileAds.appStateChanged.Raise(c.state);
    // The count goes by the bare name because the advert's number can change from pass to pass;
    // the request's "LoadAppOpenAd" has a capital A and does not match.
    EXPECT_EQ(fake.journal.Count("appOpen"), c.shows ? 1 : 0) << c.name;
    EXPECT_EQ(log.Lines()[0].text, std::string("App State changed to : ") + AppStateName(c.state)) << c.name;
    EXPECT_EQ(log.Lines().size(), c.shows ? 2u : 1u) << c.name;  // the line, and "Showing app open ad."
    // The component must go before the next pass, or it would still hear the next state change and
    // add its own line to that pass's count.
    engine.Destroy(ads.Owner());
    Tick();
  }
  EXPECT_EQ(fake.mobileAds.appStateChanged.Subscribers(), 0u);  // each let go of it as it went
}

TEST_F(MobileAdvertTest, ANewLoadLetsTheHeldAdvertGoFirst) {
  // The held advert is destroyed before the new request goes out. That request is never answered
  // here, so nothing is held in between and showing must report an error rather than use the old
  // advert.
  AppOpenAds& ads = Holding();
  ads.LoadAppOpenAd();
  EXPECT_EQ(fake.journal.calls,
            (std::vector<std::string>{"appOpen1.Destroy", "mobileAds.LoadAppOpenAd test-app-open LandscapeLeft"}));
  EXPECT_EQ(ads.ad, nullptr);
  Log::Capture log;
  ads.ShowAppOpenAd();
  ASSERT_EQ(log.Lines().size(), 1u);
  EXPECT_EQ(log.Lines()[0].text, "App open ad is not ready yet.");
  EXPECT_EQ(log.Lines()[0].level, Log::Level::Error);
}

TEST_F(MobileAdvertTest, AnAdvertArrivingAfterItsSceneWentIsLetGo) {
  // The owner is destroyed while its request is still pending. The late reply must destroy the
  // advert without showing it, since no component is left to hold it.
  AppOpenAds& ads = AppOpen(true);
  engine.Destroy(ads.Owner());
  Tick();
  fake.journal.Clear();
  fake.mobileAds.DeliverAppOpen();
  EXPECT_EQ(fake.journal.calls, std::vector<std::string>{"appOpen1.Destroy"});
}

TEST_F(MobileAdvertTest, BannerSizesAndEdges) {
  struct Case {
    Banner_Type type;
    Banner_Position position;
    const char* asked;
  };
  // Sizes read width by height, then the edge. The value 7 stands for no banner type: it falls
  // back to the 320x50 of BANNER and writes one log line.
  const Case cases[] = {
      {Banner_Type::LARGE, Banner_Position::TOP, "728x90 Top"},  // a leaderboard, not a large banner
      {Banner_Type::BANNER, Banner_Position::BOTTOM, "320x50 Bottom"},
      {Banner_Type::RECTANGLE, Banner_Position::TOP, "300x250 Top"},
      {Banner_Type::SMART, Banner_Position::BOTTOM, "0x0 Bottom"},  // the screen's width, the SDK's height
      {static_cast<Banner_Type>(7), Banner_Position::TOP, "320x50 Top"},
  };
  // Clearing the journal does not restart the fake's numbering, so the third case expects banner3.
  int n = 0;
  for (const Case& c : cases) {
    fake.journal.Clear();
    Log::Capture log;
    Add<Banner_Ad>([&c](Banner_Ad& b) {
      b.adUnitId = "test-banner";
      b.banner_type = c.type;
      b.banner_position = c.position;
    });
    const std::string view = "banner" + std::to_string(++n);
    EXPECT_EQ(fake.journal.calls, (std::vector<std::string>{"mobileAds.CreateBannerView test-banner " + std::string(c.asked) +
                                                                " -> " + view,
                                                            view + ".Load"}));
    EXPECT_EQ(log.Lines().size(), static_cast<int>(c.type) == 7 ? 1u : 0u) << c.asked;  // a bad type is told
  }
}

TEST_F(MobileAdvertTest, BannerShowHideAndDestroyGoToItsView) {
  Banner_Ad& banner = Add<Banner_Ad>();
  fake.journal.Clear();
  banner.Hide();
  // The view was already loaded when the banner was added, so this call only shows it: the journal
  // has a Show and no second Load.
  banner.RequestBanner();
  banner.Destroy_Banner_Ad();
  EXPECT_EQ(fake.journal.calls, (std::vector<std::string>{"banner1.Hide", "banner1.Show", "banner1.Destroy"}));
  // A handle that is not null does not mean the view is alive; destroying the owner afterwards
  // must not destroy the view again.
  EXPECT_NE(banner.bannerview, nullptr);  // the handle stays
  engine.Destroy(banner.Owner());
  Tick();
  EXPECT_EQ(fake.journal.Count("banner1.Destroy"), 1);  // once

  Banner_Ad& other = Add<Banner_Ad>();
  fake.journal.Clear();
  engine.Destroy(other.Owner());  // its scene goes: so does its banner
  Tick();
  EXPECT_EQ(fake.journal.calls, std::vector<std::string>{"banner2.Destroy"});
}

TEST_F(MobileAdvertTest, WithoutTheSdkNothingIsAskedAndNothingBreaks) {
  // The error count is shared by the whole process, and other tests log errors on purpose, so it
  // has to start from zero here.
  Log::ResetErrorCount();
  SceneObject& o = Make("Bare");
  // Adding directly on the object bypasses the fixture's Add, so mobileAds is never pointed at the
  // fake.
  auto& banner = o.Add<Banner_Ad>();
  banner.RequestBanner();
  banner.Hide();
  banner.Destroy_Banner_Ad();
  auto& ads = o.Add<AppOpenAds>();
  Tick();
  ads.ButtonLoadOpenAd();
  EXPECT_EQ(banner.bannerview, nullptr);
  EXPECT_EQ(ads.ad, nullptr);
  EXPECT_EQ(Log::ErrorCount(), 0u);
}

}  // namespace
