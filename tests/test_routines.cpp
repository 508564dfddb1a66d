// Resumable routines and delayed named calls.
#include "tests/test_support.h"
#include "core/scheduler.h"

namespace {

// Each routine notes the frame it resumes in, so the tests can check both how often and when the
// scheduler woke it. The loop counts and seconds are by-value parameters, which the coroutine
// keeps in its own frame across waits.
class Waiter : public Behaviour {
 public:
  std::vector<std::uint64_t> resumedAt;  // frame of each resumption
  Routine WaitThenNote(float seconds, int times) {
    for (int i = 0; i < times; ++i) {
      co_await WaitSeconds(seconds);
      resumedAt.push_back(Time().frameCount);
    }
  }
  Routine EveryFrame(int times) {
    for (int i = 0; i < times; ++i) {
      co_await NextFrame();
      resumedAt.push_back(Time().frameCount);
    }
  }
  Routine DeactivateSelf() {
    co_await NextFrame();
    Owner().SetActive(false);  // stops this very routine once it next waits
    co_await NextFrame();
    // Reached only if the scheduler wrongly resumes the routine after the deactivation; 999 is a
    // marker, not a frame number.
    resumedAt.push_back(999);
  }
};

class Caller : public Behaviour {
 public:
  int once = 0, repeat = 0;
  void Once() { ++once; }
  void Repeat() { ++repeat; }
  // Listed among the named operations but takes an argument, so a delayed call finds the name yet
  // has nothing to pass.
  void WithParam(int) {}
  BRX_NAMED_OPS(BRX_OP(Caller, Once), BRX_OP(Caller, Repeat), BRX_OP(Caller, WithParam))
};

TEST_F(EngineTest, ZeroSecondWaitResumesNextFrame) {
  auto& w = Make("w").Add<Waiter>();
  Tick();
  // Taken after a tick, so the wait starts between frames: it must not finish inside StartRoutine,
  // but in the very next frame, frame + 1.
  const auto frame = engine.FrameCount();
  w.StartRoutine(w.WaitThenNote(0, 1));
  EXPECT_TRUE(w.resumedAt.empty());
  Tick();
  EXPECT_EQ(w.resumedAt, (std::vector<std::uint64_t>{frame + 1}));
}

TEST_F(EngineTest, WaitCountsScaledSecondsAndStopsWhileTimeScaleIsZero) {
  auto& w = Make("w").Add<Waiter>();
  w.StartRoutine(w.WaitThenNote(1, 1));
  Tick(30);
  engine.SetTimeScale(0);
  Tick(600);
  EXPECT_TRUE(w.resumedAt.empty());
  engine.SetTimeScale(1);
  // At 60 frames a second, 30 + 29 = 59 counted frames fall just short of the one second; the 600
  // frozen ones add nothing. The two ticks after that leave a frame for rounding.
  Tick(29);
  EXPECT_TRUE(w.resumedAt.empty());
  Tick(2);
  EXPECT_EQ(w.resumedAt.size(), 1u);
}

TEST_F(EngineTest, AHeldTimeStandsStillAndGivesTheGameItsOwnScaleBack) {
  auto& w = Make("w").Add<Waiter>();
  w.StartRoutine(w.WaitThenNote(1, 1));
  Tick(30);
  engine.HoldTime();
  // Holds are counted, so this second one needs its own release.
  engine.HoldTime();
  Tick();
  const double heldAt = engine.Time().time;
  Tick(600);
  EXPECT_TRUE(w.resumedAt.empty());
  EXPECT_EQ(engine.Time().time, heldAt);
  EXPECT_EQ(engine.Time().deltaTime, 0);
  EXPECT_EQ(engine.Time().timeScale, 0);
  EXPECT_EQ(engine.TimeScale(), 1);  // the game's own
  EXPECT_EQ(engine.PhysicsStepsLastFrame(), 0u);
  EXPECT_GT(engine.Time().unscaledDeltaTime, 0);

  struct Case {
    const char* game;
    float scaleDuringTheHold;
    bool resumes;
  };
  // Each pass starts with two holds in place, so the end of the body takes them again for the next
  // case, and the pair left by the last pass is released after the loop.
  for (const Case& c : {Case{"paused itself meanwhile (focus lost)", 0, false}, Case{"kept running", 1, true}}) {
    SCOPED_TRACE(c.game);
    // Set during a hold, the scale is only remembered: time still reads 0 until the last release
    // puts it into effect.
    engine.SetTimeScale(c.scaleDuringTheHold);
    EXPECT_EQ(engine.Time().timeScale, 0);
    engine.ReleaseTime();
    EXPECT_TRUE(engine.TimeHeld());  // one hold left
    engine.ReleaseTime();
    // Were this counted as -1, the next pass's two holds would add up to 1, and its first release
    // would already let time run.
    engine.ReleaseTime();  // unmatched: ignored
    EXPECT_FALSE(engine.TimeHeld());
    EXPECT_EQ(engine.Time().timeScale, c.scaleDuringTheHold);
    const double before = engine.Time().time;
    Tick(10);
    EXPECT_EQ(engine.Time().time > before, c.resumes);
    engine.SetTimeScale(1);
    engine.HoldTime();
    engine.HoldTime();
    Tick();
  }
  engine.ReleaseTime();
  engine.ReleaseTime();
  Tick(60);
  EXPECT_EQ(w.resumedAt.size(), 1u);  // the wait goes on from where the hold stopped it
}

TEST_F(EngineTest, RoutinesStopWhenTheirObjectIsDeactivatedOrDestroyed) {
  auto& a = Make("a");
  auto& wa = a.Add<Waiter>();
  wa.StartRoutine(wa.EveryFrame(100));
  auto& b = Make("b");
  auto& wb = b.Add<Waiter>();
  wb.StartRoutine(wb.EveryFrame(100));
  Tick(3);
  a.SetActive(false);
  // From here on wb may dangle, so b's routine is checked only through the scheduler's count of
  // running routines.
  engine.Destroy(b);
  Tick(3);
  EXPECT_EQ(wa.resumedAt.size(), 3u);
  a.SetActive(true);  // does not come back
  Tick(3);
  EXPECT_EQ(wa.resumedAt.size(), 3u);
  EXPECT_EQ(engine.GetScheduler().RunningRoutines(), 0u);
}

TEST_F(EngineTest, RoutineDeactivatingItsOwnObjectEndsThere) {
  auto& w = Make("w").Add<Waiter>();
  w.StartRoutine(w.DeactivateSelf());
  Tick(3);
  EXPECT_TRUE(w.resumedAt.empty());
  EXPECT_EQ(engine.GetScheduler().RunningRoutines(), 0u);
}

TEST_F(EngineTest, DelayedCallsRunOnceRepeatAndCancel) {
  auto& c = Make("c").Add<Caller>();
  c.Invoke("Once", 0.5f);
  c.InvokeRepeating("Repeat", 0.25f, 0.25f);
  // Once is due at frame 30 and Repeat at frames 15 and 30, so 29 ticks come just before and 31
  // just after; Repeat's third call would be due at frame 45.
  Tick(29);
  EXPECT_EQ(c.once, 0);
  Tick(2);
  EXPECT_EQ(c.once, 1);
  EXPECT_EQ(c.repeat, 2);
  EXPECT_TRUE(c.IsInvoking("Repeat"));
  c.CancelInvokes();
  Tick(60);
  EXPECT_EQ(c.once, 1);
  EXPECT_EQ(c.repeat, 2);
  EXPECT_FALSE(c.IsInvoking("Repeat"));
}

// Calls due in one frame run earliest first, ties in the order they were made; one made by a
// running call waits for the next frame, and a later call of the same frame can still cancel it.
class Chain : public Behaviour {
 public:
  std::vector<std::string> ran;
  // When set, C cancels the Late call pending on this object; null leaves it alone.
  Chain* other = nullptr;
  void A() {
    ran.push_back("A");
    Invoke("Late", 0);
  }
  void B() { ran.push_back("B"); }
  void C() {
    ran.push_back("C");
    if (other) other->CancelInvoke("Late");
  }
  void Late() { ran.push_back("Late"); }
  BRX_NAMED_OPS(BRX_OP(Chain, A), BRX_OP(Chain, B), BRX_OP(Chain, C), BRX_OP(Chain, Late))
};

TEST_F(EngineTest, DelayedCallsOfOneFrameRunInOrderAndThoseTheyMakeWait) {
  for (const bool cancel : {false, true}) {
    auto& c = Make("c").Add<Chain>();
    auto& d = Make("d").Add<Chain>();
    d.other = cancel ? &c : nullptr;
    // Both delays fit in one frame of about 0.0167 s. C is asked for first but due last, so it
    // runs after A has made its Late call and can still cancel it; B and A tie at 0.002 and keep
    // the order they were made in.
    d.Invoke("C", 0.004f);
    c.Invoke("B", 0.002f);
    c.Invoke("A", 0.002f);
    Tick();
    EXPECT_EQ(c.ran, (std::vector<std::string>{"B", "A"}));
    EXPECT_EQ(d.ran, std::vector<std::string>{"C"});
    EXPECT_EQ(c.IsInvoking("Late"), !cancel);
    Tick();
    // Without the cancel the second frame adds Late after B and A; with it, A stays the last
    // entry.
    EXPECT_EQ(c.ran.back(), cancel ? "A" : "Late") << cancel;
  }
}

TEST_F(EngineTest, DelayedCallWithZeroDelayRunsInItsFrameAndSurvivesDeactivation) {
  auto& o = Make("c");
  auto& c = o.Add<Caller>();
  c.Invoke("Once", 0);
  // Unlike a routine, which ends when its object is deactivated.
  o.SetActive(false);  // a pending call is only cancelled on request
  Tick();
  EXPECT_EQ(c.once, 1);
}

TEST_F(EngineTest, DelayedCallsOfDestroyedBehaviourAreDropped) {
  auto& o = Make("c");
  o.Add<Caller>().Invoke("Once", 0.1f);
  engine.Destroy(o);
  // The call was due after about 6 frames, so 20 would have reached it.
  Tick(20);
  EXPECT_EQ(engine.GetScheduler().PendingInvokes(), 0u);
}

TEST_F(EngineTest, DelayedCallOfUnknownOrParameterisedOperationIsLogged) {
  // Captures from before the calls are made, so the messages are caught whether they come from
  // Invoke or from the tick.
  Log::Capture log;
  auto& c = Make("c").Add<Caller>();
  c.Invoke("Nope", 0);
  c.Invoke("WithParam", 0);
  Tick();
  EXPECT_TRUE(log.Contains("'Nope': no such operation"));
  EXPECT_TRUE(log.Contains("'WithParam'"));
  // A call that cannot be run is dropped, not kept for another try.
  EXPECT_EQ(engine.GetScheduler().PendingInvokes(), 0u);
}

}  // namespace
