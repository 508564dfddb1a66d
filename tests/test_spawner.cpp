// The spawner: the weighted pick list, the gap, pickups in turn, bosses at distance marks.
#include "tests/run_fixture.h"

namespace {

using Spawn = Brixvale::Types::Spawn;

TEST_F(RunTest, PickListHoldsEachEntryAsOftenAsItsChance) {
  Load([](Scene&, Fixture& f) {
    // The third value is the chance and the fourth the extra gap. Chances 3, 0 and 7 give ten
    // entries in the order configured, so an even draw from the list yields C seven times in ten
    // and B not at all.
    f.controller->spawnObstacles = {Spawn{"A", nullptr, 3, 0}, Spawn{"B", nullptr, 0, 0}, Spawn{"C", nullptr, 7, 0}};
  });
  std::vector<std::string> names;
  for (const auto& s : C().spawnObstaclesList) names.push_back(s.spawnName);
  EXPECT_EQ(names, (std::vector<std::string>{"A", "A", "A", "C", "C", "C", "C", "C", "C", "C"}));
}

TEST_F(RunTest, ObstaclesComeEveryGapAheadOfTheVehicleInsideTheStreet) {
  Load([this](Scene& s, Fixture& f) {
    AddKind(s, "Zombie", 40);
    f.controller->spawnObstacles = {Spawn{"Zombie", nullptr, 1, 0}};
    // A pickup would be due only after 1000 spawns, which keeps pickups out of the counts in this
    // run.
    f.controller->spawnPickupRate = 1000;
  });
  const float start = C().totalDistanceTravelled;
  Tick(600);  // 100 units at speed 10
  const float driven = C().totalDistanceTravelled - start;
  // A spawn that finds the pool empty is counted as missed, yet it used up its gap like the
  // others. Both counters are needed to measure the spacing once the 40 copies run out.
  const long long spawns = engine.Counters().Get("spawns", "Zombie") + engine.Counters().Get("spawns_missed", "Zombie");
  // One spawn every 1 to 2 units (the distance marks add a few).
  EXPECT_GE(spawns, static_cast<long long>(driven / 2) - 1);
  // For 100 units driven the two bounds come to 49 and 108.
  EXPECT_LE(spawns, static_cast<long long>(driven / 1) + 8);
  for (const auto& copy : fixture.pool->typesOfObjectsToPool[0].listOfPooledObjects) {
    const Vec3 p = copy->Position();
    // A copy resting in the pool is not on the street, so its position says nothing about where
    // spawns land.
    if (!copy->ActiveSelf()) continue;
    EXPECT_LE(std::fabs(p.x), 2.0f);
    EXPECT_EQ(p.y, 0);
  }
}

TEST_F(RunTest, ExtraGapAfterAnEntryPausesTheStreet) {
  Load([this](Scene& s, Fixture& f) {
    AddKind(s, "Barrier", 10);
    f.controller->spawnObstacles = {Spawn{"Barrier", nullptr, 1, 8}};
    f.controller->spawnPickupRate = 1000;
    // Equal ends take the randomness out of the gap, so with the entry's extra 8 each spawn costs
    // exactly 9 units. 100 / 9 is about 11, and the bounds of 9 and 14 leave room for the start
    // and the distance marks.
    f.controller->spawnGap = {1, 1};
  });
  Tick(600);
  const long long spawns = engine.Counters().Get("spawns", "Barrier");
  // Every spawn leaves 1 + 8 units: about 100 / 9 of them.
  EXPECT_GE(spawns, 9);
  EXPECT_LE(spawns, 14);
}

TEST_F(RunTest, ExhaustedKindIsLoggedSkippedAndStillCounted) {
  Load([this](Scene& s, Fixture& f) {
    AddKind(s, "Zombie", 1);
    f.controller->spawnObstacles = {Spawn{"Zombie", nullptr, 1, 0}};
    f.controller->spawnPickupRate = 3;
    f.controller->spawnGap = {0, 0};
  });
  // Capturing starts after the load, so just the one frame below can add to the count.
  Log::Capture log;
  for (const auto& copy : fixture.pool->typesOfObjectsToPool[0].listOfPooledObjects) copy->SetActive(true);  // all out
  const int before = C().spawnPickupRateCount;
  // Makes a spawn due on the very next frame. With the pool's single copy already active, that
  // spawn has to fail.
  C().spawnGapCount = 0;
  engine.SetTimeScale(0);  // a gap at zero still spawns while paused
  Tick();
  EXPECT_EQ(log.Count("Zombie"), 1);
  // The failed spawn still brings the next pickup one step closer, so an exhausted kind cannot
  // hold pickups back.
  EXPECT_EQ(C().spawnPickupRateCount, before - 1);
}

TEST_F(RunTest, PickupsComeInTurnEveryRateSpawns) {
  std::vector<const ObjectTemplate*> kinds;
  Load([&, this](Scene& s, Fixture& f) {
    // Sixty copies keep the pool from running dry: a missed zombie would advance the pickup count
    // without showing in "spawns", and the ratio checked below would drift.
    AddKind(s, "Zombie", 60);
    f.controller->spawnObstacles = {Spawn{"Zombie", nullptr, 1, 0}};
    for (const char* name : {"Fuel", "Health"}) kinds.push_back(&s.AddTemplate(name, [](SceneObject&) {}));
    f.controller->spawnPickups = kinds;
    f.controller->spawnPickupRate = 2;
  });
  Tick(600);
  const long long zombies = engine.Counters().Get("spawns", "Zombie");
  const long long fuel = engine.Counters().Get("spawns", "Fuel"), health = engine.Counters().Get("spawns", "Health");
  // One pickup per two zombies, give or take the unfinished pair at the end: 61 zombies allow 29
  // to 32 pickups.
  EXPECT_NEAR(static_cast<double>(fuel + health), static_cast<double>(zombies) / 2, 1.5);
  EXPECT_LE(std::abs(fuel - health), 1);  // in turn, starting over
}

TEST_F(RunTest, BossesComeJustPastEachDistanceMark) {
  Load([this](Scene& s, Fixture& f) {
    AddKind(s, "Boss", 20);
    f.controller->spawnBossZombies = {Spawn{"Boss", nullptr, 1, 0}};
    // Without obstacles, the gap spawns cannot mix with the bosses being counted.
    f.controller->spawnObstacles = {};
    f.controller->runningBigZombies = 100;
    f.controller->bossZombieSpawningDistance = 1000;
    f.player->speed = 3;  // 0.05 units a frame: about two frames in each 0.1-unit window
  });
  auto driveTo = [&](float distance) {
    while (C().totalDistanceTravelled < distance) Tick();
  };
  // Distance is measured from this start position, so putting it 999.5 units behind the vehicle
  // begins the test just short of the first mark.
  C().SetStartDistance(fixture.vehicle->Position() - Vec3{0, 0, 999.5f});
  driveTo(1000.0f);
  EXPECT_EQ(engine.Counters().Get("spawns", "Boss"), 0);  // 1000 itself is not past the mark
  driveTo(1000.5f);
  const long long first = engine.Counters().Get("spawns", "Boss");
  EXPECT_GE(first, 1);
  // At most one boss comes per frame, and a 0.1-unit window crossed at 0.05 units a frame holds
  // about two frames.
  EXPECT_LE(first, 2);
  driveTo(1099.0f);
  // Nearly the whole stretch between two marks passes without a further boss; the next window
  // opens at 1100.
  EXPECT_EQ(engine.Counters().Get("spawns", "Boss"), first);
  driveTo(1100.5f);
  EXPECT_GT(engine.Counters().Get("spawns", "Boss"), first);
}

TEST_F(RunTest, DistanceMarkCutsTheGapAndForcesASpawn) {
  Load([this](Scene& s, Fixture& f) {
    AddKind(s, "Zombie", 5);
    f.controller->spawnObstacles = {Spawn{"Zombie", nullptr, 1, 0}};
    f.controller->spawnPickupRate = 1000;
  });
  // Just past the mark at 200. The gap of 9 set next would hold spawns off, and with time stopped
  // no driving can use it up, so only the mark can bring it down.
  C().SetStartDistance(fixture.vehicle->Position() - Vec3{0, 0, 200.05f});
  C().spawnGapCount = 9;
  engine.SetTimeScale(0);
  Tick();  // the late frame sees 200.05 and cuts the gap below zero
  EXPECT_LE(C().spawnGapCount, 0);
  // Taken after the frame that cuts the gap, so the following frame alone must account for exactly
  // one spawn.
  const long long before = engine.Counters().Get("spawns", "Zombie");
  Tick();
  EXPECT_EQ(engine.Counters().Get("spawns", "Zombie"), before + 1);
}

TEST_F(RunTest, DistanceGatesOpenAtTheirThresholds) {
  Load([](Scene&, Fixture& f) {
    f.controller->groupZombies = 1000;
    f.controller->civilianSpawnDistance = 20000;
  });
  // Set directly, with no frame run before the checks, so the gates read this very value. The
  // threshold is inclusive: 999.99 is closed and 1000 is open.
  C().totalDistanceTravelled = 999.99f;
  EXPECT_FALSE(C().CanSpawnGroupZombies());
  C().totalDistanceTravelled = 1000;
  EXPECT_TRUE(C().CanSpawnGroupZombies());
  EXPECT_FALSE(C().CanSpawnCivilians());
  EXPECT_TRUE(C().CanSpawnStandingBossZombies());
}

}  // namespace
