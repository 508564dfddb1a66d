// The run controller's frame loop: roll, steer, distance, level-ups, the endless street.
#include "tests/run_fixture.h"

namespace {

TEST_F(RunTest, VehicleRollsDuringTheStartDelayBeforeSteeringWorks) {
  Load([](Scene&, Fixture& f) { f.controller->startDelay = 1; });
  C().TurnDirection(-30);  // too early: ignored
  EXPECT_EQ(C().currentTurnRange, 0);
  TicksUntil([&] { return C().canSteer; });
  EXPECT_NEAR(fixture.vehicle->Position().z, 10, 0.5f);  // speed 10 for about a second
  EXPECT_EQ(engine.Counters().GroupTotal("spawns"), 0);
}

TEST_F(RunTest, SteeringLeftReadsBackAs330AndStaysThere) {
  Load();
  C().TurnDirection(-30);
  Tick(20);
  EXPECT_NEAR(fixture.vehicle->EulerAngles().y, 330, 1e-3);
  EXPECT_LT(fixture.vehicle->Position().x, -1);  // the forward motion carries it sideways
  C().SetSteeringBoolFalse();
  Tick(2);
  const float yaw = fixture.vehicle->EulerAngles().y;
  EXPECT_TRUE(yaw < 0.01f || yaw > 359.99f) << yaw;  // back by the short way, not round through 180
}

TEST_F(RunTest, YawEasesByFrameTimeTimesTurnSpeed) {
  Load([](Scene&, Fixture& f) { f.player->turnSpeed = 3; });
  C().TurnDirection(30);
  Tick();
  // t = 1/60 × 3 = 0.05 of the remaining 30 degrees per frame
  EXPECT_NEAR(fixture.vehicle->EulerAngles().y, 30 * 0.05f, 0.05f);
}

TEST_F(RunTest, DistanceLabelTruncatesAndCountsSidewaysMotion) {
  Load();
  fixture.vehicle->SetPosition(C().StartDistance() + Vec3{1.5f, 0, 12.7f});
  Tick();
  const float d = C().totalDistanceTravelled;
  EXPECT_GT(d, 12.7f + 10.0f / 60);  // a straight line in 3D: sideways counts too
  EXPECT_EQ(C().distanceText->text, "12");
}

TEST_F(RunTest, LevelUpFiresOnEveryFrameInsideTheWindow) {
  Load([](Scene&, Fixture& f) { f.controller->levelUpEvertDistance = 20; });
  const float before = P().speed;
  Tick(130);  // about 21 units at speed 10: one crossing of 20, a 0.5-unit window of ~3 frames
  const long long ups = engine.Counters().Get("level_ups");
  EXPECT_GE(ups, 2);
  EXPECT_LE(ups, 4);
  EXPECT_NEAR(P().speed, before + 0.1f * static_cast<float>(ups), 1e-4);
}

TEST_F(RunTest, MilestonesCountOnlyFramesThatDroveIntoThem) {
  Load([this](Scene& s, Fixture& f) {
    AddKind(s, "Boss", 20);
    f.controller->spawnBossZombies = {Brixvale::Types::Spawn{"Boss", nullptr, 1, 0}};
    f.controller->levelUpEvertDistance = 250;
    f.controller->runningBigZombies = 100;
    f.controller->bossZombieSpawningDistance = 500;
    f.controller->spawnGap = {1000, 1000};  // the gap never runs out: only the cuts move it
  });
  const float speed = P().speed;
  // 1000.05 lies in the level-up, boss and gap-cut windows at once; then the run stands paused.
  C().SetStartDistance(fixture.vehicle->Position() - Vec3{0, 0, 1000.05f});
  C().Pause(true);
  const float gap = C().spawnGapCount;
  Tick(180);
  EXPECT_EQ(engine.Counters().Get("level_ups"), 1);
  EXPECT_NEAR(P().speed, speed + 0.1f, 1e-4);
  EXPECT_EQ(engine.Counters().Get("spawns", "Boss"), 1);
  EXPECT_EQ(C().spawnGapCount, gap - 10);
}

TEST_F(RunTest, LevelUpDistanceOfZeroNeverLevelsUp) {
  Load([](Scene&, Fixture& f) { f.controller->levelUpEvertDistance = 0; });
  Tick(200);
  EXPECT_EQ(engine.Counters().Get("level_ups"), 0);
  EXPECT_EQ(P().speed, 10);
}

TEST_F(RunTest, GroundCatchesUpOneLengthPerLateFrame) {
  SceneObject* ground = nullptr;
  Load([&](Scene& s, Fixture& f) {
    ground = &s.CreateObject("Street");
    f.controller->groundObject = *ground;
    f.controller->groundRepeatDistance = 20;
  });
  fixture.vehicle->SetPosition({0, 0, 61});  // three lengths ahead
  std::vector<float> z;
  for (int i = 0; i < 4; ++i) {
    engine.SetTimeScale(0);  // hold the vehicle still
    Tick();
    z.push_back(ground->Position().z);
  }
  EXPECT_EQ(z, (std::vector<float>{20, 40, 60, 60}));
}

TEST_F(RunTest, CameraRigFollowsTheVehiclesZOnly) {
  SceneObject* rig = nullptr;
  Load([&](Scene& s, Fixture&) {
    rig = &s.CreateObject("Rig");
    rig->SetPosition({1, 5, -3});
    auto& cam = s.CreateObject("Cam", rig);
    cam.SetTag("MainCamera");
    cam.Add<Camera>();
  });
  Tick(30);
  EXPECT_EQ(C().cameraHolder.Get(), rig);
  EXPECT_FLOAT_EQ(rig->Position().z, fixture.vehicle->Position().z);
  EXPECT_FLOAT_EQ(rig->Position().x, 1);
  EXPECT_FLOAT_EQ(rig->Position().y, 5);
}

TEST_F(RunTest, SecondControllerRemovesItselfAndTheFirstStays) {
  Load([](Scene& s, Fixture&) { s.CreateObject("Spare").Add<BRXGameController>(); });
  EXPECT_EQ(BRXGameController::instance.Get(), fixture.controller);
  EXPECT_EQ(engine.FindByName("Spare")->Get<BRXGameController>(), nullptr);
}

TEST_F(RunTest, PauseButtonTogglesWhileRunning) {
  Load();
  script.TapButton("Pause", engine.FrameCount() + 1);
  Tick();
  EXPECT_TRUE(C().isPaused);
  EXPECT_EQ(engine.TimeScale(), 0);
  const float z = fixture.vehicle->Position().z;
  Tick(10);
  EXPECT_EQ(fixture.vehicle->Position().z, z);
  script.TapButton("Pause", engine.FrameCount() + 1);
  Tick();
  EXPECT_FALSE(C().isPaused);
  EXPECT_EQ(engine.TimeScale(), 1);
}

}  // namespace
