// The ad placements: which game event asks for which advert, what each reward grants, and the
// rule that a run is paid out once, whether by COLLECT or twice over by the double-coins advert.
#include "tests/recording_services.h"
#include "tests/run_fixture.h"

#include <algorithm>
#include <limits>

#include "core/canvas.h"
#include "core/saved_prefs.h"
#include "core/ui_rect.h"
#include "menu/coin_collector.h"
#include "scenes/run/run_tuning.h"
#include "scenes/scene_list.h"
#include "services/ad_manager.h"
#include "services/ads.h"
#include "services/basic_ui.h"
#include "services/desktop_services.h"
#include "services/house_ad_stage.h"
#include "services/qm_utils.h"

namespace {

// Fixture for tests of single behaviours: a hub over recording fakes, with no run loaded. The
// journal is cleared after the first tick, so calls the hub makes while starting do not appear in
// what a test compares.
class PlacementTest : public EngineTest {
 protected:
  PlacementTest() {
    hub = &MakeHub(engine, fake.All());
    Tick();
    fake.journal.Clear();
  }
  // A behaviour on an object of its own, its fields set before its creation step.
  template <class T> T& Add(const char* name, const std::function<void(T&)>& configure = {}) {
    // Adding T to an inactive object holds its creation step back until SetActive(true). A manager
    // can therefore already have its Button_2x when it is created, which the double-coins test
    // depends on.
    SceneObject& o = Make(name);
    o.SetActive(false);
    T& t = o.Add<T>();
    if (configure) configure(t);
    o.SetActive(true);
    return t;
  }
  RecordingServices fake;
  QMutils* hub = nullptr;
};

// One manager serves the whole table, so each row also checks that nothing is left over from the
// row before. Type 0 adds 100 coins; types 3 and -1 must neither change the balance nor create the
// key.
TEST_F(PlacementTest, RewardsByType) {
  constexpr int kTop = std::numeric_limits<int>::max();
  struct Case {
    int type;
    std::optional<int> stored;  // "SavedCoins" before; none: absent
    std::optional<int> after;   // none: still absent
  };
  const Case cases[] = {
      {0, std::nullopt, 100}, {0, 250, 350}, {0, kTop - 10, kTop},  // the balance stops at the top
      {3, 250, 250},          {3, std::nullopt, std::nullopt},      {-1, 40, 40},
  };
  auto& manager = Add<Ad_Manager>("Manager");
  for (const Case& c : cases) {
    SavedPrefs& prefs = engine.Prefs();
    // The key is deleted first because an absent balance is a case of its own: a row without a
    // stored value must not inherit the previous row's coins.
    prefs.DeleteKey("SavedCoins");
    if (c.stored) prefs.SetInt("SavedCoins", *c.stored);
    manager.Reward_player(c.type);
    EXPECT_EQ(prefs.HasKey("SavedCoins"), c.after.has_value()) << c.type;
    if (c.after) {
      EXPECT_EQ(prefs.GetInt("SavedCoins"), *c.after) << c.type << " from " << c.stored.value_or(-1);
    }
    // The manager's own copy follows the saved balance even when nothing is granted. The row {3,
    // 250} comes right after one that left the top value there, and must read 250; the next row,
    // with no key, must read 0.
    EXPECT_EQ(manager.skulls, c.type == 0 ? *c.after : c.stored.value_or(0));
  }
}

TEST_F(PlacementTest, ARewardedAdvertIsOfferedOnlyWhenOneIsAvailableAndGrantedWhenItCloses) {
  auto& manager = Add<Ad_Manager>("Manager");
  // Creating the manager has already loaded a banner, which would otherwise stand in the list
  // compared below.
  fake.journal.Clear();
  fake.mediation.rewardedAvailable = false;
  manager.Set_RewardedAd(0);
  EXPECT_EQ(fake.journal.calls, std::vector<std::string>{"mediation.IsRewardedVideoAvailable"});
  EXPECT_FALSE(hub->RewardSuccessEvent);  // nothing handed to the hub, nothing to grant later
  fake.mediation.CloseRewardedVideo();
  EXPECT_FALSE(engine.Prefs().HasKey("SavedCoins"));

  fake.mediation.rewardedAvailable = true;
  fake.journal.Clear();
  manager.Set_RewardedAd(0);
  EXPECT_EQ(fake.journal.Count("mediation.ShowRewardedVideo"), 1);
  EXPECT_FALSE(engine.Prefs().HasKey("SavedCoins"));  // not before the video closes
  fake.mediation.CloseRewardedVideo();
  EXPECT_EQ(engine.Prefs().GetInt("SavedCoins"), 100);
}

// A new request replaces the reward still waiting. With 0 then 3, the 100 coins of the first are
// dropped and the balance stays 0. With 3 then 0 the first close grants 100, and the second close
// must not make it 200.
TEST_F(PlacementTest, OfTwoRewardedRequestsOnlyTheLaterIsGrantedOnce) {
  auto& manager = Add<Ad_Manager>("Manager");
  struct Case {
    int first, second, coins;
  };
  for (const Case& c : {Case{3, 0, 100}, Case{0, 3, 0}}) {
    engine.Prefs().SetInt("SavedCoins", 0);
    manager.Set_RewardedAd(c.first);
    manager.Set_RewardedAd(c.second);
    fake.mediation.CloseRewardedVideo();
    fake.mediation.CloseRewardedVideo();
    EXPECT_EQ(engine.Prefs().GetInt("SavedCoins"), c.coins) << c.first << " then " << c.second;
  }
}

TEST_F(PlacementTest, ARewardForAGoneManagerGrantsNothing) {
  auto& manager = Add<Ad_Manager>("Manager");
  manager.Set_RewardedAd(0);
  // The manager goes while its reward is still pending. The tick lets the destruction take effect,
  // so the close that follows finds a reward whose receiver no longer exists; it must pass without
  // creating the key.
  engine.Destroy(manager.Owner());
  Tick();
  fake.mediation.CloseRewardedVideo();
  EXPECT_FALSE(engine.Prefs().HasKey("SavedCoins"));
}

// The reward is twice the wallet: 1000 + 2 * 120 = 1240. The button then stays disabled for the
// life of that manager, and creating another one enables it again.
TEST_F(PlacementTest, DoubleCoinsDisablesItsButtonUntilTheNextManager) {
  SceneObject& buttonObject = Make("Double");
  auto& button = buttonObject.Add<UiButton>();
  // Starting disabled makes the enabling at creation visible; a button that was already usable
  // would prove nothing.
  button.interactable = false;
  auto& wallet = Add<CoinCollector>("Wallet");
  wallet.currentCoins = 120;
  engine.Prefs().SetInt("SavedCoins", 1000);
  auto make = [&] {
    return &Add<Ad_Manager>("Manager", [&](Ad_Manager& m) {
      m.coinCollector = wallet;
      m.Button_2x = button;
    });
  };
  Ad_Manager* manager = make();
  EXPECT_TRUE(button.interactable);  // made so at creation
  manager->Reward_player(2);
  EXPECT_EQ(engine.Prefs().GetInt("SavedCoins"), 1240);
  EXPECT_FALSE(button.interactable);
  engine.Destroy(manager->Owner());
  Tick();
  make();
  EXPECT_TRUE(button.interactable);
}

// Type 0 finds no interstitial ready in the fake, so the request turns into a load for a later
// one. Type 1 loads the bottom banner, and values without a placement must make no call at all.
TEST_F(PlacementTest, DisplayTypes) {
  struct Case {
    int type;
    std::vector<std::string> calls;
  };
  const Case cases[] = {
      {0, {"mediation.IsInterstitialReady", "mediation.LoadInterstitial"}},
      {1, {"mediation.LoadBanner Banner Bottom ''"}},
      {2, {}},
      {-1, {}},
  };
  auto& manager = Add<Ad_Manager>("Manager");
  for (const Case& c : cases) {
    fake.journal.Clear();
    manager.Set_AdDisplay(c.type);
    EXPECT_EQ(fake.journal.calls, c.calls) << c.type;
  }
}

// The banner of the run comes with its manager and goes with it.
TEST_F(PlacementTest, AManagerShowsTheBannerWhileItLives) {
  auto& manager = Add<Ad_Manager>("Manager");
  EXPECT_EQ(fake.journal.calls, std::vector<std::string>{"mediation.LoadBanner Banner Bottom ''"});
  engine.Destroy(manager.Owner());
  Tick();
  EXPECT_EQ(fake.journal.Matching("mediation.DestroyBanner").size(), 1u);
}

// The first instance keeps its place. A duplicate adds one load, from 2 to 3, where the first
// added two, and its component is gone after the next tick. Once the first is destroyed the
// instance becomes empty, so an Ads in a later scene can take over.
TEST_F(PlacementTest, ASecondAdsStillAsksForALoadThenRemovesItself) {
  Ads& first = Add<Ads>("Ads");
  EXPECT_EQ(fake.journal.Count("mediation.LoadInterstitial"), 2);  // at creation, and enabled
  EXPECT_EQ(Ads::instance.Get(), &first);
  SceneObject& other = Make("MoreAds");
  other.Add<Ads>();
  EXPECT_EQ(fake.journal.Count("mediation.LoadInterstitial"), 3);
  Tick();
  EXPECT_EQ(other.Get<Ads>(), nullptr);  // its object stays
  EXPECT_EQ(Ads::instance.Get(), &first);

  first.Owner().SetActive(false);
  first.Owner().SetActive(true);
  EXPECT_EQ(fake.journal.Count("mediation.LoadInterstitial"), 4);  // enabled again
  engine.Destroy(first.Owner());
  Tick();
  EXPECT_EQ(Ads::instance.Get(), nullptr);
  Ads& next = Add<Ads>("NextScene");
  EXPECT_EQ(Ads::instance.Get(), &next);
}

TEST_F(PlacementTest, AdsOperationsGoToTheHub) {
  Ads& ads = Add<Ads>("Ads");
  // The secondary interstitial must be loaded beforehand, because its row expects an immediate
  // show followed by the creation and loading of a replacement.
  fake.mobileAds.interstitials[0]->FinishLoad(true);
  struct Case {
    void (Ads::*op)();
    bool logs;
    std::vector<std::string> calls;
  };
  // The table pins the exact order of calls for each operation, and whether it writes the
  // "Interstitial Ad" log line. RewAds stands last because the video it opens is closed after the
  // loop.
  const Case cases[] = {
      {&Ads::Load_Interstitial_Ad, false, {"mediation.LoadInterstitial"}},
      {&Ads::Interstitial_Ad, true, {"mediation.IsInterstitialReady", "mediation.LoadInterstitial"}},
      {&Ads::Button_Interstitial, false, {"mediation.IsInterstitialReady", "mediation.LoadInterstitial"}},
      {&Ads::SecondaryInterstitial_Ad, true,
       {"interstitial1.Show", "mobileAds.CreateInterstitial test-interstitial -> interstitial2", "interstitial2.Load"}},
      {&Ads::RewAds, false, {"mediation.IsRewardedVideoAvailable", "mediation.ShowRewardedVideo"}},
  };
  for (const Case& c : cases) {
    fake.journal.Clear();
    Log::Capture log;
    (ads.*c.op)();
    EXPECT_EQ(fake.journal.calls, c.calls);
    const auto& lines = log.Lines();
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(), [](const Log::Line& l) { return l.text == "Interstitial Ad"; }),
              c.logs ? 1 : 0);
  }
  fake.mediation.CloseRewardedVideo();  // the rewarded video that grants nothing
  EXPECT_FALSE(engine.Prefs().HasKey("SavedCoins"));
}

TEST_F(PlacementTest, InterstitialHooksAskThreeTenthsOfASecondAfterThePress) {
  Add<Ads>("Ads");
  // Without a finished load the secondary hook would have nothing to show, and the count of
  // interstitial1.Show below could not reach 1.
  fake.mobileAds.interstitials[0]->FinishLoad(true);
  auto& hooks = Add<BasicUI>("Hooks");
  fake.journal.Clear();
  hooks.PlayInterstitialAd_Primary();
  hooks.PlayInterstitialAd_Secondary();
  // The delay of 0.3 s is 18 ticks at 60 per second. Checking after 15 and after 21 ticks brackets
  // it without depending on the exact frame on which the timer fires.
  Tick(15);  // 0.25 s
  EXPECT_TRUE(fake.journal.calls.empty());
  Tick(6);  // 0.35 s
  EXPECT_EQ(fake.journal.Count("mediation.IsInterstitialReady"), 1);
  EXPECT_EQ(fake.journal.Count("interstitial1.Show"), 1);
}

// [SECTION] in the run

class RunAdvertTest : public RunTest {
 protected:
  void LoadWithAdverts(int score = 0) {
    if (!hub) hub = &MakeHub(engine, fake.All());
    Load([](Scene& s, Fixture& f) {
      f.controller->adverts = s.CreateObject("Ads").Add<Ads>();
      f.controller->Owner().Add<Ad_Manager>().bRXGameController = *f.controller;
      f.controller->amountToRevive = 100;
    });
    C().ChangeScore(score);
  }
  // The hub's interstitial has loaded; the journal and the counters start afresh.
  void InterstitialLoaded() {
    static_cast<RecordingInterstitial&>(*hub->interstitial).FinishLoad(true);
    fake.journal.Clear();
    engine.Counters().Clear();
  }
  int Shows() const {
    int n = 0;
    for (const auto& call : fake.journal.Matching("interstitial")) n += call.ends_with(".Show");
    return n;
  }
  Ad_Manager& Manager() { return *C().Owner().Get<Ad_Manager>(); }
  RecordingServices fake;
  QMutils* hub = nullptr;
};

// Three ways to end a run, of which just the road block may ask for an advert. The 0.1 s delay is
// bracketed by checks after 5 and 7 ticks.
TEST_F(RunAdvertTest, OnlyARoadBlockAsksForAnInterstitialATenthOfASecondLater) {
  struct Case {
    const char* cause;
    std::function<void()> end;
    bool asks;
  };
  const Case cases[] = {
      {"damage", [this] { C().ChangeHealth(-1000); }, false},
      {"fuel", [this] { P().fuel = 0.01f; }, false},
      {"road block", [this] { C().CallGameOver(true); }, true},
  };
  LoadWithAdverts();
  for (const Case& c : cases) {
    // Reloading drops the previous case's game over; a run that had already ended could not show
    // what the next cause does.
    engine.LoadScene("Run");  // a fresh run
    Tick();
    InterstitialLoaded();
    c.end();
    Tick(5);  // 0.083 s
    EXPECT_EQ(Shows(), 0) << c.cause;
    Tick(2);  // 0.117 s
    EXPECT_EQ(Shows(), c.asks ? 1 : 0) << c.cause;
    // Two more seconds bring up the game-over panel and show that no late or second interstitial
    // follows.
    Tick(120);
    EXPECT_TRUE(fixture.gameOver->ActiveSelf()) << c.cause;
    EXPECT_EQ(Shows(), c.asks ? 1 : 0) << c.cause;
    EXPECT_EQ(engine.Counters().Get("interstitials_requested"), c.asks ? 1 : 0) << c.cause;
  }
}

// Reward type 1 must do nothing to a run in progress. After a game over it clears the ended state,
// refills the health, swaps the base panel for the continue panel and leaves the score at 300.
TEST_F(RunAdvertTest, ReviveRewardRevivesAnEndedRunOnly) {
  LoadWithAdverts(300);
  Manager().Reward_player(1);  // still running: not a second life
  EXPECT_FALSE(fixture.continuePanel->ActiveSelf());
  C().ChangeHealth(-1000);
  TicksUntil([&] { return fixture.gameOver->ActiveSelf(); });
  // Health is forced to zero so that the later comparison with the maximum proves a refill.
  P().health = 0;
  Manager().Set_RewardedAd(1);
  // The revive happens inside the close itself: the checks below follow without a tick.
  fake.mediation.CloseRewardedVideo();
  EXPECT_FALSE(C().isGameOver);
  EXPECT_EQ(P().health, P().healthMax);
  EXPECT_EQ(C().score, 300);  // an advert revive costs no score
  EXPECT_TRUE(fixture.continuePanel->ActiveSelf());
  EXPECT_FALSE(fixture.base->ActiveSelf());
}

// [SECTION] the real game-over screen: one payout per run

class PayoutTest : public EngineTest {
 protected:
  PayoutTest() : PayoutTest(1200) {}
  explicit PayoutTest(int points) {  // a run that ends with these points on its game-over screen
    RegisterScenes(engine);
    engine.SetInputSource(&script);
    MakeHub(engine, fake.All());
    engine.Prefs().SetInt("SavedCoins", 1000);
    engine.LoadScene(run_tuning::kSceneName);
    Tick();
    for (int i = 0; i < 120 && !C().canSteer; ++i) Tick();
    C().ChangeScore(points);
    C().ChangeHealth(-1000);
    for (int i = 0; i < 120 && !C().gameOverCanvas->ActiveSelf(); ++i) Tick();
  }
  BRXGameController& C() { return *BRXGameController::instance.Get(); }
  SceneObject& Control(const char* path) { return *C().gameOverCanvas->Find(path); }
  UiButton& Button(const char* path) { return *Control(path).Get<UiButton>(); }
  Vec2 PixelsOf(const char* path) {
    const SceneObject& widget = Control(path);
    const Canvas* canvas = nullptr;
    for (const SceneObject* at = &widget; at && !canvas; at = at->Parent()) canvas = at->Get<Canvas>();
    const Vec2 c = widget.Get<UiRect>()->Box().Center() * canvas->ScaleFactor();
    return {c.x, engine.ScreenSize().y - c.y};
  }
  void Tap(const char* path) {
    TickUntilItTakesPresses(Control(path));
    script.Click(PixelsOf(path), engine.FrameCount() + 1);
    Tick(2);
  }
  int Coins() { return engine.Prefs().GetInt("SavedCoins"); }
  void Leave() {
    Tap("Base/Restart");
    Tick(60);
  }
  void EndAgain(int points) {  // the restarted run ends with these points
    for (int i = 0; i < 120 && !(BRXGameController::instance && C().canSteer); ++i) Tick();
    C().ChangeScore(points);
    C().ChangeHealth(-1000);
    for (int i = 0; i < 120 && !C().gameOverCanvas->ActiveSelf(); ++i) Tick();
  }
  static constexpr const char* kCollect = "Base/Wallet/Collect";
  static constexpr const char* kDouble = "Base/Wallet/DoubleCoins";
  static constexpr const char* kAdRevive = "Base/Revive/ReviveByAdvert";
  static constexpr const char* kPaidRevive = "Base/Revive/PayToContinue";
  RecordingServices fake;
  ScriptedInput script;
};

// The doubled reward is 2 * 1200 on top of 1000, giving 3400. It also closes the other ways on: a
// further COLLECT would pay the run again, and a revive would continue a run already paid for.
TEST_F(PayoutTest, DoubleCoinsReplacesThePlainPayoutAndClosesTheRun) {
  ASSERT_TRUE(Button(kDouble).Usable());
  Tap(kDouble);
  EXPECT_EQ(Coins(), 1000);  // not before the video closes
  fake.mediation.CloseRewardedVideo();
  EXPECT_EQ(Coins(), 3400);
  for (const char* path : {kCollect, kDouble, kAdRevive, kPaidRevive})
    EXPECT_FALSE(Button(path).interactable) << path;
  Tap(kCollect);
  Leave();
  EXPECT_EQ(Coins(), 3400);  // leaving pays nothing more
}

TEST_F(PayoutTest, CollectEndsTheOfferOfDoubleAndOfTheAdvertRevive) {
  Tap(kCollect);
  EXPECT_EQ(Coins(), 2200);
  for (const char* path : {kDouble, kAdRevive, kPaidRevive}) EXPECT_FALSE(Button(path).interactable) << path;
  Tap(kDouble);
  // The tap on the disabled button must not even open a video, so no reward is left waiting when
  // the player leaves.
  EXPECT_EQ(fake.journal.Count("mediation.ShowRewardedVideo"), 0);
  Leave();
  EXPECT_EQ(Coins(), 2200);
}

// A COLLECT between the request and the reward: the run is still paid twice over in all.
TEST_F(PayoutTest, CollectBeforeTheDoubleRewardCameLeavesTwiceOverNotThrice) {
  Tap(kDouble);
  Tap(kCollect);
  EXPECT_EQ(Coins(), 2200);
  // COLLECT has already paid 1200 of the 2400, so the reward adds just the other 1200: 2200
  // becomes 3400, not 4600. The second close below finds nothing left to grant.
  fake.mediation.CloseRewardedVideo();
  EXPECT_EQ(Coins(), 3400);
  fake.mediation.CloseRewardedVideo();
  Leave();
  EXPECT_EQ(Coins(), 3400);
}

// The run ends under the player's thumb: taps where 2× COINS comes up, and Enter on the focused
// COLLECT, seen as the screen shows and within its short guard, take nothing (no advert, no
// payout, no restart behind it) and leave REVIVE on offer. Once the guard has run out they work.
TEST_F(PayoutTest, PressesAsTheScreenComesUpTakeNothingFromIt) {
  const Vec2 at = PixelsOf(kDouble);
  const std::uint64_t loads = engine.ScenesLoaded();
  for (int after : {1, 2, 12}) {  // frames from the one the screen showed in
    SCOPED_TRACE(after);
    const std::uint64_t shown = engine.FrameCount();
    script.Click(at, shown + static_cast<std::uint64_t>(after));
    Tick(after + 1);
    EXPECT_EQ(fake.journal.Count("mediation.ShowRewardedVideo"), 0);
    EXPECT_TRUE(Button(kAdRevive).Usable());
    script.TapKey(Key::Enter, engine.FrameCount() + 1);
    Tick(2);
    EXPECT_EQ(Coins(), 1000);
    EXPECT_EQ(engine.ScenesLoaded(), loads);
  }
  Tap(kDouble);
  EXPECT_EQ(fake.journal.Count("mediation.ShowRewardedVideo"), 1);
}

// Free coins are separate from the payout: they add 100 and leave the revive on offer. The revive
// keeps the unpaid score of 1200, so the first life's points are paid with the second's.
TEST_F(PayoutTest, AdvertReviveAndFreeCoinsFromTheScreen) {
  Tap("Base/FreeCoins");
  fake.mediation.CloseRewardedVideo();
  EXPECT_EQ(Coins(), 1100);
  Tap(kAdRevive);
  fake.mediation.CloseRewardedVideo();
  EXPECT_FALSE(C().isGameOver);
  EXPECT_EQ(C().score, 1200);
  EXPECT_TRUE(C().continuePanel->ActiveSelf());
  // Damage dealt too early would be ignored by the grace period and the second game over would
  // never come.
  Tick(5 * 60);  // the countdown, then past the damage grace
  C().ChangeHealth(-1000);  // the run goes on, and its next end is paid once
  for (int i = 0; i < 120 && !C().gameOverCanvas->ActiveSelf(); ++i) Tick();
  // Read after the second end, because the continued run may have added to the 1200. If it had
  // not, the final balance would be 1100 + 2400 = 3500.
  const int score = C().score;
  Tap(kDouble);
  fake.mediation.CloseRewardedVideo();
  Leave();
  EXPECT_EQ(Coins(), 1100 + 2 * score);
}

// Points scored after the screen shows (a contact in its last moments) do not change what the
// run was: its payout and its best-runs row carry the score the screen showed.
TEST_F(PayoutTest, TheRunIsPaidAndRankedByTheScoreItsScreenShows) {
  struct Case {
    const char* name;
    const char* tap;  // none: the run is left unpaid, and paid as it goes
    int paid;
  };
  const Case cases[] = {{"collect", kCollect, 1200}, {"double", kDouble, 2400}, {"leave", nullptr, 1200}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (&c != cases) EndAgain(1200);  // a fresh run for each case
    const int before = Coins();
    C().ChangeScore(500);  // a zombie hit behind the screen
    EXPECT_EQ(C().RunScore(), 1200);
    if (c.tap) Tap(c.tap);
    fake.mediation.CloseRewardedVideo();
    Leave();
    EXPECT_EQ(Coins(), before + c.paid);
    const auto& rows = engine.Prefs().BestRunRows();
    EXPECT_EQ(std::count_if(rows.begin(), rows.end(), [](const BestRun& r) { return r.score == 1200; }), &c - cases + 1);
    EXPECT_EQ(std::count_if(rows.begin(), rows.end(), [](const BestRun& r) { return r.score != 1200; }), 0);
  }
}

// Civilians cost points, so a run can end below zero: it pays nothing, however it is paid out,
// and the balance stays one the backup can restore.
class LostPointsPayoutTest : public PayoutTest {
 protected:
  LostPointsPayoutTest() : PayoutTest(-500) {}
};

TEST_F(LostPointsPayoutTest, ARunBelowZeroPaysNothingByAnyWay) {
  ASSERT_EQ(C().RunScore(), -500);
  EXPECT_FALSE(Button(kDouble).interactable) << "no advert offered for nothing";
  Tap(kDouble);
  fake.mediation.CloseRewardedVideo();
  Tap(kCollect);
  EXPECT_EQ(Coins(), 1000);
  Leave();
  EXPECT_EQ(Coins(), 1000);
  engine.Prefs().SetInt("SavedCoins", 200);  // and a short balance is never driven below zero
  EndAgain(-500);
  Leave();
  EXPECT_EQ(Coins(), 200);
}

// [SECTION] the whole way, through the house adverts a player sees

// The player revives by advert and closes the card with Enter or Escape: the run is revived, and
// the same key does not also restart the run or leave for the menu behind the card.
TEST(HouseRewardEndToEnd, ARevivingAdvertClosedByKeyRevivesAndTheKeyActsOnNothingBehind) {
  for (const char* key : {"Submit", "Cancel"}) {
    SCOPED_TRACE(key);
    Engine engine;
    HouseAdSettings quick;
    quick.fill = 1;
    quick.loadDelay = 0;
    quick.rewardedSeconds = 1;
    engine.Prefs().SetInt("PP_aggred", 1);  // past the first start: the adverts fill
    DesktopServices services(engine, {}, quick);
    ScriptedInput script;
    engine.SetInputSource(&script);
    RegisterScenes(engine);
    MakeHub(engine, services.Clients());
    auto tick = [&](int n = 1) {
      for (int i = 0; i < n; ++i) engine.Tick(1.0f / 60);
    };
    engine.LoadScene(run_tuning::kSceneName);
    tick(3);
    BRXGameController* c = BRXGameController::instance.Get();
    ASSERT_NE(c, nullptr);
    for (int i = 0; i < 120 && !c->canSteer; ++i) tick();
    c->ChangeHealth(-1000);
    for (int i = 0; i < 120 && !c->gameOverCanvas->ActiveSelf(); ++i) tick();
    ASSERT_TRUE(c->gameOverCanvas->ActiveSelf());
    const std::uint64_t loads = engine.ScenesLoaded();

    c->gameOverCanvas->Find("Base/Revive/ReviveByAdvert")->Get<UiButton>()->onClick.Invoke();
    const HouseAdStage& stage = services.Stage();
    ASSERT_TRUE(stage.CardShowing());
    tick(30);
    EXPECT_FALSE(stage.CloseShowing());
    EXPECT_TRUE(c->isGameOver) << "the card holds the game";
    for (int i = 0; i < 120 && !stage.CloseShowing(); ++i) tick();
    ASSERT_TRUE(stage.CloseShowing());
    tick();  // seen before it is pressed
    script.TapButton(key, engine.FrameCount() + 1);
    tick(3);
    EXPECT_FALSE(stage.CardShowing());
    EXPECT_FALSE(c->isGameOver);
    EXPECT_TRUE(c->continuePanel->ActiveSelf());
    tick(10);
    EXPECT_EQ(engine.ScenesLoaded(), loads) << "the key closed the card only";
    EXPECT_EQ(engine.Counters().Get("ads", "rewarded_watched"), 1);
    EXPECT_EQ(engine.Counters().Get("ad_rewards", "revive"), 1);
  }
}


// The run's bottom banner sits clear of the steering controls at every window shape, from a wide
// landscape one to a narrow portrait phone.
TEST(HouseRewardEndToEnd, TheRunsBannerNeverCoversTheSteeringControls) {
  for (const Vec2 screen : {Vec2{1280, 720}, Vec2{2560, 1080}, Vec2{540, 720}, Vec2{720, 1280}}) {
    SCOPED_TRACE(testing::Message() << screen.x << "x" << screen.y);
    Engine engine;
    engine.SetScreenSize(screen);
    HouseAdSettings quick;
    quick.fill = 1;
    quick.loadDelay = 0;
    engine.Prefs().SetInt("PP_aggred", 1);  // past the first start: the adverts fill
    DesktopServices services(engine, {}, quick);
    RegisterScenes(engine);
    MakeHub(engine, services.Clients());
    engine.Tick(1.0f / 60);  // the services start before the run, as at launch
    engine.LoadScene(run_tuning::kSceneName);
    for (int i = 0; i < 10; ++i) engine.Tick(1.0f / 60);
    const SceneObject* banner = engine.FindByName("Banner");
    ASSERT_NE(banner, nullptr);
    auto pixels = [](const SceneObject& o) {
      const Canvas* canvas = nullptr;
      for (const SceneObject* at = &o; at && !canvas; at = at->Parent()) canvas = at->Get<Canvas>();
      const UiBox box = o.Get<UiRect>()->Box();
      return UiBox{box.min * canvas->ScaleFactor(), box.max * canvas->ScaleFactor()};
    };
    const UiBox strip = pixels(*banner);
    EXPECT_NEAR(strip.min.y, 0, 0.5f) << "at the bottom edge";
    for (const char* side : {"SteerLeft", "SteerRight"}) {
      const UiBox control = pixels(*BRXGameController::instance->gameCanvas->Find(side));
      const bool apart = strip.max.x <= control.min.x || control.max.x <= strip.min.x ||
                         strip.max.y <= control.min.y || control.max.y <= strip.min.y;
      EXPECT_TRUE(apart) << side;
    }
  }
}

}  // namespace
