// The menu's spin: the cool-down on its button (hours, "00h", the stored time, a clock set back, a
// damaged store) and the prize wheel it turns (the prize drawn, paid, shown, stored with the time).
#include <sqlite3.h>

#include <cstdint>
#include <string>

#include "core/canvas.h"
#include "core/clock.h"
#include "core/event_system.h"
#include "core/saved_prefs.h"
#include "core/scripted_input.h"
#include "core/ui_button.h"
#include "core/ui_image.h"
#include "core/ui_rect.h"
#include "core/ui_text.h"
#include "menu/cool_down_timer.h"
#include "menu/game_manager.h"
#include "menu/prize_wheel.h"
#include "scenes/menu_scene.h"
#include "scenes/scene_list.h"
#include "tests/test_support.h"
#include "tests/store_file.h"

namespace {

constexpr std::int64_t kHour = DateTime::kTicksPerHour;
// The cool-down period in clock ticks: 144 hours.
constexpr std::int64_t kSixDays = 144 * kHour;

class SpinTest : public EngineTest {
 protected:
  SpinTest() {
    // The count is shared by the whole process, so it is cleared here for the test that expects no
    // errors at its end.
    Log::ResetErrorCount();
    RegisterScenes(engine);
    engine.SetInputSource(&script);
    engine.GetClock().SetTimeZone("Europe/Berlin");
    // The fixed clock moves only when a test advances it, so stored times can be compared to the
    // tick. Six days on is still before Berlin's change to summer time, so no hour is gained or
    // lost on the way.
    engine.GetClock().SetFixed(*DateTime::FromCivil(2026, 3, 2, 9, 30, 0, 0, DateTimeKind::Utc));
  }
  // The menu on a profile with coins, after a spin that began `ago` ticks before now (none: never).
  void Open(std::optional<std::int64_t> ago = std::nullopt, int coins = 1000) {
    SavedPrefs& p = engine.Prefs();
    p.SetInt("PP_aggred", 1);
    p.SetString("GamerID", "Tester");
    p.SetInt("SavedCoins", coins);
    // With no `ago` the key is left as it is, not deleted; the test of unreadable values stores
    // its own text first and depends on that. A negative `ago` puts the spin in the future.
    if (ago) p.SetString("LastSpinTime", std::to_string(Now() - *ago));
    Load();
  }
  void Load() {
    engine.LoadScene(kMenuSceneName);
    Tick(2);
  }
  std::int64_t Now() { return engine.GetClock().Now().Ticks(); }
  // Looked up afresh on each call, because a reload builds the menu again and a kept reference
  // would point at the old one.
  SceneObject& Button() { return *engine.FindByName("MenuCanvas")->Find("MainPanel/Spin"); }
  bool Ready() { return Button().Get<UiButton>()->interactable; }
  std::string Label() { return Button().Find("Timer")->Get<UiText>()->text; }
  // Searching through the scene also finds the dialog while it is inactive, which is how it
  // starts.
  SceneObject& Dialog() { return *engine.ActiveScene().FindByName("SpinWheel"); }
  PrizeWheel& Wheel() { return *Dialog().Get<PrizeWheel>(); }
  GameManager& Game() { return *engine.FindByName("MenuController")->Get<GameManager>(); }
  void Click(const SceneObject& widget) {
    const Canvas* canvas = nullptr;
    // Climbs to the nearest canvas, whose scale turns the widget's box into screen pixels. The
    // widget must have a canvas on itself or above it.
    for (const SceneObject* o = &widget; o && !canvas; o = o->Parent()) canvas = o->Get<Canvas>();
    const Vec2 c = widget.Get<UiRect>()->Box().Center() * canvas->ScaleFactor();
    // The script counts y from the opposite edge to the canvas, hence the flip: on a screen 1080
    // high, 100 becomes 980. The click is set for the next frame, and the three ticks let it be
    // pressed, released and handled.
    script.Click({c.x, engine.ScreenSize().y - c.y}, engine.FrameCount() + 1);
    Tick(3);
  }
  void Later(double hours) {
    engine.GetClock().Advance(hours * 3600);
    Tick();
  }
  ScriptedInput script;
};

TEST_F(SpinTest, TheLabelCountsWholeHoursAndReadsZeroZeroOnceThePeriodIsOver) {
  struct Case {
    const char* when;
    std::int64_t ago;
    bool ready;
    const char* label;
  };
  // The label drops the started hour: an hour and a second after the spin 142:59:59 is left, which
  // reads 142h. "0h" is the locked last hour, including the exact end, while "00h" means ready. A
  // spin time in the future counts as ready, since waiting for it could lock the button far longer
  // than six days.
  const Case cases[] = {
      {"just spun", 0, false, "144h"},
      {"an hour and a second on", kHour + DateTime::kTicksPerSecond, false, "142h"},
      {"half an hour left", kSixDays - kHour / 2, false, "0h"},
      {"exactly six days on: not over yet", kSixDays, false, "0h"},
      {"a second past six days", kSixDays + DateTime::kTicksPerSecond, true, "00h"},
      {"a clock set weeks ahead", 5 * kSixDays, true, "00h"},
      {"a clock set back before the spin", -24 * kHour, true, "00h"},
      {"a clock set back a tick", -1, true, "00h"},
  };
  for (const Case& c : cases) {
    Open(c.ago);
    EXPECT_EQ(Ready(), c.ready) << c.when;
    EXPECT_EQ(Label(), c.label) << c.when;
  }
}

TEST_F(SpinTest, TheButtonComesBackOnItsOwnWhenThePeriodRunsOut) {
  // Leaves 1:59:59, so the label reads 1h; an hour later 0:59:59 reads 0h. The 1.01 hours after
  // that end 37 seconds past the period.
  Open(kSixDays - 2 * kHour + DateTime::kTicksPerSecond);
  EXPECT_EQ(Label(), "1h");
  Later(1);
  EXPECT_EQ(Label(), "0h");
  EXPECT_FALSE(Ready());
  Later(1.01);
  EXPECT_TRUE(Ready());
  EXPECT_EQ(Label(), "00h");
  Later(100);  // ready: the label stays as it was
  EXPECT_EQ(Label(), "00h");
}

TEST_F(SpinTest, AnAbsentOrUnreadableSpinTimeCountsAsReady) {
  struct Case {
    const char* stored;  // none: the key is absent
    bool logged;
  };
  // The whole text must be a plain number: a lenient parse would take 12 from "12x" or " 12" and 1
  // from "1.5". The last value has too many digits for 64 bits.
  const Case cases[] = {{nullptr, false}, {"", false},       {"soon", true}, {"-5", true},
                        {"12x", true},    {" 12", true},     {"1.5", true},  {"99999999999999999999999", true}};
  for (const Case& c : cases) {
    const std::string what = c.stored ? std::string("'") + c.stored + "'" : "absent";
    // Clears the previous case's value, which Open would otherwise leave in place.
    engine.Prefs().DeleteKey("LastSpinTime");
    if (c.stored) engine.Prefs().SetString("LastSpinTime", c.stored);
    // Capturing begins before Open because the stored time is read while the menu loads.
    Log::Capture log;
    Open();
    EXPECT_TRUE(Ready()) << what;
    EXPECT_EQ(Label(), "READY") << what << ": the scene's text";
    EXPECT_EQ(log.Contains("LastSpinTime"), c.logged) << what;
    EXPECT_EQ(engine.Prefs().HasKey("LastSpinTime"), c.stored != nullptr) << what << ": nothing written before a spin";
    if (c.stored) {
      // An unreadable value is left in the store as found; only a spin replaces it.
      EXPECT_EQ(engine.Prefs().GetString("LastSpinTime"), c.stored) << what;
    }
  }
}

TEST_F(SpinTest, ASpinPaysItsPrizeShowsItAndLocksTheButtonForSixDays) {
  Open(std::nullopt, 1000);
  EXPECT_FALSE(Dialog().ActiveSelf());
  Click(Button());
  ASSERT_TRUE(Dialog().ActiveInHierarchy());
  PrizeWheel& wheel = Wheel();
  ASSERT_GE(wheel.PrizeIndex(), 0);
  // Kept in a local, because the second spin further down draws a new prize on the wheel.
  const int prize = wheel.Prize();
  EXPECT_GT(prize, 0);
  EXPECT_EQ(engine.Prefs().GetInt("SavedCoins"), 1000 + prize) << "paid as the spin starts";
  EXPECT_EQ(Game().Coins, 1000 + prize);
  // An exact match is possible because the ticks inside Click do not move the fixed clock.
  EXPECT_EQ(engine.Prefs().GetString("LastSpinTime"), std::to_string(Now()));
  EXPECT_FALSE(Ready());
  EXPECT_EQ(Label(), "144h");
  EXPECT_TRUE(wheel.Spinning());
  EXPECT_EQ(wheel.result->text, "GOOD LUCK!");

  // Gives the wheel at most 600 frames, ten seconds, so one that never stops fails the test
  // instead of hanging it.
  for (int i = 0; i < 10 * 60 && wheel.Spinning(); ++i) Tick();
  ASSERT_FALSE(wheel.Spinning());
  EXPECT_EQ(wheel.SegmentAt(wheel.Angle()), wheel.PrizeIndex()) << "the needle rests on the prize drawn";
  EXPECT_EQ(wheel.lit->picture, "spin_lit_" + std::to_string(wheel.PrizeIndex()));
  EXPECT_EQ(wheel.result->text, "YOU WON " + std::to_string(prize) + " COINS");
  const std::string segmentLabel = "Prize" + std::to_string(wheel.PrizeIndex());
  // Ties the amount paid to the number painted on the segment under the needle; the two could
  // drift apart if either were changed alone.
  EXPECT_EQ(Dialog().Find("Box/Wheel/" + segmentLabel)->Get<UiText>()->text, std::to_string(prize)) << "what the segment says";
  EXPECT_GT(media.SoundCount("SpinTick"), 8) << "the needle ticks past the segments";
  EXPECT_EQ(media.SoundCount("SpinWin"), 1);

  Click(*Dialog().Find("Box/Ok"));
  EXPECT_FALSE(Dialog().ActiveSelf());
  Click(Button());  // locked: nothing more
  EXPECT_FALSE(Dialog().ActiveSelf());
  EXPECT_EQ(engine.Prefs().GetInt("SavedCoins"), 1000 + prize);

  // After a reload the lock can come only from the stored time. 144 - 24.5 leaves 119.5 hours,
  // shown as 119h, and the further 119.6 end six minutes past the period.
  Load();  // the game closed and opened again a day later
  Later(24.5);
  EXPECT_FALSE(Ready());
  EXPECT_EQ(Label(), "119h");
  Later(119.6);
  EXPECT_TRUE(Ready());
  Click(Button());
  EXPECT_EQ(engine.Prefs().GetInt("SavedCoins"), 1000 + prize + Wheel().Prize()) << "the next spin pays again";
  EXPECT_EQ(Log::ErrorCount(), 0u);
}

TEST_F(SpinTest, ClosingTheWheelEarlyStopsItOnThePrizeAlreadyPaid) {
  // Starting from no coins makes the final balance equal to the prize, so a missing or double
  // payment shows at once.
  Open(std::nullopt, 0);
  Click(Button());
  const int prize = Wheel().Prize();
  script.TapKey(Key::Escape, engine.FrameCount() + 1);
  Tick(3);
  EXPECT_FALSE(Dialog().ActiveSelf());
  EXPECT_FALSE(Wheel().Spinning());
  // Closing does not leave the needle where it happened to be: it goes straight to the segment of
  // the prize drawn at the start.
  EXPECT_EQ(Wheel().SegmentAt(Wheel().Angle()), Wheel().PrizeIndex());
  EXPECT_EQ(engine.Prefs().GetInt("SavedCoins"), prize);
  EXPECT_FALSE(engine.ActiveScene().FindByName("QuitQuestion")->ActiveSelf()) << "Escape closed the wheel, not the menu";
}

TEST_F(SpinTest, TheKeysReachTheSpinAndItsWheel) {
  Open(std::nullopt, 0);
  // The button's place in the Tab order is not assumed, only that 20 presses reach it; the
  // assertion after the loop catches a button that cannot be reached.
  for (int i = 0; i < 20 && engine.Events()->Selected() != &Button(); ++i) {  // Tab through the menu to it
    script.TapKey(Key::Tab, engine.FrameCount() + 1);
    Tick(2);
  }
  ASSERT_EQ(engine.Events()->Selected(), &Button());
  script.TapKey(Key::Enter, engine.FrameCount() + 1);
  Tick(2);
  ASSERT_TRUE(Dialog().ActiveInHierarchy());
  // Opening the wheel moves the focus to its Ok button, which is why a second Enter closes it
  // instead of pressing Spin again.
  EXPECT_EQ(engine.Events()->Selected()->Name(), "Ok");
  script.TapKey(Key::Enter, engine.FrameCount() + 1);
  Tick(2);
  EXPECT_FALSE(Dialog().ActiveSelf());
  EXPECT_EQ(engine.Prefs().GetInt("SavedCoins"), Wheel().Prize());
}

// The spin's time and its prize go in one commit: when the store refuses either, neither is kept,
// in memory or on disk, and the spin stays ready.
TEST_F(SpinTest, ASpinTheStoreRefusesKeepsNeitherItsTimeNorItsPrize) {
  // Refusing each key in turn covers both orders of writing: whichever value goes first must be
  // undone when the other fails.
  for (const char* refused : {"SavedCoins", "LastSpinTime"}) {
    TempDir dir;
    SavedPrefs store;
    ASSERT_TRUE(store.Open(dir.Path()));
    // The engine now uses a store local to this pass, so it has to be detached at the end of the
    // pass, before the store is destroyed.
    engine.SetPrefs(&store);
    Open(std::nullopt, 500);
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(store.FilePath().c_str(), &other), SQLITE_OK);
    // Added only after Open has written the 500 coins, which the trigger would otherwise refuse.
    // It fires on inserts that replace an existing row too, so the update of SavedCoins is stopped
    // as well.
    const std::string trigger = std::string("CREATE TRIGGER refuse BEFORE INSERT ON prefs WHEN NEW.key = '") + refused +
                                "' BEGIN SELECT RAISE(ABORT, 'disk full'); END";
    ASSERT_EQ(sqlite3_exec(other, trigger.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(other);
    Log::Capture log;
    Click(Button());
    EXPECT_TRUE(log.Contains("the spin could not be stored")) << refused;
    EXPECT_FALSE(Dialog().ActiveSelf()) << refused;
    EXPECT_TRUE(Ready()) << refused;
    EXPECT_EQ(store.GetInt("SavedCoins"), 500) << refused;
    EXPECT_EQ(Game().Coins, 500) << refused;
    EXPECT_FALSE(store.HasKey("LastSpinTime")) << refused;
    // A few more frames show that the failed spin left nothing behind that locks the button later.
    Tick(3);
    EXPECT_TRUE(Ready()) << refused << ": still ready on the frames after";
    // Read from the file itself, since the checks above go through the store object and could be
    // answered from memory.
    EXPECT_EQ(store_file::Value(store.FilePath(), "SavedCoins"), "500") << refused;
    EXPECT_FALSE(store_file::Has(store.FilePath(), "LastSpinTime")) << refused;
    engine.SetPrefs(nullptr);
  }
}

}  // namespace
