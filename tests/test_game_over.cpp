// Game over by each cause, the screen, revives, pause during the wait, restart and the menu exit.
#include "tests/run_fixture.h"
#include "core/saved_prefs.h"

namespace {

// Ends a run by damage or by a direct call and follows the controller through the screen, a paid
// revive, a restart or the way to the menu. The screen appears only after a wait of about a
// second, so tests step with TicksUntil before they look at it. Load builds a new run and its
// callback sets controller fields first; buttons are tapped through the input script for a coming
// frame.
TEST_F(RunTest, GameOverScreenShowsScoreBestAndDistanceAndSavesTheBest) {
  Load([](Scene&, Fixture& f) { f.controller->amountToRevive = 100; });
  engine.Prefs().SetFloat("HighestDistance", 100);
  C().highestDistanceTravlled = 100;
  // Puts the start 10/60 short of 234.9 behind the vehicle. The distance ends up near 234.9 and
  // the labels must read 234, so they truncate and do not round to 235.
  C().SetStartDistance(fixture.vehicle->Position() - Vec3{0, 0, 234.9f - 10.0f / 60});
  C().ChangeScore(120);
  C().CallGameOver(true);
  TicksUntil([&] { return fixture.gameOver->ActiveSelf(); });
  EXPECT_EQ(Label("Base/TextScore"), "SCORE 120");
  // rfind with position 0 tests for a prefix, so any text after the whole number is ignored.
  EXPECT_EQ(Label("Base/TextHighScore").rfind("HIGH SCORE 234", 0), 0u);
  EXPECT_EQ(Label("Base/TextDistances").rfind("DISTANCE 234", 0), 0u);
  EXPECT_NEAR(engine.Prefs().GetFloat("HighestDistance"), 234.9f, 0.2f);
  EXPECT_EQ(C().scoreTextOnGMOpanel->text, "120");
  EXPECT_EQ(fixture.pay->Owner().Child(0)->Get<UiText>()->text, "100");
  EXPECT_TRUE(fixture.pay->interactable);
  EXPECT_FALSE(fixture.hud->ActiveSelf());
}

// The label truncates the best distance toward zero and saturates where no whole number fits.
TEST_F(RunTest, GameOverLabelOfAHugeStoredBestSaturates) {
  struct Case {
    float best;
    const char* label;
  };
  // A float cannot hold the largest 64-bit integer: the nearest value is 2^63, one too many, so
  // the label must stop at 9223372036854775807. The 4.2e9 case is past 32 bits but fits and prints
  // exactly.
  const Case cases[] = {
      {3e38f, "HIGH SCORE 9223372036854775807"},
      {9.2233720e18f, "HIGH SCORE 9223372036854775807"},  // 2^63: just past the largest
      {4.2e9f, "HIGH SCORE 4200000000"},
  };
  for (const Case& c : cases) {
    Load();
    engine.Prefs().SetFloat("HighestDistance", c.best);
    // The best is set both in the saved prefs and in the controller's own field, so the two agree
    // when the run ends.
    C().highestDistanceTravlled = c.best;
    C().CallGameOver(true);
    TicksUntil([&] { return fixture.gameOver->ActiveSelf(); });
    EXPECT_EQ(Label("Base/TextHighScore"), c.label) << c.best;
  }
}

TEST_F(RunTest, PaidReviveWithEnoughScore) {
  Load([this](Scene& s, Fixture& f) {
    f.controller->amountToRevive = 100;
    AddKind(s, "Zombie", 2);
  });
  fixture.pool->GetSpecificObject("Zombie")->SetActive(true);
  C().ChangeScore(120);
  C().ChangeHealth(-150);  // dies
  TicksUntil([&] { return fixture.gameOver->ActiveSelf(); });
  fixture.pay->Click();
  C().TryAndRevive();  // what the button's listener does in the game
  // The revive costs amountToRevive: 120 less 100 leaves 20, while health and fuel are filled
  // again.
  EXPECT_EQ(C().score, 20);
  EXPECT_EQ(P().health, 100);
  EXPECT_EQ(P().fuel, P().fuelMax);
  EXPECT_FALSE(C().isGameOver);
  // The pool hands out its first zombie again, so the revive has switched off the one activated
  // above.
  EXPECT_EQ(fixture.pool->GetSpecificObject("Zombie"), fixture.pool->typesOfObjectsToPool[0].listOfPooledObjects[0].Get());
  for (const auto& z : fixture.pool->typesOfObjectsToPool[0].listOfPooledObjects) EXPECT_FALSE(z->ActiveSelf());
  EXPECT_TRUE(fixture.continuePanel->ActiveSelf());
  EXPECT_FALSE(fixture.base->ActiveSelf());
  EXPECT_FALSE(fixture.gameOver->ActiveSelf());
  EXPECT_TRUE(fixture.hud->ActiveSelf());
  EXPECT_FALSE(fixture.vehicle->ActiveSelf());  // died: the continue panel brings it back
}

TEST_F(RunTest, PaidReviveWithTooLittleScoreDoesNothing) {
  Load([](Scene&, Fixture& f) { f.controller->amountToRevive = 100; });
  C().ChangeScore(80);
  C().ChangeHealth(-150);
  TicksUntil([&] { return fixture.gameOver->ActiveSelf(); });
  EXPECT_FALSE(fixture.pay->interactable);
  // Calls the controller directly although the button is not interactable: with 80 points against
  // a price of 100 it must refuse by itself.
  C().TryAndRevive();
  EXPECT_TRUE(C().isGameOver);
  EXPECT_EQ(C().score, 80);
  EXPECT_FALSE(fixture.continuePanel->ActiveSelf());
}

TEST_F(RunTest, GameOverWaitStandsStillWhilePaused) {
  Load();
  C().ChangeHealth(-150);
  Tick(30);
  C().Pause(true);
  Tick(300);
  EXPECT_FALSE(fixture.gameOver->ActiveSelf());
  C().Unpause();
  // Thirty frames ran before the pause and thirty remain after it, so the 300 paused frames
  // counted for nothing in the wait of sixty.
  EXPECT_EQ(TicksUntil([&] { return fixture.gameOver->ActiveSelf(); }), 30);
}

TEST_F(RunTest, OverStateRestartsOnConfirmAndLeavesOnPause) {
  Load([](Scene&, Fixture& f) { f.controller->mainMenuLevelName = "BRXStartMenu"; });
  C().ChangeScore(500);
  C().ChangeHealth(-150);
  TicksUntil([&] { return fixture.gameOver->ActiveSelf(); });
  // The start menu does not exist yet: leaving only logs.
  Log::Capture log;
  script.TapButton("Pause", engine.FrameCount() + 1);
  Tick(2);
  EXPECT_TRUE(log.Contains("scene 'BRXStartMenu' is not in the build"));
  script.TapButton("Submit", engine.FrameCount() + 1);
  Tick(2);
  EXPECT_EQ(C().score, 0);  // a fresh run in a fresh scene
  EXPECT_FALSE(C().isGameOver);
  // The first load and the restart make two; the failed exit to the menu did not count as a load.
  EXPECT_EQ(engine.ScenesLoaded(), 2u);
}

TEST_F(RunTest, LeavingAPausedEndingRunStartsTheNextSceneUnpaused) {
  Load([](Scene&, Fixture& f) { f.controller->mainMenuLevelName = "Menu"; });
  engine.RegisterScene("Menu", [](Scene& s) { s.CreateObject("MenuOnly"); });
  struct Case {
    const char* button;
    const char* scene;
  };
  // While the run is ending and paused, Pause leaves for the menu and Submit restarts the run.
  // Either way the time scale must return to 1, or the next scene would start frozen.
  for (const Case& c : {Case{"Pause", "Menu"}, Case{"Submit", "Run"}}) {
    engine.LoadScene("Run");
    Tick();
    C().CallGameOver(true);  // the second before the screen
    Tick();
    C().Pause(true);
    script.TapButton(c.button, engine.FrameCount() + 1);
    Tick(2);
    EXPECT_EQ(engine.ActiveSceneName(), c.scene) << c.button;
    EXPECT_EQ(engine.TimeScale(), 1) << c.button;
  }
  // A menu that is not in the build leaves the paused run as it was.
  engine.LoadScene("Run");
  Tick();
  C().mainMenuLevelName = "Nowhere";
  C().CallGameOver(true);
  Tick();
  C().Pause(true);
  script.TapButton("Pause", engine.FrameCount() + 1);
  Tick(2);
  EXPECT_EQ(engine.ActiveSceneName(), "Run");
  // With no scene to go to, the pause has to survive whole: time stays stopped and isPaused stays
  // true.
  EXPECT_EQ(engine.TimeScale(), 0);
  EXPECT_TRUE(C().isPaused);
}

TEST_F(RunTest, TwoCausesSetTheScreenUpTwice) {
  Load();
  C().ChangeHealth(-150);
  C().CallGameOver(true);
  // Seventy frames outlast the wait of both causes, so each has been counted once by now.
  Tick(70);
  EXPECT_EQ(engine.Counters().Get("game_over", "damage"), 1);
  EXPECT_EQ(engine.Counters().Get("game_over", "roadblock"), 1);
  EXPECT_TRUE(fixture.gameOver->ActiveSelf());
}

TEST_F(RunTest, MuteAndUnmuteReachEverySource) {
  // Filled by the callback while the scene is built, so it may be used only after Load.
  AudioPlayer* a = nullptr;
  Load([&](Scene& s, Fixture& f) {
    a = &s.CreateObject("Music").Add<AudioPlayer>();
    f.controller->allSources.emplace_back(*a);
  });
  C().MuteAndUnmuteAudio(true);
  EXPECT_TRUE(a->mute);
  C().MuteAndUnmuteAudio(false);
  EXPECT_FALSE(a->mute);
}

}  // namespace
