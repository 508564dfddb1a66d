// Climbing zombies, the drain and the shock; the road actors' gates, walk, looks and groans.
#include "tests/run_fixture.h"
#include "actors/big_running_zombie.h"
#include "actors/car_mob.h"
#include "actors/climbable.h"
#include "actors/move_in_direction.h"
#include "actors/randomize_visuals.h"
#include "actors/zombie_climbings.h"
#include "actors/zombie_horde.h"
#include "actors/zombie_random_audio.h"
#include "core/audio_clip.h"
#include "core/particle_emitter.h"
#include "run/brx_remove_after_time.h"
#include "run/brx_touchable.h"

namespace {

// Lets pooled zombies climb a vehicle that has a chosen number of climbing points, and checks the
// health drain, the shock that clears them and the draw that makes a zombie a climber. Later tests
// cover the distance gates, walking, looks, groans and a car mob's barrels. LoadClimbing builds
// the scene, Climber puts one zombie near the vehicle, and ticking lets contact do the rest.
// LoadClimbing must run first, because it creates the pool's zombies and sets the climbers
// pointer.
class ClimbTest : public RunTest {
 protected:
  // climbFrom is the travelled distance from which zombies may be drawn as climbers; the default 0
  // allows it from the start of a run.
  void LoadClimbing(int points, float climbFrom = 0) {
    Load([this, points, climbFrom](Scene& s, Fixture& f) {
      f.controller->climbingZombiesSpawnDistance = climbFrom;
      climbers = &f.vehicle->Add<ZombieClimbings>();
      for (int i = 0; i < points; ++i)
        climbers->climbingPoints.push_back({Ref<SceneObject>(s.CreateObject("Point", f.vehicle)), true});
      f.player->zombieClimbingScript = *climbers;
      AddKind(s, "Zombie", 6, [](SceneObject& root) {
        root.SetTag("Zombie");
        root.Add<Collider>().SetSphere(0.4f).SetTrigger();
        root.Add<Brixvale::BRXTouchable>();
        root.Add<Brixvale::BRXRemoveAfterTime>().removeAfterTime = 30;
        root.Add<Climbable>().canClimbCars = true;
      });
    });
  }
  // Places a zombie two units ahead of the vehicle and activates it last, so it is already in
  // position when it comes to life. A small x keeps several climbers from standing on exactly the
  // same spot.
  SceneObject& Climber(float x = 0) {
    SceneObject* z = fixture.pool->GetSpecificObject("Zombie");
    z->SetPosition(fixture.vehicle->Position() + Vec3{x, 0, 2});
    z->SetActive(true);
    return *z;
  }
  ZombieClimbings* climbers = nullptr;
};

TEST_F(ClimbTest, ClimberRidesAlongAndIsNotRunOver) {
  LoadClimbing(3);
  SceneObject& z = Climber();
  Tick(20);
  EXPECT_TRUE(z.ActiveSelf());
  EXPECT_TRUE(z.Get<Climbable>()->climbed);
  EXPECT_EQ(z.Parent(), climbers->climbingPoints[0].climbTransform.Get());
  EXPECT_FALSE(climbers->climbingPoints[0].canClimb);
  // Climbing must cancel the pending 30-second removal, or the zombie would vanish from the
  // vehicle in mid-ride.
  EXPECT_FALSE(z.Get<Brixvale::BRXRemoveAfterTime>()->IsInvoking("DeactivateSelf"));
  EXPECT_EQ(C().score, 0);
}

TEST_F(ClimbTest, MoreClimbersThanPointsAreListedAndDrainForEach) {
  LoadClimbing(3);
  for (int i = 0; i < 4; ++i) Climber(static_cast<float>(i) * 0.01f);
  const float before = P().health;
  Tick(20);
  EXPECT_EQ(climbers->climbedZombies.size(), 4u);
  // Forty is ten for each of the four climbers, including the one that found no free point.
  EXPECT_FLOAT_EQ(P().health, before - 40);  // the first drain right away
  // 120 ticks are two seconds, enough to take in the second drain and too few for a third.
  Tick(120);
  EXPECT_FLOAT_EQ(P().health, before - 80);  // then every two seconds
}

TEST_F(ClimbTest, ShockKillsEveryClimberFreesThePointsAndCoolsDown) {
  LoadClimbing(3);
  SceneObject& a = Climber(0);
  SceneObject& b = Climber(0.01f);
  Tick(20);
  ASSERT_EQ(climbers->climbedZombies.size(), 2u);
  C().KillOfClimbedZombies();
  EXPECT_FALSE(a.ActiveSelf());
  EXPECT_FALSE(b.ActiveSelf());
  // A killed climber must be detached from its point, or it would still hang on the vehicle when
  // the pool reuses it.
  EXPECT_EQ(a.Parent(), nullptr);
  EXPECT_EQ(C().score, 200);  // each scores through its contact handler
  EXPECT_TRUE(climbers->climbedZombies.empty());
  for (const auto& p : climbers->climbingPoints) EXPECT_TRUE(p.canClimb);
  EXPECT_FLOAT_EQ(climbers->GetElectricCoolValue(), 1);
  Tick(180);  // 3 s later: still cooling, a second shock does nothing
  // Nobody is aboard any more, so neither score nor climbers could tell a refused shock from a
  // fired one; the counter can.
  const long long shocks = engine.Counters().Get("shocks");
  C().KillOfClimbedZombies();
  EXPECT_EQ(engine.Counters().Get("shocks"), shocks);
  // 180 + 121 = 301 ticks, just over five seconds, bring the cooling value from 1 to 0 or below,
  // so the refused shock did not start it again.
  Tick(121);
  EXPECT_LE(climbers->GetElectricCoolValue(), 0);
}

TEST_F(ClimbTest, OneShockPlaysItsSoundAndEachSparkOnce) {
  const AudioClip zap{"Zap", 0.5f};
  LoadClimbing(1);
  for (int i = 0; i < 2; ++i) {
    SceneObject& spark = Make("Spark", fixture.vehicle);
    climbers->electricExplosionFX.emplace_back(spark.Add<ParticleEmitter>());
    // Only the first spark carries the sound, so one shock gives one Zap but two bursts.
    if (i == 0) spark.Add<AudioPlayer>().clip = &zap;
  }
  const auto bursts = media.ParticleBursts();
  C().KillOfClimbedZombies();  // nobody aboard: the shock still fires
  EXPECT_EQ(media.SoundCount("Zap"), 1);
  EXPECT_EQ(media.ParticleBursts(), bursts + 2);
}

TEST_F(ClimbTest, DrawIsSixInAHundredAndSticksAcrossReuse) {
  LoadClimbing(0, 0);
  int climbersDrawn = 0;
  auto& pool = fixture.pool->typesOfObjectsToPool[0].listOfPooledObjects;
  for (int round = 0; round < 500; ++round) {
    SceneObject& z = *pool[0];
    // Cleared by hand in every round, because a zombie once drawn stays a climber and all later
    // rounds would count it again.
    z.Get<Climbable>()->canClimbCars = false;
    z.SetActive(true);
    climbersDrawn += z.Get<Climbable>()->canClimbCars;
    z.SetActive(false);
  }
  // Six in a hundred over 500 rounds gives about 30 climbers; the tolerance accepts roughly 15 to
  // 45.
  EXPECT_NEAR(climbersDrawn / 500.0, 0.06, 0.03);
  SceneObject& sticky = *pool[1];
  sticky.Get<Climbable>()->canClimbCars = true;
  for (int i = 0; i < 20; ++i) {
    sticky.SetActive(true);
    sticky.SetActive(false);
  }
  EXPECT_TRUE(sticky.Get<Climbable>()->canClimbCars);  // never cleared
}

TEST_F(ClimbTest, NoDrawBeforeTheClimbingDistance) {
  LoadClimbing(0, 25000);
  Log::Capture log;
  auto& z = *fixture.pool->typesOfObjectsToPool[0].listOfPooledObjects[0];
  // The run has not come near 25000, so no draw may happen. At six in a hundred, 200 draws would
  // give about 12 climbers, enough to be noticed.
  for (int i = 0; i < 200; ++i) {
    z.Get<Climbable>()->canClimbCars = false;
    z.SetActive(true);
    EXPECT_FALSE(z.Get<Climbable>()->canClimbCars);
    z.SetActive(false);
  }
  EXPECT_FALSE(log.Contains("climber spawned"));
}

TEST_F(RunTest, DistanceGatesSwitchActorsOffBelowTheirThreshold) {
  Load([this](Scene& s, Fixture& f) {
    f.controller->runningBigZombies = 100;
    f.controller->groupZombies = 1000;
    AddKind(s, "Runner", 1, [](SceneObject& root) { root.Add<BigRunningZombie>(); });
    AddKind(s, "Horde", 1, [](SceneObject& root) { root.Add<ZombieHorde>(); });
  });
  struct Case {
    const char* kind;
    float distance;
    bool stays;
  };
  // Each gate is tried just below its threshold and exactly on it: 99 switches the runner off and
  // 100 lets it stay, so the threshold itself counts as reached.
  for (const Case& k : {Case{"Runner", 99, false}, Case{"Runner", 100, true}, Case{"Horde", 999.9f, false},
                        Case{"Horde", 1000, true}}) {
    Log::Capture log;
    C().totalDistanceTravelled = k.distance;
    SceneObject* o = fixture.pool->GetSpecificObject(k.kind);
    ASSERT_NE(o, nullptr);
    o->SetActive(true);
    EXPECT_EQ(o->ActiveSelf(), k.stays) << k.kind << " at " << k.distance;
    if (k.stays) {
      EXPECT_TRUE(log.Contains(std::string(k.kind) == "Runner" ? "Big running" : "zombie group spawned"));
    }
    // Switched off so that the next case of the same kind can get it from the pool again.
    o->SetActive(false);
  }
}

TEST_F(EngineTest, WalkerMovesTowardThePlayerAndFacesItAfterAFifthOfASecond) {
  auto& o = Make("Walker");
  auto& walk = o.Add<MoveInDirection>();
  walk.direction = -1;
  walk.moveSpeed = 5;
  // 11 ticks are 0.183 s and 13 are 0.217 s, one on each side of the 0.2 s at which the walker
  // turns.
  Tick(11);
  EXPECT_NEAR(o.EulerAngles().y, 0, 1e-3);
  Tick(2);
  EXPECT_NEAR(o.EulerAngles().y, 180, 1e-3);
  // 13 ticks at speed 5 give about 1.08 units toward −z; turning round to face the player does not
  // reverse the movement.
  EXPECT_NEAR(o.Position().z, -5.0f * 13 / 60, 1e-3);
}

TEST_F(EngineTest, OneLookIsShownAndKeptOnReuse) {
  auto& o = Make("Zombie");
  auto& looks = o.Add<RandomizeVisuals>();
  for (int i = 0; i < 3; ++i) looks.visuals.emplace_back(Make("Look", &o));
  Tick();
  // Returns how many looks are active and the index of the last one, so a test can check both that
  // one is shown and which.
  auto shown = [&] {
    int n = 0, which = -1;
    for (int i = 0; i < 3; ++i)
      if (looks.visuals[static_cast<std::size_t>(i)]->ActiveSelf()) ++n, which = i;
    return std::pair{n, which};
  };
  const auto first = shown();
  EXPECT_EQ(first.first, 1);
  o.SetActive(false);
  o.SetActive(true);
  Tick();
  EXPECT_EQ(shown(), first);
}

TEST_F(EngineTest, GroansFollowTheActorsLife) {
  static const AudioClip groan{"Groan", 0.2f};
  auto& o = Make("Zombie");
  auto& voice = o.Add<ZombieRandomAudio>();
  voice.source = o.Add<AudioPlayer>();
  voice.idleClips = {&groan};
  media.Clear();
  Tick();  // its first frame: a groan at once
  EXPECT_EQ(media.SoundCount("Groan"), 1);
  Tick(30);  // 0.5 s after it was enabled
  EXPECT_EQ(media.SoundCount("Groan"), 2);
  Tick(29);
  // The actor has lived 60 ticks, or 1 s. The 180 that follow reach 4 s, so a groan still
  // scheduled for 2.5 s would be heard.
  o.SetActive(false);  // cut off before the one at 2.5 s
  Tick(180);
  EXPECT_EQ(media.SoundCount("Groan"), 2);
  o.SetActive(true);
  Tick(31);
  // Only one more groan in 31 ticks: the one given at once belongs to the first frame and is not
  // repeated on reuse.
  EXPECT_EQ(media.SoundCount("Groan"), 3);  // 0.5 s after the second enabling
}

TEST_F(RunTest, MobCarKeepsFiveBarrelsOfItsOwn) {
  CarMob* mob = nullptr;
  Load([&](Scene& s, Fixture&) {
    mob = &s.CreateObject("Mob").Add<CarMob>();
    mob->barrelTemplate = &s.AddTemplate("Barrel", [](SceneObject&) {});
  });
  ASSERT_EQ(mob->pooledObjects.size(), 5u);
  for (const auto& b : mob->pooledObjects) EXPECT_FALSE(b->ActiveSelf());
  // Nothing above assigns the player, so the mob has to find it by itself.
  EXPECT_EQ(mob->player.Get(), fixture.player);
  // With all five in use the pool is exhausted, and asking for another must give null and a log
  // line, not a sixth barrel.
  for (const auto& b : mob->pooledObjects) b->SetActive(true);
  Log::Capture log;
  EXPECT_EQ(mob->GetInActiveBarrel(), nullptr);
  EXPECT_TRUE(log.Contains("No item to return. pool limit has reached"));
}

}  // namespace
