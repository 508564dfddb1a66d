// The services hub: what it hands each outside service at start-up, rewarded videos, the mobile
// ads SDK's interstitial, the social network, notifications, and the scene change it makes.
#include "tests/recording_services.h"
#include "tests/test_support.h"

#include "services/qm_utils.h"

namespace {

// Runs a hub against recording fakes that write their calls to one shared journal. Tests usually
// clear the journal after start-up, then call the hub or raise a service's event and compare what
// was written.
class HubTest : public EngineTest {
 protected:
  // The settings are changed between making the hub and its first frame, because start-up reads
  // them in that frame and a later change would miss it.
  QMutils& Start(const std::function<void(QMutils&)>& configure = {}) {
    QMutils& hub = MakeHub(engine, fake.All());
    if (configure) configure(hub);
    Tick();  // its first frame starts the services
    return hub;
  }
  RecordingServices fake;
};

// The fakes share a single journal, so this compares the order between services as well as within
// each one. A new start-up call has to be added to the list at its exact place.
TEST_F(HubTest, StartsEveryServiceInItsOrderWithItsValues) {
  QMutils& hub = Start([](QMutils& h) { h.Start_Social = true; });
  const std::vector<std::string> expected = {
      "mediation.SetClientSideCallbacks on",  // when enabled, before the handlers
      "mediation.SetMetaData house_ads_coppa=false",
      "mediation.SetMetaData is_child_directed=false",
      "mediation.Init test-app-key RewardedVideo,Interstitial,Offerwall,Banner",
      "mediation.ValidateIntegration",
      "push.SetLogLevel Info Error",
      "push.Initialize test-push-id",
      "push.SetNotificationOpenedHandler",
      "push.SetLaunchUrlsInApp on",
      "push.SetForegroundHandler",
      "social.IsInitialized",
      "social.Init",
      "mobileAds.Initialize",
      "mobileAds.CreateInterstitial test-interstitial -> interstitial1",
      "interstitial1.Load",
      "analytics.Initialize",
  };
  EXPECT_EQ(fake.journal.calls, expected);
  EXPECT_EQ(QMutils::instance.Get(), &hub);
  // The ad made at start-up is the one the hub keeps, ready for the first request to show it.
  EXPECT_EQ(hub.interstitial, fake.mobileAds.interstitials[0]);
  // A count of one shows that the handler was attached, and not twice, which would handle one
  // closed video two times.
  EXPECT_EQ(fake.mediation.rewardedVideoAdClosed.Subscribers(), 1u);
  EXPECT_EQ(fake.mediation.offerwallAdCredited.Subscribers(), 1u);
}

// Covers the paths through social start-up. An SDK that is already up is activated straight away.
// Otherwise Init is called, and the SDK's state is asked for again when its callback comes,
// because the callback alone does not mean success.
TEST_F(HubTest, SocialStartUpFollowsTheSettingAndTheSdksState) {
  struct Case {
    const char* name;
    bool startSocial, alreadyInitialized;
    // Empty means that the callback is not raised in this case, which differs from raising it with
    // the SDK still not initialised.
    std::optional<bool> initialisedWhenComplete;  // the init-complete callback, and the SDK's state then
    std::vector<std::string> calls;
    bool failureLine;
  };
  const Case cases[] = {
      {"off", false, false, std::nullopt, {}, false},
      {"already up", true, true, std::nullopt, {"social.IsInitialized", "social.ActivateApp"}, false},
      {"comes up", true, false, true,
       {"social.IsInitialized", "social.Init", "social.IsInitialized", "social.ActivateApp"}, false},
      {"fails", true, false, false, {"social.IsInitialized", "social.Init", "social.IsInitialized"}, true},
  };
  for (const Case& c : cases) {
    // Each case has its own fakes and hub, so its journal holds no calls from the case before.
    RecordingServices services;
    services.social.initialized = c.alreadyInitialized;
    Log::Capture log;
    QMutils& hub = MakeHub(engine, services.All());
    hub.Start_Social = c.startSocial;
    Tick();
    if (c.initialisedWhenComplete) {
      ASSERT_TRUE(services.social.onInitComplete) << c.name;
      services.social.initialized = *c.initialisedWhenComplete;
      services.social.onInitComplete();
    }
    EXPECT_EQ(services.journal.Matching("social."), c.calls) << c.name;
    EXPECT_EQ(log.Contains("Failed to Initialize the social network SDK"), c.failureLine) << c.name;
    // The hub is removed, and a frame run to complete it, before the next case makes another one
    // in the same engine.
    engine.Destroy(hub.Owner());
    Tick();
  }
}

// The SDK's own screens stop the game; when they go, the game gets back the time scale it had.
TEST_F(HubTest, SocialScreensPauseTheGameAndGiveBackTheTimeScaleFound) {
  Start([](QMutils& h) { h.Start_Social = true; });
  ASSERT_TRUE(fake.social.onGameShown);
  struct Case {
    const char* name;
    float before;
    int hides;
  };
  // The last case hides the game twice. The second hide finds a time scale of 0, and if it stored
  // that value, showing the game would give back 0 and not 0.5.
  for (const Case& c : {Case{"running", 1, 1}, Case{"a paused run", 0, 1}, Case{"slowed, hidden twice", 0.5f, 2}}) {
    engine.SetTimeScale(c.before);
    for (int i = 0; i < c.hides; ++i) fake.social.onGameShown(false);
    EXPECT_EQ(engine.TimeScale(), 0) << c.name;
    fake.social.onGameShown(true);
    EXPECT_EQ(engine.TimeScale(), c.before) << c.name;
  }
  engine.SetTimeScale(0);  // shown with nothing hidden: a pause stays
  fake.social.onGameShown(true);
  EXPECT_EQ(engine.TimeScale(), 0);
}

// There is one pending reward, and a new request replaces it. Both requests reach the ad service,
// but the first close grants "second" and the next close finds nothing left to grant.
TEST_F(HubTest, OnlyTheLatestRewardedRequestIsGrantedAndOnlyOnce) {
  QMutils& hub = Start();
  std::vector<std::string> granted;
  // Makes a callback that records its name and the result, with a plus for true. The expected
  // "second+" therefore checks the value passed as well as which request was granted.
  auto callback = [&granted](const char* name) {
    return [&granted, name](bool result) { granted.push_back(std::string(name) + (result ? "+" : "-")); };
  };
  hub.ShowRewardedVideo(callback("first"));
  hub.ShowRewardedVideo(callback("second"));
  EXPECT_EQ(fake.journal.Count("mediation.ShowRewardedVideo"), 2);
  fake.mediation.CloseRewardedVideo();
  fake.mediation.CloseRewardedVideo();
  EXPECT_EQ(granted, std::vector<std::string>{"second+"});
  // The pending callback is empty after the grant, which is why a repeated close gives nothing.
  EXPECT_FALSE(hub.RewardSuccessEvent);
}

TEST_F(HubTest, AClosedVideoWithNothingPendingOnlyWritesItsLine) {
  Start();
  Log::Capture log;
  // Start-up has filled the journal by now, so it is cleared to let the last check prove that the
  // close called no service.
  fake.journal.Clear();
  fake.mediation.CloseRewardedVideo();
  ASSERT_EQ(log.Lines().size(), 1u);
  EXPECT_NE(log.Lines()[0].text.find("RewardedVideoAdClosedEvent"), std::string::npos);
  EXPECT_TRUE(fake.journal.calls.empty());
}

// The pending reward is replaced before the hub asks whether a video is available. The second
// request therefore shows no video, yet takes the place of the first and is granted when the first
// video closes.
TEST_F(HubTest, NoVideoAvailableStillReplacesThePendingReward) {
  QMutils& hub = Start();
  std::vector<int> granted;
  hub.ShowRewardedVideo([&granted](bool) { granted.push_back(1); });
  fake.mediation.rewardedAvailable = false;
  fake.journal.Clear();
  Log::Capture log;
  hub.ShowRewardedVideo([&granted](bool) { granted.push_back(2); });
  EXPECT_TRUE(log.Contains("rewarded Video Not available"));
  EXPECT_EQ(fake.journal.Count("mediation.ShowRewardedVideo"), 0);
  fake.mediation.CloseRewardedVideo();  // the first video closes: the later request is the one granted
  EXPECT_EQ(granted, std::vector<int>{2});
}

TEST_F(HubTest, ARewardThatAsksForTheNextVideoKeepsThatRequest) {
  QMutils& hub = Start();
  int second = 0;
  // The reward callback makes a new request while it is being run. The hub has to empty its
  // pending slot before the call, since emptying it afterwards would wipe out the new request.
  hub.ShowRewardedVideo([&hub, &second](bool) { hub.ShowRewardedVideo([&second](bool) { ++second; }); });
  fake.mediation.CloseRewardedVideo();
  // The request made inside the callback is still pending here, and the second close then grants
  // it once.
  EXPECT_TRUE(hub.RewardSuccessEvent);
  fake.mediation.CloseRewardedVideo();
  EXPECT_EQ(second, 1);
}

// One call either shows the ad or asks for a load. When the ad is not ready the load is all that
// happens, so the caller has to ask again later to see it.
TEST_F(HubTest, MediationInterstitialShowsWhenReadyElseLoads) {
  QMutils& hub = Start();
  fake.journal.Clear();
  Log::Capture log;
  hub.ShowInterstitialAD();
  EXPECT_EQ(fake.journal.calls, (std::vector<std::string>{"mediation.IsInterstitialReady", "mediation.LoadInterstitial"}));
  EXPECT_TRUE(log.Contains("Interstitial AD not loaded"));
  fake.journal.Clear();
  fake.mediation.interstitialReady = true;
  hub.ShowInterstitialAD();
  EXPECT_EQ(fake.journal.calls, (std::vector<std::string>{"mediation.IsInterstitialReady", "mediation.ShowInterstitial"}));
  fake.journal.Clear();
  // These three go straight to the mediation service with no readiness check in between.
  hub.ShowBannerAd();
  hub.DestroyBannerAd();
  hub.showOfferWallAD();
  EXPECT_EQ(fake.journal.calls, (std::vector<std::string>{"mediation.LoadBanner Banner Bottom ''", "mediation.DestroyBanner",
                                                          "mediation.ShowOfferwall"}));
}

// Shown, then at once replaced; the closed one is destroyed; the next show finds the replacement.
TEST_F(HubTest, SecondaryInterstitialIsReplacedWhenShownAndDestroyedWhenClosed) {
  QMutils& hub = Start();
  auto& sdk = fake.mobileAds;
  fake.journal.Clear();
  hub.ShowSecondaryInterstitialAd();  // still loading: nothing, and no new request
  EXPECT_TRUE(fake.journal.calls.empty());

  Log::Capture log;
  // The load finishes when the test says so, which lets the call above be made while the ad is
  // still loading.
  sdk.interstitials[0]->FinishLoad(true);
  EXPECT_TRUE(log.Contains("HandleAdLoaded event received"));
  hub.ShowSecondaryInterstitialAd();
  // The replacement is made and loaded right after the show, without waiting for the first ad to
  // close, so that it has time to load.
  EXPECT_EQ(fake.journal.calls, (std::vector<std::string>{"interstitial1.Show",
                                                          "mobileAds.CreateInterstitial test-interstitial -> interstitial2",
                                                          "interstitial2.Load"}));
  EXPECT_EQ(hub.interstitial, sdk.interstitials[1]);
  // The hub already holds the second ad, but events from the first must still be handled, with
  // that first ad passed as the sender.
  sdk.interstitials[0]->opening.Raise(*sdk.interstitials[0]);
  EXPECT_TRUE(log.Contains("HandleAdOpening event received"));
  sdk.interstitials[0]->Close();
  EXPECT_TRUE(log.Contains("HandleAdClosed event received"));
  // The ad that closed is the one destroyed. Destroying whatever the hub holds at that moment
  // would throw away the replacement instead.
  EXPECT_TRUE(sdk.interstitials[0]->destroyed);
  EXPECT_FALSE(sdk.interstitials[1]->destroyed);

  fake.journal.Clear();
  sdk.interstitials[1]->FinishLoad(true);
  hub.ShowSecondaryInterstitialAd();
  EXPECT_EQ(fake.journal.Count("interstitial2.Show"), 1);

  // Showing the second ad made a third, at index 2, and this is the one whose load now fails.
  sdk.interstitials[2]->FinishLoad(false, "No fill");
  EXPECT_TRUE(log.Contains("HandleFailedToReceiveAd event received with message: No fill"));
  fake.journal.Clear();
  // A failed ad is kept and not asked for again here, so later calls go on doing nothing.
  hub.ShowSecondaryInterstitialAd();  // failed: nothing shown, nothing asked again
  EXPECT_TRUE(fake.journal.calls.empty());
}

// Going to the background and coming back both pause the timer, so a named placement gives two
// calls. With no placement, or an empty one, the analytics service is not called.
TEST_F(HubTest, AppPauseAndResumeBothPauseTheNamedTimer) {
  struct Case {
    std::optional<std::string> placement;
    int pauses;
  };
  for (const Case& c : {Case{"rewarded_watch", 2}, Case{std::nullopt, 0}, Case{"", 0}}) {
    RecordingServices services;
    QMutils& hub = MakeHub(engine, services.All());
    hub.currentRewardedVideoPlacement = c.placement;
    Tick();
    // One full trip away from the app and back, which is where the expected count of two comes
    // from.
    engine.SetAppPaused(true);
    engine.SetAppPaused(false);
    const auto calls = services.journal.Matching("analytics.PauseTimer");
    EXPECT_EQ(static_cast<int>(calls.size()), c.pauses) << c.placement.value_or("(none)");
    for (const auto& call : calls) EXPECT_EQ(call, "analytics.PauseTimer " + *c.placement);
    // The old hub has to go before the next pass, or it would also react when the app is paused
    // again.
    engine.Destroy(hub.Owner());
    Tick();
  }
}

// Each handler is on its own event and writes one line naming it, with the event's values.
TEST_F(HubTest, EveryMediationEventWritesItsHandlersLine) {
  // One hub serves the whole table, since these events are checked just by the line they log.
  Start();
  auto& n = fake.mediation;
  const MediationError error{508, "No fill"};
  const MediationPlacement placement{"coins", 100};
  struct Case {
    std::function<void()> raise;
    std::vector<std::string> fragments;
  };
  // The cases hold pieces of the expected line, so wording around them can change. Credits that
  // arrive without a total still write their line, with nothing after the last equals sign.
  const Case cases[] = {
      {[&] { n.interstitialAdReady.Raise(); }, {"InterstitialAdReadyEvent"}},
      {[&] { n.interstitialAdLoadFailed.Raise(error); }, {"InterstitialAdLoadFailedEvent", "508", "No fill"}},
      {[&] { n.interstitialAdShowSucceeded.Raise(); }, {"InterstitialAdShowSucceededEvent"}},
      {[&] { n.interstitialAdShowFailed.Raise(error); }, {"InterstitialAdShowFailedEvent", "508", "No fill"}},
      {[&] { n.interstitialAdClicked.Raise(); }, {"InterstitialAdClickedEvent"}},
      {[&] { n.interstitialAdOpened.Raise(); }, {"InterstitialAdOpenedEvent"}},
      {[&] { n.interstitialAdClosed.Raise(); }, {"InterstitialAdClosedEvent"}},
      {[&] { n.offerwallClosed.Raise(); }, {"I got OfferwallClosedEvent"}},
      {[&] { n.offerwallOpened.Raise(); }, {"I got OfferwallOpenedEvent"}},
      {[&] { n.offerwallShowFailed.Raise(error); }, {"I got OfferwallShowFailedEvent, code :  508, description : No fill"}},
      {[&] { n.offerwallAdCredited.Raise({{"credits", "5"}, {"totalCredits", "40"}}); },
       {"I got OfferwallAdCreditedEvent, current credits = 5 totalCredits = 40"}},
      {[&] { n.offerwallAdCredited.Raise({{"credits", "5"}}); },
       {"I got OfferwallAdCreditedEvent, current credits = 5 totalCredits = "}},
      {[&] { n.getOfferwallCreditsFailed.Raise(error); },
       {"I got GetOfferwallCreditsFailedEvent, code :  508, description : No fill"}},
      {[&] { n.offerwallAvailable.Raise(true); }, {"I got OfferwallAvailableEvent, value = True"}},
      {[&] { n.offerwallAvailable.Raise(false); }, {"I got OfferwallAvailableEvent, value = False"}},
      {[&] { n.rewardedVideoAdOpened.Raise(); }, {"RewardedVideoAdOpenedEvent"}},
      {[&] { n.rewardedVideoAdClicked.Raise(placement); }, {"RewardedVideoAdClickedEvent", "coins"}},
      {[&] { n.rewardedVideoAdClosed.Raise(); }, {"RewardedVideoAdClosedEvent"}},
      {[&] { n.rewardedVideoAvailabilityChanged.Raise(false); }, {"RewardedVideoAvailabilityChangedEvent", "False"}},
      {[&] { n.rewardedVideoAdStarted.Raise(); }, {"RewardedVideoAdStartedEvent"}},
      {[&] { n.rewardedVideoAdEnded.Raise(); }, {"RewardedVideoAdEndedEvent"}},
      {[&] { n.rewardedVideoAdRewarded.Raise(placement); }, {"RewardedVideoAdRewardedEvent", "100", "coins"}},
      {[&] { n.rewardedVideoAdShowFailed.Raise(error); }, {"RewardedVideoAdShowFailedEvent", "508", "No fill"}},
  };
  for (const Case& c : cases) {
    // A new capture for each case keeps the line count to what this one event wrote.
    Log::Capture log;
    c.raise();
    // This has to stop the test on failure, because the next line reads the first entry of the
    // log.
    ASSERT_EQ(log.Lines().size(), 1u) << c.fragments[0];
    const std::string& line = log.Lines()[0].text;
    for (const auto& f : c.fragments) EXPECT_NE(line.find(f), std::string::npos) << line << " lacks " << f;
  }
}

// The hub passes its share settings in a fixed order, with the link given both first and last. The
// friends request is made first so that its reply callback exists for the second half of the test.
TEST_F(HubTest, SocialOperationsPassTheirValues) {
  QMutils& hub = Start();
  hub.ShareLink = "https://brixvale.example/drive";
  hub.ShareDescription1 = "Brixvale";
  hub.ShareDescription2 = "How far can you drive?";
  fake.journal.Clear();
  hub.SocialLogin();
  hub.SocialShare();
  hub.SocialLogout();
  hub.GetfriendsPlaying();
  EXPECT_EQ(fake.journal.calls,
            (std::vector<std::string>{
                "social.LogInWithReadPermissions public_profile,email,user_friends",
                "social.ShareLink https://brixvale.example/drive,Brixvale,How far can you drive?,https://brixvale.example/drive",
                "social.LogOut", "social.GraphQuery /me/friends GET"}));
  ASSERT_TRUE(fake.social.graphReply);
  Log::ResetErrorCount();
  // The replies are a normal one, one without the data list, one that is not JSON, and an empty
  // one. None of them may log an error, because the reply comes from outside the game.
  for (const char* reply : {R"({"data":[{"name":"Ann"}]})", R"({"paging":{}})", "not json", ""}) {
    Log::Capture log;
    fake.social.graphReply(reply);  // looked at, never a crash
    EXPECT_EQ(Log::ErrorCount(), 0u) << reply;
  }
}

TEST_F(HubTest, NotificationsShowUnchangedAndTheOnceKindPostsOncePerSession) {
  QMutils& hub = Start();
  ASSERT_TRUE(fake.push.foreground);
  const PushNotification n{"Daily reward waiting", "Claim it", "brixvale://daily"};
  // The foreground handler gives back the notification to show. An empty result would mean there
  // is none, so this checks first that there is one and then that its fields are unchanged.
  const auto shown = fake.push.foreground(n);
  ASSERT_TRUE(shown);
  EXPECT_EQ(shown->title, n.title);
  EXPECT_EQ(shown->body, n.body);
  EXPECT_EQ(shown->launchUrl, n.launchUrl);
  fake.push.opened(n);  // tapped: nothing to do

  fake.journal.Clear();
  // Three identical calls post one notification. A different one still goes out, and the plain
  // call ignores what has already been posted, which gives three entries in total.
  for (int i = 0; i < 3; ++i) hub.PostLocalNotificationOnce("Daily reward waiting", "Claim it");
  hub.PostLocalNotificationOnce("Other", "text");
  hub.PostLocalNotification("Daily reward waiting", "again, asked plainly");
  EXPECT_EQ(fake.journal.calls, (std::vector<std::string>{"push.PostLocalNotification Daily reward waiting | Claim it",
                                                          "push.PostLocalNotification Other | text",
                                                          "push.PostLocalNotification Daily reward waiting | again, asked plainly"}));
}

// With no services given, the operations must return without an error. The social start-up and the
// timer placement are switched on so that those paths also run with nothing behind them.
TEST_F(HubTest, WithoutAnyServiceEveryOperationIsSkippedQuietly) {
  QMutils& hub = MakeHub(engine, OutsideServices{});
  hub.Start_Social = true;
  hub.currentRewardedVideoPlacement = "watch";
  Tick();
  Log::Capture log;
  Log::ResetErrorCount();
  int granted = 0;
  hub.ShowRewardedVideo([&granted](bool) { ++granted; });
  hub.ShowInterstitialAD();
  hub.ShowSecondaryInterstitialAd();
  // The list is a braced one, so its entries must share one type: a method with other parameters
  // or another return type cannot be added here.
  for (auto op : {&QMutils::LoadInterstitialAD, &QMutils::showOfferWallAD, &QMutils::ShowBannerAd, &QMutils::DestroyBannerAd,
                  &QMutils::SocialLogin, &QMutils::SocialLogout, &QMutils::SocialShare, &QMutils::GetfriendsPlaying})
    (hub.*op)();
  hub.PostLocalNotification("a", "b");
  // A placement is set, so this reaches the step that pauses the timer although there is no
  // analytics service to call.
  engine.SetAppPaused(true);
  EXPECT_TRUE(log.Contains("rewarded Video Not available"));
  EXPECT_TRUE(log.Contains("Interstitial AD not loaded"));
  EXPECT_FALSE(hub.IsRewardedVideoAvailable());
  // Without a video there is no reward: the request is dropped and not granted for free.
  EXPECT_EQ(granted, 0);
  EXPECT_EQ(Log::ErrorCount(), 0u);
}

// The services outlive the hub: its handlers let go of them when it goes.
TEST_F(HubTest, AGoneHubLeavesNoHandlerBehind) {
  // The hub is destroyed with a reward still pending and its callbacks given to several services.
  // Calling those afterwards must neither grant the reward nor touch the hub that is gone.
  QMutils& hub = Start([](QMutils& h) { h.Start_Social = true; });
  int granted = 0;
  hub.ShowRewardedVideo([&granted](bool) { ++granted; });
  engine.Destroy(hub.Owner());
  Tick();
  EXPECT_EQ(QMutils::instance.Get(), nullptr);
  EXPECT_EQ(fake.mediation.rewardedVideoAdClosed.Subscribers(), 0u);
  // Capture begins after the hub is gone, so any line found at the end would come from a handler
  // it left behind.
  Log::Capture log;
  fake.mediation.CloseRewardedVideo();
  fake.mobileAds.interstitials[0]->Close();
  fake.social.onGameShown(false);
  // With no hub to ask, the handler still returns a notification, so the player goes on seeing
  // them.
  EXPECT_TRUE(fake.push.foreground(PushNotification{"t", "b", ""}).has_value());
  EXPECT_EQ(granted, 0);
  EXPECT_TRUE(log.Lines().empty());
  // Hiding the game would have set the time scale to 0 if the hub's handler were still acting.
  EXPECT_EQ(engine.TimeScale(), 1);
}

TEST_F(HubTest, MovesOnOneSceneFourSecondsAfterStartAndLivesOn) {
  // The services are handed over while the scene is being built, which is before the hub's first
  // frame uses them.
  engine.RegisterScene("Start", [this](Scene& s) { s.CreateObject("Hub").Add<QMutils>().services = fake.All(); });
  engine.RegisterScene("Boot", [](Scene& s) { s.CreateObject("BootOnly"); });
  engine.RegisterScene("Menu", [](Scene& s) { s.CreateObject("MenuOnly"); });
  engine.LoadScene("Start");
  // Four seconds are 240 frames. This stops at 238, and the next four frames pass the end of the
  // delay and leave room for the scene switch.
  Tick(4 * 60 - 2);
  EXPECT_EQ(engine.ActiveSceneName(), "Start");
  Tick(4);
  EXPECT_EQ(engine.ActiveSceneName(), "Boot");
  ASSERT_NE(QMutils::instance.Get(), nullptr);
  engine.LoadScene("Menu");
  Tick(2);
  EXPECT_NE(QMutils::instance.Get(), nullptr);  // kept across loads
  EXPECT_NE(engine.FindByName("Hub"), nullptr);
  // Five seconds are longer than the hub's delay, so a hub that began its wait again after a load
  // would have left Menu by now.
  Tick(5 * 60);
  EXPECT_EQ(engine.ActiveSceneName(), "Menu");  // once only
  EXPECT_EQ(fake.journal.Count("mediation.Init"), 1);  // started once, whatever the scenes
}

}  // namespace
