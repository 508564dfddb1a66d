// Health with its grace period, fuel, score, the edge bounce.
#include "tests/run_fixture.h"
#include "core/particle_emitter.h"

namespace {

// The grace period holds back the death test, not the damage. 100 - 30 = 70 starts it, and 70 - 80
// = -10 half a second later is stored although the run goes on. After 30 + 42 ticks, or 1.2 s, the
// period is over, so a single point more ends the run.
TEST_F(RunTest, DamageGracePeriodHoldsBackTheDeathTest) {
  Load();
  EXPECT_EQ(P().healthMax, 100);
  C().ChangeHealth(-30);  // t = 0
  EXPECT_EQ(P().health, 70);
  Tick(30);               // t = 0.5
  C().ChangeHealth(-80);
  EXPECT_EQ(P().health, -10);
  EXPECT_FALSE(C().isGameOver);
  EXPECT_TRUE(fixture.vehicle->ActiveSelf());
  Tick(42);               // t = 1.2
  C().ChangeHealth(-1);
  EXPECT_EQ(P().health, -11);
  EXPECT_TRUE(C().isGameOver);
  EXPECT_FALSE(fixture.vehicle->ActiveSelf());  // the vehicle died
  EXPECT_FALSE(fixture.gameOver->ActiveSelf());
  EXPECT_EQ(TicksUntil([&] { return fixture.gameOver->ActiveSelf(); }), 60);  // one second later
}

TEST_F(RunTest, HealingIsCappedAndStartsNoGracePeriod) {
  Load();
  P().health = 80;
  C().ChangeHealth(50);
  EXPECT_EQ(P().health, 100);
  // A counter at or below zero means that no grace period is running.
  EXPECT_LE(C().loseHealthDelayCount, 0);
  EXPECT_FLOAT_EQ(C().healthCanvas->Get<UiImage>()->FillAmount(), 1);
}

// The argument is a loss although it is positive: 70 percent of the maximum of 100 leaves 30.
TEST_F(RunTest, HealthPercentageDealsAShareOfMaximumAndLogsIt) {
  Load();
  Log::Capture log;
  C().ChangeHealthPercentage(70);
  EXPECT_FLOAT_EQ(P().health, 30);
  EXPECT_TRUE(log.Contains("70"));
}

// 90 + 30 stops at 100. One second of driving then takes 0.2 fuel for each unit, and the bar is
// read only after that burn.
TEST_F(RunTest, FuelIsCappedBurnsWithDistanceAndRedrawsOnTheNextBurn) {
  Load();
  P().fuel = 90;
  C().ChangeFuel(30);
  EXPECT_EQ(P().fuel, 100);
  Tick(60);  // 10 units: 2 fuel
  EXPECT_NEAR(P().fuel, 98, 0.05f);
  EXPECT_NEAR(C().fuelCanvas->Get<UiImage>()->FillAmount(), 0.98f, 0.001f);
}

TEST_F(RunTest, ScoreLabelStartsAtZeroAndFollowsTheScore) {
  Load();
  EXPECT_EQ(C().scoreText->Get<UiText>()->text, "0");
  C().ChangeScore(100);
  C().ChangeScore(250);
  EXPECT_EQ(C().scoreText->Get<UiText>()->text, "350");
}

TEST_F(RunTest, BounceOffEitherEdge) {
  SceneObject* spark = nullptr;
  Load([&](Scene& s, Fixture& f) {
    spark = &s.CreateObject("EdgeSpark");
    // The emitter sits on a child of the spark, so the burst has to come from below the object the
    // controller holds.
    s.CreateObject("Particle", spark).Add<ParticleEmitter>();
    f.controller->streetEdgeEffect = *spark;
  });
  media.SetRecording(true);
  struct Case {
    float x, expectX, expectTarget, expectMirror;
  };
  for (const Case& k : {Case{2.3f, 1.8f, -30, 1}, Case{-2.3f, -1.8f, 30, -1}}) {
    const float health = P().health;
    const auto pulses = engine.GetHaptics().Pulses();
    fixture.vehicle->SetPosition({k.x, 0, fixture.vehicle->Position().z});
    engine.SetTimeScale(0);  // the bounce alone, no driving on
    Tick();
    EXPECT_FLOAT_EQ(fixture.vehicle->Position().x, k.expectX);
    EXPECT_NEAR(fixture.vehicle->EulerAngles().y, 1, 1e-4);  // one degree, not zero
    EXPECT_EQ(P().health, health - 1);
    EXPECT_EQ(C().currentTurnRange, 0);  // "SetZero" ran in the same frame's delayed calls
    EXPECT_EQ(spark->LocalScale().x, k.expectMirror);
    EXPECT_EQ(engine.GetHaptics().Pulses(), pulses + 1);
    // The bounce cost a point of health, which starts the grace period; clearing the counter gives
    // the second edge the same start.
    C().loseHealthDelayCount = 0;
  }
  int emits = 0;
  for (const auto& e : media.Events())
    if (e.kind == HeadlessMedia::Event::Kind::Emit) {
      ++emits;
      EXPECT_EQ(e.count, 10);  // ten sparks each time
    }
  EXPECT_EQ(emits, 2);
}

TEST_F(RunTest, EmptyTankEndsTheRunOnTheNextFrame) {
  Load([](Scene&, Fixture& f) { f.player->fuel = 0.05f; });
  EXPECT_EQ(TicksUntil([&] { return C().isGameOver; }), 1);
  // The panel follows one frame after the end of the run, not a second later as it does when
  // damage destroys the vehicle.
  EXPECT_EQ(TicksUntil([&] { return fixture.gameOver->ActiveSelf(); }), 1);
  EXPECT_EQ(engine.Counters().Get("game_over", "fuel"), 1);
}

}  // namespace
