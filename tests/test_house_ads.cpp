// The house adverts behind both ad networks: loads that fill or fail, events a frame or more after
// the call, the cards that hold the game, the rewarded video's order, banners and the adverts
// setting.
#include "tests/test_support.h"

#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "app/autoplay_bot.h"
#include "core/audio_player.h"
#include "core/canvas.h"
#include "core/clock.h"
#include "core/event_system.h"
#include "core/input.h"
#include "core/saved_prefs.h"
#include "core/scripted_input.h"
#include "core/ui_button.h"
#include "core/ui_image.h"
#include "core/ui_rect.h"
#include "core/ui_text.h"
#include "services/desktop_services.h"
#include "services/house_ad_stage.h"
#include "services/house_mediation_network.h"
#include "services/house_mobile_ads.h"
#include "services/house_offer.h"

namespace {

using Unit = MediationAdUnit;
// The full set of units, for Init calls that should load everything. A unit left out of the list
// stays idle: the case that passes Interstitial alone finds no rewarded video even ten frames
// later.
const std::vector<Unit> kAllUnits = {Unit::RewardedVideo, Unit::Interstitial, Unit::Offerwall, Unit::Banner};

// Fixture for the cases below. The services start out null, so a case calls Start, or builds them
// itself, before it uses Mediation(), Mobile() or Stage(). Adverts are then driven through those
// three, time moves by Tick, and the player's input comes from the script. A frame counts as a
// sixtieth of a second throughout, so 60 ticks stand for one second of a load or a card.
class HouseAdsTest : public EngineTest {
 protected:
  HouseAdsTest() {
    engine.SetInputSource(&script);
    engine.Prefs().SetInt("PP_aggred", 1);  // past the first start: the adverts may fill
  }

  // Quick settings: loads answer in the next frame, cards wait for no close delay unless asked.
  static HouseAdSettings Quick(float fill = 1) {
    HouseAdSettings s;
    s.fill = fill;
    s.loadDelay = 0;
    s.interstitialCloseAfter = 0;
    // The rewarded card holds its close control back for about 60 ticks, so a case that closes one
    // has to tick past that first, as the one with adverts switched off does with 70.
    s.rewardedSeconds = 1;
    s.appOpenCloseAfter = 0;
    s.interstitialEvery = 0;  // no cap, but where a case is about it
    s.interstitialFirstRunFree = false;
    return s;
  }
  void Start() { Start(Quick()); }
  // The assignment builds the new services before it destroys any old ones. The recording has to
  // follow it, because the subscriptions sit on the mediation object of these services and do not
  // carry over. Cases that assign the services themselves skip this and get an empty journal.
  void Start(HouseAdSettings s) {
    services = std::make_unique<DesktopServices>(engine, std::filesystem::path(), s);
    RecordMediation();
  }
  // These three go straight through the pointer, so they must not be called before the services
  // are built or after a case has reset them.
  HouseMediationNetwork& Mediation() { return services->Mediation(); }
  HouseMobileAds& Mobile() { return services->MobileAdsClient(); }
  HouseAdStage& Stage() { return services->Stage(); }

  // Every mediation event as "name" or "name:detail", in order.
  void RecordMediation() {
    auto& m = Mediation();
    // Each subscriber copies this closure, since the local is gone once the method returns while
    // the events come later. The copy holds just the fixture's pointer, so all of them append to
    // the one journal and the order across events is kept.
    auto note = [this](std::string what) { journal.push_back(std::move(what)); };
    m.interstitialAdReady.Subscribe([note] { note("interstitialReady"); });
    m.interstitialAdLoadFailed.Subscribe([note](const MediationError& e) { note("interstitialLoadFailed:" + std::to_string(e.code)); });
    m.interstitialAdShowSucceeded.Subscribe([note] { note("interstitialShowSucceeded"); });
    m.interstitialAdShowFailed.Subscribe([note](const MediationError& e) { note("interstitialShowFailed:" + std::to_string(e.code)); });
    m.interstitialAdOpened.Subscribe([note] { note("interstitialOpened"); });
    m.interstitialAdClosed.Subscribe([note] { note("interstitialClosed"); });
    m.interstitialAdClicked.Subscribe([note] { note("interstitialClicked"); });
    m.offerwallOpened.Subscribe([note] { note("offerwallOpened"); });
    m.offerwallClosed.Subscribe([note] { note("offerwallClosed"); });
    m.offerwallAvailable.Subscribe([note](bool on) { note(std::string("offerwallAvailable:") + (on ? "true" : "false")); });
    m.offerwallShowFailed.Subscribe([note](const MediationError& e) { note("offerwallShowFailed:" + std::to_string(e.code)); });
    m.rewardedVideoAdOpened.Subscribe([note] { note("rewardedOpened"); });
    m.rewardedVideoAdStarted.Subscribe([note] { note("rewardedStarted"); });
    m.rewardedVideoAdEnded.Subscribe([note] { note("rewardedEnded"); });
    m.rewardedVideoAdClosed.Subscribe([note] { note("rewardedClosed"); });
    m.rewardedVideoAvailabilityChanged.Subscribe([note](bool on) { note(std::string("rewardedAvailable:") + (on ? "true" : "false")); });
    // The reward's name and amount go into the entry, so a case can compare both in one string,
    // such as "rewarded:DefaultRewardedVideo:1".
    m.rewardedVideoAdRewarded.Subscribe([note](const MediationPlacement& p) {
      note("rewarded:" + p.rewardName + ":" + std::to_string(p.rewardAmount));
    });
    m.rewardedVideoAdShowFailed.Subscribe([note](const MediationError& e) { note("rewardedShowFailed:" + std::to_string(e.code)); });
  }
  // Two frames are enough for loads without a delay to be answered, so under Quick at fill 1 a
  // rewarded video is ready on return. With a loadDelay of 1 it is still out. The journal is
  // emptied last, so that a case can compare it whole without the events of the start.
  void InitMediation() {
    Mediation().Init("house-key", kAllUnits);
    Tick(2);
    journal.clear();
  }
  // Matches a whole entry, detail included, among those noted since the journal was last cleared.
  // It says nothing about order or repeats; cases that care compare the journal itself.
  bool Saw(const std::string& what) const { return std::find(journal.begin(), journal.end(), what) != journal.end(); }
  // Ticks before it asks, so the lowest answer is 1 even when the condition held from the start.
  // It returns the number of frames used, or -1 when max frames pass without the condition.
  int TicksUntil(const std::function<bool()>& done, int max = 600) {
    for (int i = 1; i <= max; ++i) {
      Tick();
      if (done()) return i;
    }
    return -1;
  }
  // Screen pixels (origin top-left) of the middle of a widget, on the 1280 × 720 default screen.
  Vec2 PixelsOf(const SceneObject& o) const {
    // Boxes are measured from the bottom of the screen and the pointer from the top, so y is
    // turned over. A 50 high banner at the bottom has its middle at y 25, which is pixel 695. This
    // holds while one canvas unit is one pixel, as on the default screen.
    const UiBox box = o.Get<UiRect>()->Box();
    return {box.Center().x, 720 - box.Center().y};
  }
  // Waits until the widget accepts presses, as one that has just appeared may not. The script goes
  // by frame number, and FrameCount() + 1 is the frame that the next Tick runs; an input set for a
  // frame already past would be missed.
  void ClickOn(const SceneObject& o) {
    TickUntilItTakesPresses(o);
    script.Click(PixelsOf(o), engine.FrameCount() + 1);
    Tick(2);
  }
  // A scene's own canvas and event system, with a button right in the middle of the screen.
  UiButton& GameButton() {
    Make("EventSystem").Add<EventSystem>();
    SceneObject& canvas = Make("GameCanvas");
    canvas.Add<Canvas>();
    canvas.Add<UiRect>().Stretch();
    SceneObject& b = Make("Play", &canvas);
    // The size is that of the whole default screen, so a click anywhere, even at {20, 20}, reaches
    // this button unless something above takes it. That is what makes gameClicks a test for clicks
    // that get past an advert.
    b.Add<UiRect>().Place({0.5f, 0.5f}, {0, 0}, {1280, 720});
    b.Add<UiImage>();
    auto& button = b.Add<UiButton>();
    button.onClick.Add([this] { ++gameClicks; });
    return button;
  }

  ScriptedInput script;
  // Owns both networks and their stage. Cases reset it to take all adverts down at once, and some
  // build a new one for each pass of a loop.
  std::unique_ptr<DesktopServices> services;
  std::vector<std::string> journal;
  // Clicks that reached the game's button: it must stay 0 under a card and become 1 under a
  // banner.
  int gameClicks = 0;
};

// Runs one set of loads through both networks at each end of the fill range. Each check compares
// with fills or its negation, so a format that reports both success and failure, or neither, is
// caught.
TEST_F(HouseAdsTest, EveryFormatFillsAtFillOneAndFailsAtFillZero) {
  for (float fill : {0.0f, 1.0f}) {
    SCOPED_TRACE(fill);
    const bool fills = fill == 1;
    Start(Quick(fill));
    InitMediation();
    Tick(10);
    EXPECT_EQ(Mediation().IsRewardedVideoAvailable(), fills);
    Mediation().LoadInterstitial();
    Mediation().LoadBanner(MediationBannerSize::Banner, MediationBannerPosition::Bottom, "");
    auto interstitial = Mobile().CreateInterstitial("unit");
    std::string mobileResult;
    interstitial->loaded.Subscribe([&](MobileInterstitial&) { mobileResult = "loaded"; });
    interstitial->failedToLoad.Subscribe([&](MobileInterstitial&, const std::string& why) { mobileResult = why; });
    interstitial->Load({});
    // The callback reports success by an advert and an empty error, and failure by a null advert
    // and a text. Both are kept, since at fill 0 a callback that was not called would leave the
    // error empty and fail the check.
    std::optional<std::string> appOpenError;
    bool appOpenArrived = false;
    Mobile().LoadAppOpenAd("unit", ScreenOrientation::LandscapeLeft, {}, [&](std::shared_ptr<AppOpenAd> ad, std::optional<std::string> error) {
      appOpenArrived = ad != nullptr;
      appOpenError = error;
    });
    auto banner = Mobile().CreateBannerView("unit", AdSize::Banner(), AdPosition::Top);
    banner->Load({});
    Tick(2);
    EXPECT_EQ(Saw("interstitialReady"), fills);
    EXPECT_EQ(Saw("interstitialLoadFailed:509"), !fills);
    EXPECT_EQ(Mediation().IsInterstitialReady(), fills);
    EXPECT_EQ(Mediation().BannerId() != 0, fills);
    EXPECT_EQ(mobileResult, fills ? "loaded" : "no fill");
    EXPECT_EQ(appOpenArrived, fills);
    EXPECT_EQ(appOpenError.has_value(), !fills);
    // One strip comes from the mediation network and one from the mobile client, so 2 shows that
    // both filled. They live in the kept scene and are told apart from its other objects by name.
    int strips = 0;
    for (const auto& o : engine.KeptScene().Objects()) strips += o->Name() == "Banner" && o->ActiveInHierarchy();
    EXPECT_EQ(strips, fills ? 2 : 0);
    journal.clear();
    // The handles go before the services they came from, and a frame runs before the next pass, so
    // the strips of fill 1 cannot be counted in another pass.
    banner.reset();
    interstitial.reset();
    services.reset();
    Tick();
  }
}

// Each call is followed first by a check that nothing has been raised yet, then by a tick and a
// check that it has. Callers may therefore subscribe or finish their own state after the call that
// causes the event.
TEST_F(HouseAdsTest, EventsComeAFrameOrMoreAfterTheCallNeverInsideIt) {
  HouseAdSettings s = Quick();
  s.loadDelay = 1;
  Start(s);
  bool initDone = false;
  Mobile().Initialize([&] { initDone = true; });
  Mediation().Init("house-key", kAllUnits);
  EXPECT_FALSE(initDone);
  EXPECT_TRUE(journal.empty());
  // One frame brings the answers to both inits and the offerwall's availability, but not the
  // rewarded video, whose load started in Init has its delay still to run.
  Tick();
  EXPECT_TRUE(initDone);
  EXPECT_TRUE(Saw("offerwallAvailable:true"));
  EXPECT_FALSE(Saw("rewardedAvailable:true"));  // a load takes a second of real time
  Mediation().LoadInterstitial();
  Mediation().ShowRewardedVideo();  // none yet
  EXPECT_FALSE(Saw("rewardedShowFailed:520"));
  Tick();
  EXPECT_TRUE(Saw("rewardedShowFailed:520"));
  // The load was asked for before the tick just above, so about 59 of its 60 frames are left. The
  // limits of 58 and 61 leave room for rounding in the summed frame times.
  const int frames = TicksUntil([&] { return Saw("interstitialReady"); });
  EXPECT_GE(frames, 58);
  EXPECT_LE(frames, 61);
  // Its load began at Init, one frame before the interstitial's, so it must be in by now.
  EXPECT_TRUE(Saw("rewardedAvailable:true"));
  // A held game does not slow a load: its delay is real time.
  engine.SetTimeScale(0);
  auto interstitial = Mobile().CreateInterstitial("unit");
  bool loaded = false;
  interstitial->loaded.Subscribe([&](MobileInterstitial&) { loaded = true; });
  interstitial->Load({});
  // With the time scale at 0 a load counted in game time would not finish. The search then gives
  // up after 120 frames with -1, which is below 58 and fails.
  EXPECT_GE(TicksUntil([&] { return loaded; }, 120), 58);
}

// Shows one interstitial per way of closing it and sends it input meant for the game while the
// close control is still held back. The clicks and keys counted by the game must stay at zero
// through all passes, including the very press that closes the card.
TEST_F(HouseAdsTest, ACardHoldsTheGameUntilItsCloseControlIsUsed) {
  // Stands for the game's own code: it reads the input each frame and counts what reaches it.
  // Submit is counted once per press, but Cancel and the steering on each frame they are down, so
  // a single leaked frame of a held key shows.
  class Watcher : public Behaviour {
   public:
    int submits = 0, cancels = 0, steering = 0;
    void OnFrame() override {
      submits += GetInput().GetButtonDown("Submit");
      cancels += GetInput().GetButton("Cancel");
      steering += GetInput().GetAxisRaw("Horizontal") != 0;
    }
  };
  HouseAdSettings s = Quick();
  s.interstitialCloseAfter = 2;
  Start(s);
  GameButton();
  auto& watcher = Make("Watcher").Add<Watcher>();
  InitMediation();
  Mediation().LoadInterstitial();
  Tick(2);
  struct Case {
    const char* how;
    std::function<void()> close;
  };
  const Case cases[] = {
      {"the pointer", [this] { ClickOn(*Stage().CloseControl()); }},
      {"Enter", [this] {
         script.TapKey(Key::Enter, engine.FrameCount() + 1);
         Tick();
       }},
      {"Escape, held a while", [this] {
         // The key stays down for some ten frames and the twelve ticks run past its release.
         // Cancel is counted on each frame it is down, so any part of the hold that reached the
         // game after the card went would show in cancels.
         const std::uint64_t at = engine.FrameCount() + 1;
         script.HoldKey(Key::Escape, at, at + 10);
         Tick(12);
       }},
      {"the key back is bound to now", [this] {
         // The card has to follow the binding in force and not a fixed key: Escape must now leave
         // it up and Backspace must close it. The reset at the end gives the rest of the test the
         // default keys back.
         engine.GetInput().Bindings().BindKey(Action::Back, Key::Backspace);
         script.TapKey(Key::Escape, engine.FrameCount() + 1);
         Tick();
         EXPECT_TRUE(Stage().CardShowing()) << "Escape is no longer back";
         script.TapKey(Key::Backspace, engine.FrameCount() + 1);
         Tick();
         engine.GetInput().Bindings().Reset();
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.how);
    // Each pass loads again, because the interstitial of the pass before has been shown.
    Mediation().LoadInterstitial();
    Tick(2);
    ASSERT_TRUE(Mediation().IsInterstitialReady());
    // Taken before the card goes up and compared for exact equality 130 frames later, so even one
    // frame of game time under the card would fail.
    const double gameTime = engine.Time().time;
    Mediation().ShowInterstitial();
    ASSERT_TRUE(Stage().CardShowing());
    EXPECT_TRUE(engine.TimeHeld());
    const SceneObject* countdown = Stage().CardObject()->Find("Box/Countdown");
    ASSERT_NE(countdown, nullptr);
    EXPECT_EQ(countdown->Get<UiText>()->text, "Close in 2") << "where the close control will be";
    const std::uint64_t at = engine.FrameCount() + 1;
    script.HoldKey(Key::Right, at, at + 30);  // steering meant for the game
    script.Click({20, 20}, at + 2);  // the game's button, under the card's backdrop
    script.TapKey(Key::Escape, at + 5);            // no close control yet: nothing
    Tick(30);
    EXPECT_TRUE(Stage().CardShowing());
    EXPECT_FALSE(Stage().CloseShowing());
    // Together with the 30 frames before, this makes 130, more than the 120 of the two second
    // delay. The check at 30 frames, half a second in, found no close control.
    Tick(100);  // past its two seconds
    ASSERT_TRUE(Stage().CloseShowing());
    EXPECT_EQ(engine.Events()->Selected(), Stage().CloseControl());  // the focus is on it
    EXPECT_EQ(engine.Time().time, gameTime);  // not a moment of the game passed
    c.close();
    EXPECT_FALSE(Stage().CardShowing());
    // The clock needs a frame to run past gameTime, and the closed event comes in a frame of its
    // own, so the checks on the released game wait for this tick.
    Tick();
    EXPECT_FALSE(engine.TimeHeld());
    EXPECT_EQ(engine.TimeScale(), 1);
    EXPECT_GT(engine.Time().time, gameTime);
    EXPECT_TRUE(Saw("interstitialClosed"));
    EXPECT_EQ(gameClicks, 0);
    EXPECT_EQ(watcher.submits, 0);
    EXPECT_EQ(watcher.cancels, 0);
    EXPECT_EQ(watcher.steering, 0);
    journal.clear();
  }
  // The same key closed a card above without being counted. That it counts here also proves the
  // watcher was listening, so its zeros mean something.
  script.TapKey(Key::Enter, engine.FrameCount() + 1);
  Tick();
  EXPECT_EQ(watcher.submits, 1);  // the game has its keys back
}

// The music steps back under a card and comes back after, however the card goes; the effects and
// the music's own volume are left alone.
TEST_F(HouseAdsTest, TheMusicIsDuckedUnderACardAndComesBackAfter) {
  auto& music = Make("MusicSource").Add<AudioPlayer>();
  // This flag is what sets the two players apart: the one marked as music is ducked, while the
  // other keeps its full loudness of 1.
  music.music = true;
  music.volume = 0.5f;
  auto& effects = Make("SoundSource").Add<AudioPlayer>();
  struct Case {
    const char* how;
    std::function<void()> end;
  };
  const Case cases[] = {
      {"closed", [this] { ASSERT_TRUE(Stage().CloseCard()); }},
      {"the stage goes with the services", [this] { services.reset(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.how);
    Start();
    InitMediation();
    Mediation().ShowOfferwall();  // closable at once
    Tick();
    ASSERT_TRUE(Stage().CardShowing());
    // The duck is a factor on top of the player's own volume, which stays at 0.5. Loudness() gives
    // the product of the two, and after the card it must be back at exactly 0.5.
    EXPECT_FLOAT_EQ(music.Loudness(), 0.5f * AudioSwitches::kDuckedGain);
    EXPECT_FLOAT_EQ(effects.Loudness(), 1);
    // The second way of ending leaves the services null, so the lines after it may read the
    // players but not the stage.
    c.end();
    Tick();
    EXPECT_FLOAT_EQ(music.Loudness(), 0.5f);
    EXPECT_FLOAT_EQ(music.volume, 0.5f);
  }
}

// Without an event system no widget would get a press and the card could not be closed by pointer,
// with the game held behind it. The stage fills the gap while a card is up and takes its own event
// system away with it.
TEST_F(HouseAdsTest, ASceneWithoutAnEventSystemStillClosesTheCard) {
  Start();
  InitMediation();
  Mediation().ShowOfferwall();  // closable at once
  ASSERT_TRUE(Stage().CloseShowing());
  EXPECT_NE(engine.Events(), nullptr);  // the stage's own, while the card shows
  Tick();
  ClickOn(*Stage().CloseControl());
  EXPECT_FALSE(Stage().CardShowing());
  // Gone again with the card, so the scene is left as it was found.
  EXPECT_EQ(engine.Events(), nullptr);
  Tick();
  EXPECT_EQ(journal, (std::vector<std::string>{"offerwallOpened", "offerwallClosed"}));
}

TEST_F(HouseAdsTest, ARewardedVideoRaisesItsEventsInOrderAndClosedOnlyWhenClosed) {
  HouseAdSettings s = Quick();
  s.rewardedSeconds = 5;
  Start(s);
  InitMediation();
  ASSERT_TRUE(Mediation().IsRewardedVideoAvailable());
  Mediation().ShowRewardedVideo();
  // The video is used up by the call itself, while the event that tells of it comes a frame later.
  // A second show in the same frame therefore has nothing to play.
  EXPECT_FALSE(Mediation().IsRewardedVideoAvailable());
  EXPECT_TRUE(journal.empty());
  Tick();
  EXPECT_EQ(journal, (std::vector<std::string>{"rewardedOpened", "rewardedAvailable:false", "rewardedStarted"}));
  const SceneObject* countdown = Stage().CardObject()->Find("Box/Countdown");
  ASSERT_NE(countdown, nullptr);
  EXPECT_EQ(countdown->Get<UiText>()->text, "Reward in 5");
  // Sixty frames are one second, which takes the countdown from 5 to 4.
  Tick(60);
  EXPECT_EQ(countdown->Get<UiText>()->text, "Reward in 4");
  script.TapKey(Key::Escape, engine.FrameCount() + 1);  // the video plays on
  const int frames = TicksUntil([&] { return Saw("rewarded:DefaultRewardedVideo:1"); });
  // One tick and then 60 have passed since the show, hence the 61. The reward may come after 5 ×
  // 60 = 300 frames at the earliest, so at least 239 more are needed here. A search that gave up
  // with -1 makes 60 and fails as well.
  EXPECT_GE(frames + 61, 5 * 60);
  EXPECT_TRUE(Stage().CardShowing());
  // Two more seconds after the reward: the card must wait for the player and not close by itself.
  Tick(120);  // the player takes a while
  EXPECT_FALSE(Saw("rewardedClosed"));
  ClickOn(*Stage().CloseControl());
  Tick(2);
  // The whole journal is compared, so an event raised twice, or out of turn, fails too. The last
  // entry comes from the reload that follows the close, which the two ticks above leave time for.
  EXPECT_EQ(journal, (std::vector<std::string>{"rewardedOpened", "rewardedAvailable:false", "rewardedStarted", "rewardedEnded",
                                               "rewarded:DefaultRewardedVideo:1", "rewardedClosed", "rewardedAvailable:true"}));
  EXPECT_TRUE(Mediation().IsRewardedVideoAvailable());  // loaded again after the close
}

TEST_F(HouseAdsTest, ShowingWhatIsNotThereOrOverAnotherCardFails) {
  Start();
  InitMediation();
  Mediation().ShowInterstitial();  // nothing loaded
  // The callback holds the outer pointer by value, so the slot it writes to exists whenever the
  // answer comes. The slot then owns the advert, and the reference taken below is good for as long
  // as the slot is not overwritten.
  auto appOpenArrived = std::make_shared<std::shared_ptr<AppOpenAd>>();
  Mobile().LoadAppOpenAd("u", ScreenOrientation::Portrait, {}, [appOpenArrived](std::shared_ptr<AppOpenAd> ad, auto) { *appOpenArrived = ad; });
  Tick();
  EXPECT_TRUE(Saw("interstitialShowFailed:520"));
  ASSERT_TRUE(*appOpenArrived);
  AppOpenAd& appOpen = **appOpenArrived;
  std::vector<std::string> appEvents;
  appOpen.impressionRecorded.Subscribe([&] { appEvents.push_back("impression"); });
  appOpen.fullScreenContentOpened.Subscribe([&] { appEvents.push_back("opened"); });
  appOpen.fullScreenContentClosed.Subscribe([&] { appEvents.push_back("closed"); });
  appOpen.fullScreenContentFailed.Subscribe([&](const std::string& why) { appEvents.push_back("failed: " + why); });
  EXPECT_NE(appOpen.ResponseInfo().find("HouseAdNetwork"), std::string::npos);
  Mediation().ShowOfferwall();
  // A card in the way does not use the advert up. It stays showable, its Show below fails with a
  // reason, and the same advert is shown successfully once the offerwall is closed.
  EXPECT_TRUE(appOpen.CanShowAd());
  appOpen.Show();  // over the offerwall
  Mediation().ShowRewardedVideo();
  Tick();
  // The code differs from the 520 above: that one came with nothing loaded, this one with a video
  // ready but another card on the stage.
  EXPECT_TRUE(Saw("rewardedShowFailed:521"));
  EXPECT_EQ(appEvents, (std::vector<std::string>{"failed: another advert is showing"}));
  ClickOn(*Stage().CloseControl());
  appEvents.clear();
  appOpen.Show();
  Tick();
  EXPECT_FALSE(appOpen.CanShowAd());  // once only
  ClickOn(*Stage().CloseControl());
  Tick();
  EXPECT_EQ(appEvents, (std::vector<std::string>{"impression", "opened", "closed"}));
  // Shown and closed already, so this must fail by its event rather than put up a second card. The
  // events are not cleared first, which is why the last one is looked at.
  appOpen.Show();
  Tick();
  EXPECT_EQ(appEvents.back(), "failed: the advert was shown already, was destroyed or has expired");
}

TEST_F(HouseAdsTest, AnAppOpenAdvertCannotBeShownOnceFourHoursOld) {
  Start();
  // The advert's age is measured on this clock, so the test fixes it before the load and then
  // moves it by hand instead of running hours of frames.
  engine.GetClock().SetFixed(*DateTime::FromCivil(2026, 12, 23, 10, 0, 0, 0, DateTimeKind::Utc));
  std::shared_ptr<AppOpenAd> ad;
  Mobile().LoadAppOpenAd("u", ScreenOrientation::Portrait, {}, [&](std::shared_ptr<AppOpenAd> a, auto) { ad = a; });
  Tick();
  ASSERT_TRUE(ad);
  // At 14,399 seconds the advert may still be shown; one second more makes 14,400, and the limit
  // itself counts as too old.
  engine.GetClock().Advance(4 * 3600 - 1);
  EXPECT_TRUE(ad->CanShowAd());
  engine.GetClock().Advance(1);
  EXPECT_FALSE(ad->CanShowAd());
}

// Destroys the advert at two points where an event is still due: with its load unanswered, and
// just after Show with opening not yet raised. The subscribers refer to locals of the loop, so a
// late event would reach variables that are gone.
TEST_F(HouseAdsTest, ADestroyedInterstitialRaisesNothingMore) {
  Start();
  struct Case {
    const char* when;
    bool showFirst;
  };
  for (const Case& c : {Case{"while it loads", false}, Case{"while it shows", true}}) {
    SCOPED_TRACE(c.when);
    auto ad = Mobile().CreateInterstitial("unit");
    std::vector<std::string> events;
    ad->loaded.Subscribe([&](MobileInterstitial&) { events.push_back("loaded"); });
    ad->failedToLoad.Subscribe([&](MobileInterstitial&, const std::string&) { events.push_back("failed"); });
    ad->opening.Subscribe([&](MobileInterstitial&) { events.push_back("opening"); });
    ad->closed.Subscribe([&](MobileInterstitial&) { events.push_back("closed"); });
    ad->Load({});
    if (c.showFirst) {
      Tick();
      ASSERT_TRUE(ad->IsLoaded());
      ad->Show();
      // Drops the loaded event, which came rightly. The opening event is not in the list yet,
      // since it would arrive with the next frame.
      events.clear();
    }
    ad->Destroy();
    Tick(3);
    // The card may still be up after Destroy. If so it is closed here, which must not raise closed
    // either, and the next pass then starts with a free stage.
    if (Stage().CardShowing()) ClickOn(*Stage().CloseControl());
    Tick(3);
    EXPECT_TRUE(events.empty());
    EXPECT_FALSE(ad->IsLoaded());
  }
}

TEST_F(HouseAdsTest, AMobileInterstitialShowsOnceWithOpeningThenClosedWhoeverHoldsItsHandle) {
  Start();
  auto ad = Mobile().CreateInterstitial("unit");
  std::vector<std::string> events;
  ad->opening.Subscribe([&](MobileInterstitial&) { events.push_back("opening"); });
  ad->closed.Subscribe([&](MobileInterstitial& sender) {
    events.push_back("closed");
    // Destroys the advert from inside its own event, so the sender must stay valid until the
    // handlers have run.
    sender.Destroy();  // as the hub does
  });
  ad->Show();  // not loaded: nothing
  EXPECT_FALSE(Stage().CardShowing());
  ad->Load({});
  Tick();
  ad->Show();
  EXPECT_TRUE(Stage().CardShowing());
  // Used up as soon as it shows, not when the card closes.
  EXPECT_FALSE(ad->IsLoaded());
  // From here the test no longer owns the advert. Something in the services must keep it alive
  // until the card is closed, or opening and closed would be lost along with their subscribers.
  ad.reset();  // the game's handle goes to the next interstitial as this one shows
  Tick();
  ClickOn(*Stage().CloseControl());
  Tick();
  EXPECT_EQ(events, (std::vector<std::string>{"opening", "closed"}));
}

TEST_F(HouseAdsTest, TheAppGoingToTheBackgroundAndBackIsRaised) {
  Start();
  std::vector<AppState> states;
  Mobile().appStateChanged.Subscribe([&](AppState s) { states.push_back(s); });
  Mobile().Initialize({});
  Tick();
  engine.SetAppPaused(true);
  engine.SetAppPaused(false);
  // No tick lies between the pauses and this check: unlike the advert events, the app's state is
  // raised inside the call that changes it.
  EXPECT_EQ(states, (std::vector<AppState>{AppState::Background, AppState::Foreground}));
  EXPECT_STREQ(AppStateName(states[0]), "Background");
}

TEST_F(HouseAdsTest, AdvertsSwitchedOffStopTheUnaskedOnesButNotRewardedVideosOrTheOfferwall) {
  Start();
  InitMediation();
  Mediation().LoadBanner(MediationBannerSize::Banner, MediationBannerPosition::Bottom, "");
  auto view = Mobile().CreateBannerView("unit", AdSize::Banner(), AdPosition::Top);
  view->Load({});
  Tick(2);
  // The id is kept so that the strip that comes back later can be shown to be this same one and
  // not a new load.
  const std::uint64_t banner = Mediation().BannerId();
  ASSERT_TRUE(Stage().BannerVisible(banner));
  engine.Prefs().SetInt("AdvertsOn", 0);
  // A quarter second is 15 frames; the limit allows one more.
  EXPECT_LE(TicksUntil([&] { return !Stage().BannerVisible(banner); }), 16);  // within a quarter second

  Mediation().LoadInterstitial();
  auto interstitial = Mobile().CreateInterstitial("unit");
  std::string why;
  interstitial->failedToLoad.Subscribe([&](MobileInterstitial&, const std::string& text) { why = text; });
  interstitial->Load({});
  std::optional<std::string> appOpenError;
  Mobile().LoadAppOpenAd("u", ScreenOrientation::Portrait, {}, [&](std::shared_ptr<AppOpenAd>, std::optional<std::string> e) { appOpenError = e; });
  Tick();
  // Another code than the 509 of an advert that did not fill, so a caller can tell the player's
  // choice from bad luck.
  EXPECT_TRUE(Saw("interstitialLoadFailed:1001"));
  EXPECT_EQ(why, "adverts are switched off in the settings");
  EXPECT_EQ(appOpenError, "adverts are switched off in the settings");
  ASSERT_TRUE(Mediation().IsRewardedVideoAvailable());
  Mediation().ShowRewardedVideo();
  EXPECT_TRUE(Stage().CardShowing());
  // The rewarded card runs for one second here, 60 frames, so after 70 its close control is there
  // to be clicked.
  Tick(70);
  ClickOn(*Stage().CloseControl());
  // Asked for after the rewarded card is closed, since a second card over the first would fail for
  // that reason and not tell anything about the setting.
  Mediation().ShowOfferwall();
  EXPECT_TRUE(Stage().CardShowing());
  ClickOn(*Stage().CloseControl());
  Tick();
  EXPECT_TRUE(Saw("rewardedClosed"));
  EXPECT_TRUE(Saw("offerwallClosed"));

  engine.Prefs().SetInt("AdvertsOn", 1);
  EXPECT_LE(TicksUntil([&] { return Stage().BannerVisible(banner); }), 16);  // it was not destroyed
  int strips = 0;
  for (const auto& o : engine.KeptScene().Objects()) strips += o->Name() == "Banner" && o->ActiveInHierarchy();
  // Both networks' strips are back, the mobile client's too, without either being loaded again.
  EXPECT_EQ(strips, 2);
}

TEST_F(HouseAdsTest, BannersHaveTheirSizeAtTheirEdgeAndNeverTakeThePointer) {
  Start();
  // Over the whole screen, strips and all: what lies under a banner gets the pointer.
  GameButton().Owner().Parent()->Get<Canvas>()->keepsClearOfStrips = false;
  InitMediation();
  // Objects already asked to go are left out, so a strip counts as gone at the moment its handle
  // is dropped, without a frame in between.
  auto strips = [this] {
    int n = 0;
    for (const auto& o : engine.KeptScene().Objects()) n += o->Name() == "Banner" && !o->DestroyRequested();
    return n;
  };
  struct Case {
    AdSize size;
    AdPosition position;
    Vec2 expected;  // canvas units
  };
  const Case cases[] = {
      {AdSize::Banner(), AdPosition::Bottom, {320, 50}},
      {AdSize::Leaderboard(), AdPosition::Top, {728, 90}},
      {AdSize::MediumRectangle(), AdPosition::Top, {300, 250}},
      {AdSize::SmartBanner(), AdPosition::Bottom, {1280, 50}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected.x);
    auto view = Mobile().CreateBannerView("unit", c.size, c.position);
    view->Load({});
    Tick();
    SceneObject* strip = nullptr;
    for (const auto& o : engine.KeptScene().Objects())
      if (o->Name() == "Banner" && !o->DestroyRequested()) strip = o.get();
    ASSERT_NE(strip, nullptr);
    const UiBox box = strip->Get<UiRect>()->Box();
    EXPECT_EQ(box.Size(), c.expected);
    // Half of the 1280 wide canvas: banners sit in the middle of their edge whatever their width.
    EXPECT_EQ(box.Center().x, 640);
    if (c.position == AdPosition::Top)
      EXPECT_EQ(box.max.y, 720);
    else
      EXPECT_EQ(box.min.y, 0);
    // Its strip, the whole width at its edge, kept from the game's canvases.
    const ScreenStrips kept = c.position == AdPosition::Top ? ScreenStrips{0, c.expected.y} : ScreenStrips{c.expected.y, 0};
    // The pair is the height kept at the bottom, then at the top. The leaderboard at the top gives
    // {0, 90}, the smart banner at the bottom {50, 0}.
    EXPECT_EQ(engine.ReservedStrips(), kept);
    // Aimed at the middle of the banner, with the game's button beneath it, so a banner that
    // caught the pointer would leave gameClicks at 0.
    script.Click(PixelsOf(*strip), engine.FrameCount() + 1);
    Tick(2);
    EXPECT_EQ(gameClicks, 1);  // the game's button under it took the click
    // The counter is shared by all passes and each expects exactly one click.
    gameClicks = 0;
    view->Hide();
    EXPECT_FALSE(strip->ActiveInHierarchy());
    EXPECT_EQ(engine.ReservedStrips(), ScreenStrips{}) << "a hidden banner keeps no strip";
    view->Show();
    EXPECT_TRUE(strip->ActiveInHierarchy());
    view.reset();  // dropping the handle takes the strip down
    EXPECT_EQ(strips(), 0);
    EXPECT_EQ(engine.ReservedStrips(), ScreenStrips{});
    Tick();
  }
  // Two at one edge sit one above the other.
  Mediation().LoadBanner(MediationBannerSize::Banner, MediationBannerPosition::Bottom, "");
  auto view = Mobile().CreateBannerView("unit", AdSize::Banner(), AdPosition::Bottom);
  view->Load({});
  Tick();
  // Gathers the lower edge of each strip in the order of the scene's objects. The first touches
  // the edge at 0 and the second starts at 50, the height of the first, so the game's canvases
  // keep clear of 50 + 50 = 100.
  std::vector<float> bottoms;
  for (const auto& o : engine.KeptScene().Objects())
    if (o->Name() == "Banner" && o->ActiveInHierarchy()) bottoms.push_back(o->Get<UiRect>()->Box().min.y);
  EXPECT_EQ(bottoms, (std::vector<float>{0, 50}));
  EXPECT_EQ(engine.ReservedStrips(), (ScreenStrips{100, 0}));
  Mediation().DestroyBanner();
  view->Destroy();
  EXPECT_EQ(strips(), 0);
}

TEST_F(HouseAdsTest, TheStageIsMadeAgainAfterEverythingWasUnloaded) {
  Start();
  InitMediation();
  ASSERT_TRUE(Mediation().IsRewardedVideoAvailable());
  Mediation().ShowRewardedVideo();
  ASSERT_TRUE(engine.TimeHeld());
  engine.UnloadAll();  // the card goes with the stage; the game gets its time and keys back
  // Asked through the call that returns a pointer and so can answer null; Stage() returns a
  // reference and has no way to say that there is none.
  EXPECT_EQ(services->ExistingStage(), nullptr);
  EXPECT_FALSE(engine.TimeHeld());
  Tick();
  // Checked a frame later than the time hold, which ends within the unload itself.
  EXPECT_FALSE(engine.GetInput().Holding());
  Mediation().LoadInterstitial();  // a new stage, and the rewarded video loads again on it
  Tick(2);
  EXPECT_NE(services->ExistingStage(), nullptr);
  EXPECT_TRUE(Saw("interstitialReady"));
  // The video that was cut off did not leave the network waiting for a close that can no longer
  // come.
  EXPECT_TRUE(Mediation().IsRewardedVideoAvailable());
}

TEST_F(HouseAdsTest, CallsBeforeInitOrWithoutTheirUnitFailClearly) {
  Start();
  Log::Capture log;
  Mediation().LoadInterstitial();
  Mediation().ShowOfferwall();
  Mediation().LoadBanner(MediationBannerSize::Banner, MediationBannerPosition::Bottom, "Main");
  Mediation().ValidateIntegration();
  Tick();
  // Interstitial and offerwall report their failure as events in the order asked. The early banner
  // raises none, and is found in the log instead.
  EXPECT_EQ(journal, (std::vector<std::string>{"interstitialLoadFailed:508", "offerwallShowFailed:508"}));
  EXPECT_TRUE(log.Contains("banner 'Main' asked for before init"));
  EXPECT_TRUE(log.Contains("not initialised yet"));
  // Set before Init on purpose: this value and the flag below must survive it.
  Mediation().SetMetaData("is_child_directed", "false");
  Mediation().SetClientSideCallbacks(true);
  // One unit only, so the log line must name just that one, and the rewarded video must stay away.
  Mediation().Init("house-key", {Unit::Interstitial});
  Mediation().ValidateIntegration();
  EXPECT_EQ(Mediation().MetaData().at("is_child_directed"), "false");
  EXPECT_TRUE(Mediation().ClientSideCallbacks());
  EXPECT_TRUE(log.Contains("integration valid: app key 'house-key', units initialised: interstitial"));
  Tick(10);
  EXPECT_FALSE(Mediation().IsRewardedVideoAvailable());  // no rewarded unit: nothing loads
}

TEST_F(HouseAdsTest, SettingsOutOfRangeAreBroughtBackWithALogLine) {
  // Has to exist before Start, because the settings are put right while the services are built.
  Log::Capture log;
  HouseAdSettings s;
  s.fill = 7;
  s.loadDelay = -1;
  // NaN has no nearest end of the range and compares false with any number, so a plain clamp would
  // let it through. It goes back to the default, while 7 is cut to 1 and -1 raised to 0.
  s.rewardedSeconds = std::numeric_limits<float>::quiet_NaN();
  Start(s);
  EXPECT_EQ(services->Settings().fill, 1);
  EXPECT_EQ(services->Settings().loadDelay, 0);
  EXPECT_EQ(services->Settings().rewardedSeconds, HouseAdSettings{}.rewardedSeconds);
  EXPECT_EQ(log.Count("house adverts:"), 3);
}

// Before the first start's consent is stored nothing fills, whatever the fill; a load asked before
// it fills nothing even when it answers after, so no title card covers the consent or the
// profile panels. Loads asked once it is stored fill again, and the rewarded video's retry finds it.
TEST_F(HouseAdsTest, NothingFillsThatWasAskedForBeforeTheConsent) {
  // Takes back what the fixture's constructor stored, so this case begins as a first start.
  engine.Prefs().DeleteKey("PP_aggred");
  HouseAdSettings s = Quick();
  s.loadDelay = 1;
  Start(s);
  InitMediation();
  // Results and handles of one round of loads. The callbacks write into it by reference, so it has
  // to outlive all ticks in which an answer can come. The handles keep the interstitial and the
  // banner from being dropped while they load.
  struct Loads {
    std::optional<std::string> appOpenError, mobileResult;
    bool appOpen = false;
    std::shared_ptr<MobileInterstitial> interstitial;
    std::shared_ptr<BannerView> banner;
  };
  auto ask = [this](Loads& l) {
    Mediation().LoadInterstitial();
    Mediation().LoadBanner(MediationBannerSize::Banner, MediationBannerPosition::Bottom, "");
    l.interstitial = Mobile().CreateInterstitial("unit");
    l.interstitial->loaded.Subscribe([&l](MobileInterstitial&) { l.mobileResult = "loaded"; });
    l.interstitial->failedToLoad.Subscribe([&l](MobileInterstitial&, const std::string& why) { l.mobileResult = why; });
    l.interstitial->Load({});
    Mobile().LoadAppOpenAd("unit", ScreenOrientation::LandscapeLeft, {}, [&l](std::shared_ptr<AppOpenAd> ad, std::optional<std::string> error) {
      l.appOpen = ad != nullptr;
      l.appOpenError = error;
      if (ad) ad->Show();  // as the app-open placement does at once
    });
    l.banner = Mobile().CreateBannerView("unit", AdSize::Banner(), AdPosition::Top);
    l.banner->Load({});
  };
  auto strips = [this] {
    int n = 0;
    for (const auto& o : engine.KeptScene().Objects()) n += o->Name() == "Banner" && o->ActiveInHierarchy();
    return n;
  };

  Loads first;
  ask(first);
  // Half of the one second delay. Consent is stored with the loads still out, and the 40 frames
  // after it bring the total to 70, past the 60 at which they answer. What counts is thus the
  // state when they were asked for.
  Tick(30);
  engine.Prefs().SetInt("PP_aggred", 1);  // the player submits the profile while the loads are out
  Tick(40);
  EXPECT_TRUE(Saw("interstitialLoadFailed:509"));
  EXPECT_FALSE(Mediation().IsInterstitialReady());
  EXPECT_EQ(first.mobileResult, HouseAdStage::kNoConsent);
  EXPECT_FALSE(first.appOpen);
  EXPECT_EQ(first.appOpenError, HouseAdStage::kNoConsent);
  EXPECT_FALSE(Stage().CardShowing());
  EXPECT_EQ(strips(), 0);
  EXPECT_FALSE(Mediation().IsRewardedVideoAvailable());
  // The load that Init began failed for want of consent, and nothing here asks again, so the
  // network has to retry by itself within 8 seconds. Being above 0 rules out the -1 of a search
  // that gave up.
  EXPECT_GT(TicksUntil([&] { return Mediation().IsRewardedVideoAvailable(); }, 8 * 60), 0);  // its retry

  journal.clear();
  Loads second;
  ask(second);
  Tick(70);
  EXPECT_TRUE(Saw("interstitialReady"));
  EXPECT_EQ(second.mobileResult, "loaded");
  EXPECT_TRUE(second.appOpen);
  // The card is the app-open advert, shown from within its own load callback.
  EXPECT_TRUE(Stage().CardShowing());
  // Both belong to the second round; the first round's banner handle still exists but has no
  // strip.
  EXPECT_EQ(strips(), 2);
}

// The house adverts offer what the player can still buy, or the game's other features: never a
// vehicle or weapon owned, nor the one the runs take (a tester may choose one never bought).
TEST_F(HouseAdsTest, AdvertsOfferOnlyWhatThePlayerCanStillBuy) {
  struct Case {
    const char* name;
    // Prefs written before the services are built, and beside them the titles that must then be
    // missing. In the last case Weapon_3 is not stored, yet SelectedWeapon 3 with WeaponSelected 1
    // is enough to hide the minigun.
    std::vector<std::pair<const char*, int>> stored;
    std::vector<const char*> hidden;
  };
  const Case cases[] = {
      {"nothing bought", {}, {}},
      {"the buggy bought", {{"Vehicle_1", 1}}, {"BUGGY"}},
      {"the minigun bought", {{"Weapon_3", 1}}, {"MINIGUN"}},
      {"the minigun chosen for the runs, never bought",
       {{"Vehicle_2", 1}, {"SelectedVehicle", 2}, {"WeaponSelected", 1}, {"SelectedWeapon", 3}},
       {"SUV", "MINIGUN"}},
  };
  const std::vector<HouseOffer> offers = HouseOffer::Defaults();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The prefs outlast a pass, so what an earlier case stored is removed first; otherwise the
    // buggy would stay hidden in the cases after its own.
    for (const char* key : {"Vehicle_1", "Vehicle_2", "Weapon_3", "SelectedVehicle", "WeaponSelected", "SelectedWeapon"})
      engine.Prefs().DeleteKey(key);
    for (const auto& [key, value] : c.stored) engine.Prefs().SetInt(key, value);
    // Built here rather than by Start, which has no way to pass the offers along.
    services = std::make_unique<DesktopServices>(engine, std::filesystem::path(), Quick(), offers);
    std::set<std::string> shown;
    // Asks twice as often as there are offers, so the rotation comes round to each one left, and
    // the set drops the repeats. The size check below then fails both when an owned item is
    // offered and when one too many is hidden.
    for (std::size_t i = 0; i < 2 * offers.size(); ++i) shown.insert(Stage().NextOffer().title);
    EXPECT_EQ(shown.size(), offers.size() - c.hidden.size());
    for (const char* title : c.hidden) EXPECT_EQ(shown.count(title), 0u) << title;
    for (const char* title : {"DAILY REWARDS", "SPIN THE WHEEL"}) EXPECT_EQ(shown.count(title), 1u) << title;
    services.reset();
    Tick();
  }
}

// A strip up when the player buys its item shows another offer within a quarter second.
TEST_F(HouseAdsTest, ABannerWhoseItemIsBoughtShowsAnotherOffer) {
  services = std::make_unique<DesktopServices>(engine, std::filesystem::path(), Quick(), HouseOffer::Defaults());
  InitMediation();
  Mediation().LoadBanner(MediationBannerSize::Banner, MediationBannerPosition::Bottom, "");
  Tick(2);
  SceneObject* strip = Stage().BannerObject(Mediation().BannerId());
  ASSERT_NE(strip, nullptr);
  // A reference into the strip's own text, read again after the purchase, so the offer has to
  // change in place on the strip that is already up.
  const UiText& title = *strip->Find("Title")->Get<UiText>();
  ASSERT_EQ(title.text, "BUGGY");  // the first offer
  engine.Prefs().SetInt("Vehicle_1", 1);
  EXPECT_LE(TicksUntil([&] { return title.text != "BUGGY"; }), 16);
  // The second text is checked too, so a strip that changed its title but kept a line naming
  // 100000 would fail.
  EXPECT_EQ(strip->Find("Line")->Get<UiText>()->text.find("100000"), std::string::npos);
}

TEST_F(HouseAdsTest, SeededFillDrawsReplay) {
  auto draws = [this](std::uint64_t seed) {
    // The draws come from the engine's generator, seeded before the services are built, so
    // anything drawn while they are built is part of the replay too.
    engine.Rng().Seed(seed);
    HouseAdSettings s = Quick(0.5f);
    services = std::make_unique<DesktopServices>(engine, std::filesystem::path(), s);
    std::string seen;
    // At fill 0.5 sixteen draws make a string of ones and zeros, long enough for two seeds to
    // differ. At fill 0 or 1 all strings would be alike and the comparison of seeds would show
    // nothing.
    for (int i = 0; i < 16; ++i) seen += Stage().Fills() ? '1' : '0';
    services.reset();
    Tick();
    return seen;
  };
  EXPECT_EQ(draws(7), draws(7));
  EXPECT_NE(draws(7), draws(8));
}

TEST_F(HouseAdsTest, TheBotWatchesAnAdvertToItsEndAndClosesIt) {
  HouseAdSettings s = Quick();
  s.rewardedSeconds = 2;
  Start(s);
  InitMediation();
  AutoplayBot bot(engine);
  // From here the bot takes the script's place as the source of input, so whatever closes the card
  // is its doing.
  engine.SetInputSource(&bot);
  Mediation().ShowRewardedVideo();
  // The video runs two seconds, 120 frames, so at 100 there is no close control yet and the card
  // must still be up. The next 120 frames take it past the end and leave the bot time to press.
  Tick(100);
  EXPECT_TRUE(Stage().CardShowing());  // it waits for the close control
  EXPECT_GT(TicksUntil([&] { return !Stage().CardShowing(); }, 120), 0);
  Tick();
  EXPECT_TRUE(Saw("rewardedClosed"));
}

}  // namespace
