// The run's tutorial in the real run scene: when it shows, the run it holds, its pages and close
// control by touch, keys and gamepad, and the stored choice it clears.
#include <functional>
#include <optional>
#include <string>

#include "core/canvas.h"
#include "core/event_system.h"
#include "core/saved_prefs.h"
#include "core/scripted_input.h"
#include "core/ui_rect.h"
#include "menu/tutorial_manager.h"
#include "scenes/run/run_tuning.h"
#include "scenes/scene_list.h"
#include "tests/run_fixture.h"

namespace {

// Loads the run scene with a chosen stored value, ticks until the tutorial shows or the car can be
// steered, then plays scripted input and reads back the page, the run's controls and the stored
// value. The helpers look their objects up afresh on each call, because a test may load the scene
// several times and references from an earlier load would not survive. They need a loaded run, so
// Run or RunToTheTutorial comes first. Input is scheduled for a coming frame and does nothing
// until the engine ticks.
class TutorialTest : public EngineTest {
 protected:
  // The error count is shared by the whole process, so it is reset here for the check at the end
  // of a test to cover that test alone. The scenes must be registered before Run loads one by
  // name.
  TutorialTest() {
    Log::ResetErrorCount();
    RegisterScenes(engine);
    engine.SetInputSource(&script);
  }
  // A run on a save whose stored choice is `stored` (none: absent).
  void Run(std::optional<int> stored) {
    // One engine serves several runs in a test, and an earlier run leaves a 0 behind, so "absent"
    // needs the key deleted. The spelling has to match the key the game reads and writes.
    engine.Prefs().DeleteKey("hasTuitorials");
    if (stored) engine.Prefs().SetInt("hasTuitorials", *stored);
    engine.LoadScene(run_tuning::kSceneName);
    Tick();
  }
  // A run with the tutorial asked for, ticked until its screen shows.
  void RunToTheTutorial() {
    Run(1);
    // At most 180 frames, or three seconds, so a tutorial that fails to show ends in a failed
    // check and not an endless loop.
    for (int i = 0; i < 180 && !Shown(); ++i) Tick();
    ASSERT_TRUE(Shown());
    TickUntilItTakesPresses(Control("Next"));
  }
  BRXGameController& C() { return *BRXGameController::instance.Get(); }
  SceneObject& Canvas() { return *engine.ActiveScene().FindByName("TutorialCanvas"); }
  TutorialManager& Tutorial() { return *Canvas().Get<TutorialManager>(); }
  SceneObject& Control(const char* name) { return *Canvas().Find(std::string("Screen/Box/") + name); }
  // Asks for the whole hierarchy, because the screen also counts as hidden when the canvas above
  // it is switched off.
  bool Shown() { return Canvas().Find("Screen")->ActiveInHierarchy(); }
  bool HudShown() { return C().gameCanvas->ActiveInHierarchy(); }
  // The one page set to show (−1: none, −2: several).
  int PageShown() {
    // Looks at each page's own flag, so the page is known even while the screen is hidden. A
    // second active page turns the result to −2, and a third leaves it there.
    int shown = -1;
    for (std::size_t i = 0; i < Tutorial().arrayOfPanels.size(); ++i)
      if (Tutorial().arrayOfPanels[i]->ActiveSelf()) shown = shown == -1 ? static_cast<int>(i) : -2;
    return shown;
  }
  int Pages() { return static_cast<int>(Tutorial().arrayOfPanels.size()); }
  // Taps the middle of a widget as a player would, after waiting until the event system accepts a
  // press on it; an earlier tap would be ignored.
  void Tap(const SceneObject& widget) {
    TickUntilItTakesPresses(widget);
    const ::Canvas* canvas = nullptr;
    // Climbs to the nearest canvas for its scale. The leading colons are needed because the
    // fixture's own Canvas() hides the type's name.
    for (const SceneObject* o = &widget; o && !canvas; o = o->Parent()) canvas = o->Get<::Canvas>();
    const Vec2 c = widget.Get<UiRect>()->Box().Center() * canvas->ScaleFactor();
    // The box is measured from the bottom of the screen and the pointer from the top, so y is
    // flipped: on a screen 720 high, a centre at 100 is clicked at 620.
    script.Click({c.x, engine.ScreenSize().y - c.y}, engine.FrameCount() + 1);
    Tick(3);
  }
  ScriptedInput script;
};

TEST_F(TutorialTest, WithoutTheStoredChoiceTheRunStartsAsUsual) {
  struct Case {
    const char* what;
    std::optional<int> stored;
  };
  // Only a stored 1 asks for the tutorial. Any of these three values must start a normal run and
  // end up stored as 0; reading with −1 as the default tells a written 0 from a missing key.
  for (const Case& c : {Case{"absent", std::nullopt}, Case{"0", 0}, Case{"2", 2}}) {
    Run(c.stored);
    for (int i = 0; i < 120 && !C().canSteer; ++i) Tick();
    EXPECT_TRUE(C().canSteer) << c.what << ": the run is not held";
    EXPECT_FALSE(C().hasTutorials) << c.what;
    EXPECT_FALSE(Shown()) << c.what;
    EXPECT_TRUE(HudShown()) << c.what;
    EXPECT_FALSE(Canvas().ActiveSelf()) << c.what << ": the tutorial switched itself off";
    EXPECT_EQ(engine.Prefs().GetInt("hasTuitorials", -1), 0) << c.what;
  }
}

TEST_F(TutorialTest, ItShowsAfterTheStartRollHoldsTheRunAndLetsItGoOnceClosed) {
  Log::Capture log;
  Run(1);
  EXPECT_FALSE(Shown()) << "not during the start roll";
  EXPECT_TRUE(HudShown());
  EXPECT_EQ(PageShown(), 0);
  EXPECT_TRUE(Control("Close").ActiveSelf()) << "set up with page 0";
  for (int i = 0; i < 180 && !Shown(); ++i) Tick();
  ASSERT_TRUE(Shown());
  EXPECT_FALSE(HudShown()) << "the run's controls wait behind it";
  EXPECT_TRUE(Control("Close").ActiveInHierarchy()) << "the close control from the first page on";
  // Position and distance are compared exactly after two seconds of frames, as a held run must not
  // creep at all.
  const float z = C().GetPlayer()->Owner().Position().z;
  const float distance = C().totalDistanceTravelled;
  Tick(120);
  EXPECT_EQ(C().GetPlayer()->Owner().Position().z, z) << "held: nothing moves";
  EXPECT_EQ(C().totalDistanceTravelled, distance);
  EXPECT_FALSE(C().canSteer);
  EXPECT_EQ(log.Count("call tutorial"), 1) << "said once, not every frame";
  EXPECT_EQ(engine.Prefs().GetInt("hasTuitorials"), 1) << "still pending until closed";

  Tap(Control("Close"));
  EXPECT_FALSE(Shown());
  EXPECT_TRUE(HudShown());
  EXPECT_EQ(engine.Prefs().GetInt("hasTuitorials", -1), 0);
  Tick(30);
  EXPECT_TRUE(C().canSteer);
  EXPECT_GT(C().GetPlayer()->Owner().Position().z, z + 1) << "the run goes on";
  EXPECT_FALSE(C().isPaused);

  // Loaded directly and not through Run, which would rewrite the stored value: the 0 left by
  // closing must be enough to keep the tutorial away.
  engine.LoadScene(run_tuning::kSceneName);  // the next run
  Tick();
  for (int i = 0; i < 120 && !C().canSteer; ++i) Tick();
  EXPECT_TRUE(C().canSteer);
  EXPECT_FALSE(Shown());
  EXPECT_EQ(Log::ErrorCount(), 0u);
}

TEST_F(TutorialTest, PagesWrapRoundBothWays) {
  RunToTheTutorial();
  const int last = Pages() - 1;
  ASSERT_GE(last, 4) << "steering, ramming, the bars, the weapons, pause";
  struct Step {
    const char* control;
    int page;
  };
  // Starts on page 0, so the first step already wraps backwards. The steps end on page 0 again,
  // from where the loop below needs exactly `last` taps to reach the last page.
  const Step steps[] = {{"Previous", last}, {"Next", 0}, {"Next", 1}, {"Previous", 0}};
  for (const Step& s : steps) {
    Tap(Control(s.control));
    EXPECT_EQ(PageShown(), s.page) << s.control;
    EXPECT_TRUE(Control("Close").ActiveInHierarchy()) << s.control;
  }
  for (int i = 0; i < last; ++i) Tap(Control("Next"));
  EXPECT_EQ(PageShown(), last);
  Tap(Control("Next"));
  EXPECT_EQ(PageShown(), 0) << "after the last page, the first";
  EXPECT_TRUE(Shown()) << "paging never closes it";
  // From page 0, −3 goes to the last page and is not counted back round: with five pages the
  // result is 4, not 2.
  Tutorial().ChangeID(-3);
  EXPECT_EQ(PageShown(), last) << "below the first page: the last";
}

TEST_F(TutorialTest, HiddenWhileTheRunAsksForItItComesBackTheNextFrame) {
  RunToTheTutorial();
  // This only hides the screen; the request is not cleared as it is by closing, so the next frame
  // shows it again.
  Tutorial().ActivateTutorialsUI(false);
  EXPECT_FALSE(Shown());
  Tick();
  EXPECT_TRUE(Shown());
  EXPECT_FALSE(HudShown());
}

// Keyboard and gamepad alone: the focus starts on NEXT, "Submit" pages, a move reaches PREVIOUS,
// "Cancel" closes, and none of it reaches the run behind (no pause, no restart).
TEST_F(TutorialTest, KeysOrAGamepadAloneLeafAndClose) {
  // Each function schedules one press and its release, starting at the given frame.
  struct Device {
    const char* name;
    std::function<void(ScriptedInput&, std::uint64_t)> submit, left, cancel;
  };
  auto pad = [](PadButton b) {
    // The button is captured by value because the scheduled steps run in later frames, after this
    // call has returned.
    return [b](ScriptedInput& s, std::uint64_t at) {
      s.At(at, [b](Input& in) { in.SetPadButton(b, true); });
      s.At(at + 1, [b](Input& in) { in.SetPadButton(b, false); });
    };
  };
  auto key = [](Key k) { return [k](ScriptedInput& s, std::uint64_t at) { s.TapKey(k, at); }; };
  const Device devices[] = {{"keyboard", key(Key::Enter), key(Key::Left), key(Key::Escape)},
                            {"gamepad", pad(PadButton::A), pad(PadButton::DpadLeft), pad(PadButton::B)}};
  for (const Device& d : devices) {
    RunToTheTutorial();
    auto press = [&](const std::function<void(ScriptedInput&, std::uint64_t)>& action) {
      action(script, engine.FrameCount() + 1);
      Tick(3);
    };
    ASSERT_NE(engine.Events()->Selected(), nullptr) << d.name;
    EXPECT_EQ(engine.Events()->Selected()->Name(), "Next") << d.name;
    press(d.submit);
    press(d.submit);
    EXPECT_EQ(PageShown(), 2) << d.name;
    // The number of moves depends on the layout, so it presses left until PREVIOUS has the focus,
    // four times at most.
    for (int i = 0; i < 4 && engine.Events()->Selected()->Name() != "Previous"; ++i) press(d.left);
    ASSERT_EQ(engine.Events()->Selected()->Name(), "Previous") << d.name;
    press(d.submit);
    EXPECT_EQ(PageShown(), 1) << d.name;
    // Taken before the cancel, so that a restart caused by the same key would show as a higher
    // count ten frames later.
    const std::uint64_t loads = engine.ScenesLoaded();
    press(d.cancel);
    EXPECT_FALSE(Shown()) << d.name;
    EXPECT_EQ(engine.Prefs().GetInt("hasTuitorials", -1), 0) << d.name;
    Tick(10);
    EXPECT_FALSE(C().isPaused) << d.name << ": the key that closed it does not pause";
    EXPECT_EQ(engine.ScenesLoaded(), loads) << d.name;
    EXPECT_TRUE(C().canSteer) << d.name;
    // Clears what the first device scheduled before the second starts. The engine holds a pointer
    // to this object, so it is assigned in place and stays the input source.
    script = ScriptedInput{};
  }
}

}  // namespace
