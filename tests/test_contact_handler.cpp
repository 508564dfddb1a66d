// Contacts with road objects: the kill path, big zombies, pickups, road blocks, removal timers.
#include "tests/run_fixture.h"
#include "actors/climbable.h"
#include "run/brx_remove_after_time.h"
#include "run/brx_touchable.h"
#include "run/game_over_override.h"

namespace {

using Brixvale::BRXTouchable;

// The fixture fills the pool with one configurable target kind and an effect kind. Tests then
// watch the run's counters, or the target's active flag, to learn what a contact did.
class ContactTest : public RunTest {
 protected:
  // A zombie kind and a hit effect kind in the pool; the zombie template is set up by setUp.
  void LoadWith(std::function<void(SceneObject&)> setUp) {
    // setUp is copied into both lambdas, so neither needs the caller's function object to stay
    // alive.
    Load([this, setUp](Scene& s, Fixture&) {
      // The tag and the trigger collider come before setUp, so a test can replace them, as the
      // boss test does with the tag.
      AddKind(s, "Target", 2, [setUp](SceneObject& root) {
        root.SetTag("Zombie");
        root.Add<Collider>().SetSphere(0.5f).SetTrigger();
        setUp(root);
      });
      // HitEffect has to stay the second kind added, because the effect search below reads the
      // pool's list at index 1.
      AddKind(s, "HitEffect", 2);
    });
  }
  // Places a pooled target in the vehicle's way and drives into it.
  SceneObject& Meet(Vec3 offset = {0, 0, 3}) {
    // The pool must have a Target to give, as the pointer is used unchecked. It is placed before
    // it is activated, so it is not active at its old spot.
    SceneObject* t = fixture.pool->GetSpecificObject("Target");
    t->SetPosition(fixture.vehicle->Position() + offset);
    t->SetActive(true);
    return *t;
  }
};

TEST_F(ContactTest, RammedZombieScoresShowsItsEffectAndGoesBack) {
  LoadWith([](SceneObject& root) { root.Add<BRXTouchable>().onTouchSpawnName = "HitEffect"; });
  SceneObject& zombie = Meet();
  // Copied before the hit, because the effect has to appear where the zombie stood and not where
  // the pool puts it afterwards.
  const Vec3 at = zombie.Position();
  // The pulse counter runs on over the whole test, so only the difference from this reading tells
  // of the hit.
  const auto pulses = engine.GetHaptics().Pulses();
  ASSERT_GT(TicksUntil([&] { return !zombie.ActiveSelf(); }, 60), 0);
  EXPECT_EQ(C().score, 100);
  EXPECT_EQ(zombie.Parent(), nullptr);  // inactive and parentless
  SceneObject* effect = nullptr;
  for (const auto& e : fixture.pool->typesOfObjectsToPool[1].listOfPooledObjects)
    if (e->ActiveSelf()) effect = e.Get();
  ASSERT_NE(effect, nullptr);
  EXPECT_NEAR(glm::distance(effect->Position(), at), 0, 1e-4);
  EXPECT_EQ(engine.GetHaptics().Pulses(), pulses + 1);
}

TEST_F(ContactTest, BigZombieCostsSeventyPercentThenScores) {
  LoadWith([](SceneObject& root) { root.Add<BRXTouchable>().hasHealth = true; });
  // The capture has to be in place before the contact, which is when the missing effect is logged.
  Log::Capture log;
  SceneObject& zombie = Meet();
  TicksUntil([&] { return !zombie.ActiveSelf(); }, 60);
  EXPECT_FLOAT_EQ(P().health, 30);
  EXPECT_EQ(C().score, 100);
  EXPECT_TRUE(log.Contains("either no availableparticle or tag may not be defined"));  // no effect kind named
}

TEST_F(ContactTest, ClimbedZombieIsNotKilledByTheVehicleButVibrates) {
  LoadWith([](SceneObject& root) {
    root.Add<BRXTouchable>();
    root.Add<Climbable>().climbed = true;
  });
  SceneObject* z = fixture.pool->GetSpecificObject("Target");
  z->SetPosition(fixture.vehicle->Position() + Vec3{0, 0, 3});
  z->SetActive(true);
  z->Get<Climbable>()->climbed = true;  // enabling drew it afresh
  const auto pulses = engine.GetHaptics().Pulses();
  // The wait ends on a pulse because the other two signs, the active flag and the score, are
  // expected not to change.
  TicksUntil([&] { return engine.GetHaptics().Pulses() > pulses; }, 60);
  EXPECT_TRUE(z->ActiveSelf());
  EXPECT_EQ(C().score, 0);
}

TEST_F(ContactTest, PickupCallsItsOwnFunction) {
  LoadWith([](SceneObject& root) {
    auto& t = root.Add<BRXTouchable>();
    t.touchFunction = "ChangeFuel";
    t.functionParameter = 25;
  });
  // With 50 in the tank, the parameter's 25 makes the 75 checked below.
  P().fuel = 50;
  SceneObject& can = Meet();
  TicksUntil([&] { return !can.ActiveSelf(); }, 60);
  EXPECT_NEAR(P().fuel, 75, 0.5f);  // minus the little burnt on the way
}

TEST_F(ContactTest, OnlyTheTargetTagCounts) {
  LoadWith([](SceneObject& root) { root.Add<BRXTouchable>().touchTargetTag = "Bus"; });
  SceneObject& z = Meet();
  // The tick count is fixed because an ignored contact gives no event to wait for.
  Tick(40);
  EXPECT_TRUE(z.ActiveSelf());
  EXPECT_EQ(C().score, 0);
}

TEST_F(ContactTest, BossDiesAtTheLastHitAndStaysFragileOnReuse) {
  LoadWith([](SceneObject& root) {
    root.SetTag("BossZombie");
    root.Add<BRXTouchable>().maxHits = 2;
  });
  // At 40 ahead the vehicle does not reach the boss in the single tick, so the direct ReduceHealth
  // calls are the hits that count. With maxHits at 2, the first leaves it standing and the second
  // sends it back.
  SceneObject& boss = Meet({0, 0, 40});
  Tick();
  auto* t = boss.Get<BRXTouchable>();
  t->ReduceHealth();
  EXPECT_TRUE(boss.ActiveSelf());
  t->ReduceHealth();
  EXPECT_FALSE(boss.ActiveSelf());
  boss.SetActive(true);  // the pool hands it out again: its count is not renewed
  t->ReduceHealth();
  EXPECT_FALSE(boss.ActiveSelf());
}

TEST_F(ContactTest, FirstFrameTurnsRandomlyAndRunsTheDefaultCarHook) {
  int hooks = 0;
  LoadWith([&hooks](SceneObject& root) {
    auto& t = root.Add<BRXTouchable>();
    // Equal ends leave the random turn one possible result, so the angle can be checked exactly.
    t.rotationRange = {40, 40};
    t.defaultCarCallBack.Add([&hooks] { ++hooks; });
  });
  SceneObject& z = Meet({0, 0, 40});
  Tick();
  EXPECT_NEAR(z.EulerAngles().y, 40, 1e-3);
  EXPECT_EQ(hooks, 1);  // "SelectedVehicle" is absent: the default car
}

TEST_F(ContactTest, RemoveAfterTimeSendsItBackAndDeactivationCancels) {
  LoadWith([](SceneObject& root) { root.Add<Brixvale::BRXRemoveAfterTime>().removeAfterTime = 1; });
  SceneObject& a = Meet({3, 0, 40});
  EXPECT_EQ(TicksUntil([&] { return !a.ActiveSelf(); }, 200), 60);
  SceneObject& b = Meet({3, 0, 40});
  // Thirty ticks are half of the one-second delay, so the removal call is still pending when the
  // object is deactivated.
  Tick(30);
  b.SetActive(false);
  EXPECT_FALSE(b.Get<Brixvale::BRXRemoveAfterTime>()->IsInvoking("DeactivateSelf"));
}

TEST_F(RunTest, RoadBlockEndsTheRunWithAnAdvertRequestAndTheScreenASecondLater) {
  Load([](Scene& s, Fixture&) {
    SceneObject& block = s.CreateObject("RoadBlock");
    block.SetPosition({0, 0, 3});
    block.Add<Collider>().SetBox({2, 2, 0.5f}).SetTrigger();
    block.Add<Brixvale::GameOverOverride>();
  });
  TicksUntil([&] { return C().isGameOver; }, 60);
  // Both delays are measured from this moment: the advert request after 0.1 s, about 6 ticks, and
  // the screen after 1 s, or 60 ticks. The tolerance of 0.02 s is a little more than one tick.
  const double ended = engine.Time().time;
  TicksUntil([&] { return engine.Counters().Get("interstitials_requested") > 0; }, 60);
  EXPECT_NEAR(engine.Time().time - ended, 0.1, 0.02);
  TicksUntil([&] { return fixture.gameOver->ActiveSelf(); }, 120);
  EXPECT_NEAR(engine.Time().time - ended, 1.0, 0.02);
  EXPECT_EQ(engine.Counters().Get("game_over", "roadblock"), 1);
}

}  // namespace
