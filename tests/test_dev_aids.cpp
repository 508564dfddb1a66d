// The level-design aids: the shapes DDR, DistanceBetween and Gismosas draw, the run controller's
// street edges and the turret's line to its first zombie, as a recording debug draw sees them;
// and the window drawing them only when switched on (--debug-shapes, F4), hidden behind the scene.
#include <SDL.h>
#include <stb/stb_image.h>
#include <sys/wait.h>
#include <unistd.h>

#include "app/app_options.h"
#include "combat/turret_auto_aim.h"
#include "core/camera.h"
#include "devaids/ddr.h"
#include "devaids/distance_between.h"
#include "devaids/gismosas.h"
#include "platform/headless/recording_debug_draw.h"
#include "platform/sdl/sdl_platform.h"
#include "scenes/scene_kit.h"
#include "scenes/run/run_tuning.h"
#include "scenes/scene_list.h"
#include "scenes/test_yard_scene.h"
#include "tests/run_fixture.h"

namespace {

using Shape = RecordingDebugDraw::Shape;
using Kind = Shape::Kind;

// Builds small scenes, draws their aids into a RecordingDebugDraw and checks kind, points, colour
// and order of the recorded shapes. DevAidsTest clears the recording before each pass, so a test
// sees the shapes of one draw alone; the turret tests add a vehicle with a detector to it, while
// the street edges use the run fixture. The window tests cannot read shapes, so each forks a child
// that renders LineSheet offscreen to a PNG and exits, and the parent counts nearly pure red and
// green pixels in it.
constexpr Vec4 kRed{1, 0, 0, 1}, kBlue{0, 0, 1, 1};

// Compares each component within an absolute 1e-4, because positions that went through a rotation
// or a parent carry rounding error.
void ExpectVec(Vec3 actual, Vec3 expected, const char* what) {
  EXPECT_NEAR(actual.x, expected.x, 1e-4f) << what;
  EXPECT_NEAR(actual.y, expected.y, 1e-4f) << what;
  EXPECT_NEAR(actual.z, expected.z, 1e-4f) << what;
}

class DevAidsTest : public EngineTest {
 protected:
  // The result refers to the fixture's own vector, so the next call empties and refills it. A test
  // that needs shapes from two passes has to copy them or finish with the first.
  const std::vector<Shape>& Draw() {
    draw.shapes.clear();
    engine.DrawDebug(draw);
    return draw.shapes;
  }
  RecordingDebugDraw draw;
};

// [SECTION] DistanceBetween

TEST_F(DevAidsTest, DistanceBetweenMeasuresThenMarksBothPoints) {
  struct Case {
    const char* name;
    Vec3 p1, p2;
    float distance;
  };
  // The first pair differs by (3, 0, 4), so the distance is 5. The second pair coincides: the
  // distance is 0, and all four shapes are still expected.
  const Case cases[] = {
      {"apart", {1, 0, 2}, {4, 0, 6}, 5},
      {"one place", {2, 1, -3}, {2, 1, -3}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SceneObject& a = Make("A");
    a.SetPosition(c.p1);
    SceneObject& b = Make("B");
    b.SetPosition(c.p2);
    auto& gauge = Make("Gauge").Add<DistanceBetween>();
    gauge.p1 = a;
    gauge.p2 = b;
    gauge.color = {0, 1, 1, 0.5f};
    gauge.radius = 0.25f;
    gauge.range = 2;
    gauge.distance = -1;  // whatever it held, a draw writes it
    Tick();
    const auto& shapes = Draw();
    EXPECT_FLOAT_EQ(gauge.distance, c.distance);
    // The order is fixed: both spheres come first, at indexes 0 and 1, then the two lines at 2 and
    // 3, p1 before p2 each time.
    ASSERT_EQ(shapes.size(), 4u);
    for (int i = 0; i < 2; ++i) {
      const Shape& s = shapes[static_cast<std::size_t>(i)];
      EXPECT_EQ(s.kind, Kind::Sphere);
      ExpectVec(s.a, i == 0 ? c.p1 : c.p2, "sphere centre");
      EXPECT_FLOAT_EQ(s.radius, 0.25f);
    }
    for (int i = 0; i < 2; ++i) {
      const Shape& s = shapes[static_cast<std::size_t>(2 + i)];
      // Each mark runs along world x, range units to either side of its point. With range 2, p1 at
      // (1, 0, 2) gives a line from (-1, 0, 2) to (3, 0, 2).
      const Vec3 at = i == 0 ? c.p1 : c.p2;
      EXPECT_EQ(s.kind, Kind::Line);
      ExpectVec(s.a, at - Vec3{2, 0, 0}, "line start");
      ExpectVec(s.b, at + Vec3{2, 0, 0}, "line end");
    }
    for (const Shape& s : shapes) EXPECT_EQ(s.color, gauge.color);
    // This case's gauge has to go before the next case makes its own, or both would draw and the
    // count would be eight instead of four.
    engine.Destroy(gauge.Owner());
    engine.Destroy(a);
    engine.Destroy(b);
    Tick();
  }
}

TEST_F(DevAidsTest, DistanceBetweenFollowsItsPointsAtEveryDraw) {
  SceneObject& a = Make("A");
  SceneObject& b = Make("B");
  auto& gauge = Make("Gauge").Add<DistanceBetween>();
  gauge.p1 = a;
  gauge.p2 = b;
  Tick();
  // No tick comes between a move and its draw, so the new distance can only come from the draw
  // itself. From the origin to (0, 3, 4) is 5; once a stands at (0, 3, 0), 4 remains.
  b.SetPosition({0, 3, 4});
  Draw();
  EXPECT_FLOAT_EQ(gauge.distance, 5);
  a.SetPosition({0, 3, 0});
  Draw();
  EXPECT_FLOAT_EQ(gauge.distance, 4);
}

TEST_F(DevAidsTest, DistanceBetweenWithAMissingPointSaysSoOnceAndDrawsNothing) {
  Log::Capture log;
  SceneObject& a = Make("A");
  SceneObject& b = Make("B");
  b.SetPosition({0, 0, 7});
  auto& gauge = Make("Gauge").Add<DistanceBetween>();
  gauge.p1 = a;
  gauge.p2 = b;
  Tick();
  // This draw still has both points and stores the distance 7, which the later draws must leave
  // alone.
  Draw();
  engine.Destroy(b);
  Tick();
  // Two draws without p2 but one log line expected below: the message must not repeat with every
  // frame drawn.
  EXPECT_TRUE(Draw().empty());
  EXPECT_TRUE(Draw().empty());
  EXPECT_FLOAT_EQ(gauge.distance, 7) << "the last measure stays";
  EXPECT_EQ(log.Count("DistanceBetween on 'Gauge' has no p2"), 1);
}

// [SECTION] DDR and Gismosas

TEST_F(DevAidsTest, DefaultDDRDrawsAZeroLengthRedRay) {
  SceneObject& o = Make("Marker");
  o.SetPosition({1, 2, 3});
  o.SetEulerAngles({0, 90, 0});
  o.Add<DDR>();
  Tick();
  const auto& shapes = Draw();
  ASSERT_EQ(shapes.size(), 1u);
  EXPECT_EQ(shapes[0].kind, Kind::Ray);
  ExpectVec(shapes[0].a, {1, 2, 3}, "ray start");
  // In a Ray shape b holds the direction, not an end point, so its magnitude is the length drawn.
  // The ray is recorded all the same, with length zero.
  EXPECT_FLOAT_EQ(Maths::Magnitude(shapes[0].b), 0) << "nothing visible";
  EXPECT_EQ(shapes[0].color, kRed);
}

// The same object turned and under a turned parent: the ray turns with it, the line does not.
TEST_F(DevAidsTest, DDRTurnsWithItsObjectGismosasKeepsWorldAxes) {
  SceneObject& parent = Make("Parent");
  parent.SetPosition({10, 0, 0});
  parent.SetEulerAngles({0, 90, 0});
  SceneObject& o = Make("Marker", &parent);
  o.SetLocalPosition({0, 1, 2});  // the parent's +z is world +x
  auto& ray = o.Add<DDR>();
  ray.direction = {0, 0, 3};
  ray.color = {0, 1, 0, 1};
  auto& line = o.Add<Gismosas>();
  line.direction = {0, 0, 1};
  line.range = 2;
  line.color = {1, 1, 0, 1};
  Tick();
  const auto& shapes = Draw();
  ASSERT_EQ(shapes.size(), 2u);
  // The parent's turn of 90 degrees about y takes local (0, 1, 2) to (2, 1, 0), and its position
  // adds 10 to x. The same turn takes the ray's (0, 0, 3) to (3, 0, 0), while the line keeps its z
  // axis.
  const Vec3 at{12, 1, 0};
  EXPECT_EQ(shapes[0].kind, Kind::Ray);
  ExpectVec(shapes[0].a, at, "ray start");
  ExpectVec(shapes[0].b, {3, 0, 0}, "ray direction, in world axes");
  EXPECT_EQ(shapes[0].color, ray.color);
  EXPECT_EQ(shapes[1].kind, Kind::Line);
  ExpectVec(shapes[1].a, at + Vec3{0, 0, 2}, "line start: position + direction × range");
  ExpectVec(shapes[1].b, at - Vec3{0, 0, 2}, "line end: position − direction × range");
  EXPECT_EQ(shapes[1].color, line.color);
}

// Each aid sets its own colour: none draws in the colour the one before it left behind.
TEST_F(DevAidsTest, EveryAidSetsItsColourBeforeItsShapes) {
  SceneObject& a = Make("A");
  auto& first = a.Add<Gismosas>();
  first.direction = {1, 0, 0};
  first.range = 1;
  first.color = {1, 1, 0, 1};
  auto& ray = Make("B").Add<DDR>();
  ray.direction = {0, 1, 0};
  auto& gauge = Make("C").Add<DistanceBetween>();
  gauge.p1 = a;
  gauge.p2 = a;  // default colour: zero
  auto& last = Make("D").Add<Gismosas>();  // default colour after a coloured one
  last.direction = {0, 0, 1};
  last.range = 1;
  Tick();
  const auto& shapes = Draw();
  // One line, one ray, four shapes from the gauge and one last line make seven, in the order the
  // objects were made.
  ASSERT_EQ(shapes.size(), 7u);
  EXPECT_EQ(shapes[0].color, first.color);
  EXPECT_EQ(shapes[1].color, kRed);
  // Indexes 2 to 5 belong to the gauge and 6 to the last line. A gauge that did not set its own
  // colour would come out in the red of the ray before it.
  for (int i = 2; i < 7; ++i) EXPECT_EQ(shapes[static_cast<std::size_t>(i)].color, Vec4{0}) << i;
}

TEST_F(DevAidsTest, OnlyEnabledBehavioursOfActiveObjectsDraw) {
  SceneObject& off = Make("Off");
  off.Add<DDR>();
  SceneObject& disabled = Make("Disabled");
  disabled.Add<DDR>().SetEnabled(false);
  SceneObject& live = Make("Live");
  live.SetPosition({0, 0, 5});
  live.Add<DDR>();
  off.SetActive(false);
  Tick();
  const auto& shapes = Draw();
  // Three objects carry a DDR, but one is inactive and one has its behaviour disabled. The other
  // two were never moved, so the position (0, 0, 5) tells whose ray was recorded.
  ASSERT_EQ(shapes.size(), 1u);
  ExpectVec(shapes[0].a, {0, 0, 5}, "the live one");
}

// [SECTION] the turret's line to its first zombie

class TurretLineTest : public DevAidsTest {
 protected:
  // Chains vehicle, DetectorRoot and Detector, so the detecting sphere of radius 6 is centred at
  // (1, 0.9, 22). The aim sits on the detector, but the line is expected to start at the
  // detector's parent.
  TurretLineTest() {
    SceneObject& vehicle = Make("Vehicle");
    vehicle.SetPosition({1, 0, 20});
    SceneObject& root = Make("DetectorRoot", &vehicle);
    root.SetLocalPosition({0, 0.5f, 0});
    SceneObject& detector = Make("Detector", &root);
    detector.SetLocalPosition({0, 0.4f, 2});
    detector.Add<Collider>().SetSphere(6).SetTrigger();
    aim = &detector.Add<TurretAutoAim>();
    Tick();
  }
  // Makes a target with a small trigger sphere. The tag decides whether the turret may list it, so
  // tests pass another tag to get a bystander or a boss.
  SceneObject& Walker(const char* name, Vec3 at, const char* tag = "Zombie") {
    SceneObject& z = Make(name);
    z.SetTag(tag);
    z.SetPosition(at);
    z.Add<Collider>().SetSphere(0.3f).SetTrigger();
    return z;
  }
  // World position of DetectorRoot: the vehicle's (1, 0, 20) plus the local (0, 0.5, 0).
  const Vec3 parent{1, 0.5f, 20};
  TurretAutoAim* aim = nullptr;
};

TEST_F(TurretLineTest, NoLineWhileNoZombieIsDetected) {
  EXPECT_TRUE(Draw().empty());
  // The bystander stands 0.9 from the detector's centre, well inside its sphere, so only the tag
  // keeps it off the list. FarAway has the right tag but is 38 units ahead.
  Walker("Bystander", {1, 0, 22}, "Civilian");
  Walker("FarAway", {1, 0, 60});
  Tick(2);
  EXPECT_TRUE(aim->detectedZombies.empty());
  EXPECT_TRUE(Draw().empty());
}

TEST_F(TurretLineTest, BlueLineToTheFirstListedZombie) {
  SceneObject& a = Walker("A", {1, 0, 25});
  // A has to be detected before B exists, so that it takes the first place in the list. B is about
  // 1.7 from the detector's centre against 3.1 for A, so a line to the nearest zombie would fail
  // here.
  Tick(2);
  SceneObject& b = Walker("B", {0, 0, 21}, "BossZombie");  // nearer, but listed second
  Tick(2);
  ASSERT_EQ(aim->detectedZombies.size(), 2u);
  // A copy, not a reference: it is assigned again after each later draw.
  auto shapes = Draw();
  ASSERT_EQ(shapes.size(), 1u);
  EXPECT_EQ(shapes[0].kind, Kind::Line);
  ExpectVec(shapes[0].a, parent, "from the turret's parent");
  ExpectVec(shapes[0].b, a.Position(), "to the first entry");
  EXPECT_EQ(shapes[0].color, kBlue);

  // At z 80 A is 58 units past the detector's centre, far outside the radius of 6, so it must drop
  // off the list and B move up.
  a.SetPosition({1, 0, 80});  // A leaves: B is first now
  Tick(2);
  shapes = Draw();
  ASSERT_EQ(shapes.size(), 1u);
  ExpectVec(shapes[0].b, b.Position(), "to the one still listed");

  b.SetPosition({1, 0, 90});
  Tick(2);
  EXPECT_TRUE(Draw().empty());
}

// [SECTION] the run controller's street edges

class StreetEdgeTest : public RunTest {};

TEST_F(StreetEdgeTest, TwoRedLinesAtBothStreetEdges) {
  Load([](Scene&, Fixture& f) { f.controller->streetEdge = 2.5f; });
  RecordingDebugDraw draw;
  engine.DrawDebug(draw);
  // Exactly two shapes also means that nothing else in the fixture's scene draws an aid.
  ASSERT_EQ(draw.shapes.size(), 2u);
  for (int i = 0; i < 2; ++i) {
    const Shape& s = draw.shapes[static_cast<std::size_t>(i)];
    // The line at +streetEdge comes first, then its mirror at -streetEdge. Both run from height 1
    // at z 0 down to the ground at z 10.
    const float x = i == 0 ? 2.5f : -2.5f;
    EXPECT_EQ(s.kind, Kind::Line);
    ExpectVec(s.a, {x, 1, 0}, "edge start");
    ExpectVec(s.b, {x, 0, 10}, "edge end");
    EXPECT_EQ(s.color, kRed);
  }
}

// [SECTION] the aids the scenes place

TEST_F(DevAidsTest, TheYardAndTheRunMeasureWhatTheirAidsSay) {
  // The count is cleared here because the test ends by requiring that neither scene logged an
  // error.
  Log::ResetErrorCount();
  RegisterScenes(engine);
  engine.LoadScene(kTestYardSceneName);
  Tick();
  EXPECT_FALSE(Draw().empty());
  EXPECT_FLOAT_EQ(engine.FindByName("ConeGap")->Get<DistanceBetween>()->distance, 12) << "two cones apart";

  engine.LoadScene(run_tuning::kSceneName);
  // Ninety frames give the vehicle time to travel more than the 5 units checked below, so the
  // spawn line is tested on the move and not at its starting place.
  Tick(90);
  EXPECT_FALSE(Draw().empty());
  // The spawn line rides ahead of the vehicle where road objects appear, and the gauge reads how far.
  const SceneObject& line = *engine.FindByName("SpawnLine");
  const BRXGameController& c = *BRXGameController::instance.Get();
  EXPECT_GT(c.totalDistanceTravelled, 5);
  EXPECT_NEAR(line.Position().z, c.GetPlayer()->Owner().Position().z + c.obstaclesSpawnOffset, 0.5f);
  // The gauge holds what the draw after those ninety frames measured; it is not updated by the
  // checks themselves.
  EXPECT_NEAR(line.Get<DistanceBetween>()->distance, c.obstaclesSpawnOffset, 1e-3f);
  EXPECT_EQ(Log::ErrorCount(), 0u);
}

// [SECTION] the window

// Presses F4 once, through SDL's own event queue, as a developer's keyboard would.
class DeveloperAtF4 : public Behaviour {
 public:
  void OnFrame() override {
    // Acts on the second frame alone; the counter moves on every frame, so the key is pressed
    // exactly once.
    if (++frame != 2) return;
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    // Only the scancode is filled in and the key symbol stays zero, so the window has to recognise
    // F4 by its scancode.
    e.key.keysym.scancode = SDL_SCANCODE_F4;
    SDL_PushEvent(&e);
  }
  int frame = 0;
};

// A wall ahead of the camera; a red line in front of it and a green one behind it, both across
// the whole view. Screen rows and columns of the wall's middle and of open sky beside it.
struct LineSheet {
  // Pairs are half-open pixel ranges, first included and last not: the wall box covers columns 560
  // to 719 and rows 320 to 379.
  static constexpr int kRows[2] = {320, 380};
  static constexpr int kWall[2] = {560, 720}, kOpen[2] = {100, 400};

  // Runs in a child process: the window and GL stay out of the test process.
  static void Draw(const std::string& png, bool startOn, bool pressF4) {
    // Both drivers must be chosen before SDL starts, as it reads these variables then. With them
    // the test needs neither a display nor a sound device.
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    Log::SetEcho(false);
    Engine engine;
    SceneObject& eye = engine.CreateObject("Eye");
    eye.SetTag("MainCamera");
    eye.SetPosition({0, 1, 0});
    eye.Add<Camera>();
    SceneObject& yard = engine.CreateObject("Yard");
    // The wall stands at z 10, between the red line at z 5 and the green one at z 15. Its grey has
    // equal channels, so it cannot count as pure red or green.
    kit::Box(yard, "Wall", {0, 1, 10}, {4, 4, 0.2f}, kit::Rgb(0.5f, 0.5f, 0.5f));
    auto line = [&](Vec3 at, Vec4 color) {
      auto& g = engine.CreateObject("Line").Add<Gismosas>();
      g.Owner().SetPosition(at);
      g.direction = {1, 0, 0};
      g.range = 40;
      g.color = color;
    };
    // The red line lies at eye height and so crosses the middle of the view. The green one is half
    // a unit higher but 15 away, which puts it only slightly above.
    line({0, 1, 5}, {1, 0, 0, 1});
    line({0, 1.5f, 15}, {0, 1, 0, 1});
    if (pressF4) engine.CreateObject("Developer").Add<DeveloperAtF4>();
    WindowedRun run;
    // Twelve frames at sixty a second, well past the second frame on which DeveloperAtF4 presses
    // its key.
    run.seconds = 12 / 60.0;
    run.screenshot = png;
    run.debugShapes = startOn;
    // The result of the run becomes the exit status the parent checks. _exit also skips the exit
    // handlers and static destructors that the child inherited from the test process.
    _exit(SdlPlatform().Run(engine, run));
  }
};

// Pixels of a box that are nearly pure red (channel 0) or green (channel 1).
int PureCount(const std::vector<unsigned char>& rgb, int w, int x0, int x1, int y0, int y1, int channel) {
  int n = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) {
      const unsigned char* p = &rgb[static_cast<std::size_t>((y * w + x) * 3)];
      // The stronger of the other two channels must stay under 60, which keeps out white and grey:
      // (230, 30, 20) counts as red, (128, 128, 128) does not.
      int others = 0;
      for (int k = 0; k < 3; ++k)
        if (k != channel) others = std::max(others, static_cast<int>(p[k]));
      n += p[channel] > 200 && others < 60;
    }
  return n;
}

TEST(DevAidsWindowTest, TheCommandLineSwitchesThemOn) {
  std::string error;
  const char* plain[] = {"brixvale"};
  const char* asked[] = {"brixvale", "--scene", "TestYard", "--debug-shapes"};
  EXPECT_FALSE(AppOptions::Parse(1, plain, error)->debugShapes);
  EXPECT_TRUE(AppOptions::Parse(4, asked, error)->debugShapes);
  EXPECT_NE(std::string(AppOptions::Usage()).find("--debug-shapes"), std::string::npos);
}

TEST(DevAidsWindowTest, ShapesShowOnlyWhenSwitchedOnAndHideBehindTheScene) {
  struct Case {
    const char* name;
    bool startOn, pressF4, shown;
  };
  // The last case starts switched on and presses F4 once, so the key has to toggle the shapes and
  // not merely switch them on.
  const Case cases[] = {
      {"off by default", false, false, false},
      {"F4 switches them on", false, true, true},
      {"--debug-shapes", true, false, true},
      {"F4 switches them off again", true, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new directory for each case, so a picture left by an earlier case can never be read by
    // mistake.
    TempDir dir;
    const std::string png = (dir.Path() / "lines.png").string();
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) LineSheet::Draw(png, c.startOn, c.pressF4);
    int status = 0;
    waitpid(child, &status, 0);
    // A child killed by a signal fails WIFEXITED, so a crash in the window is reported here and
    // not as a missing picture.
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the offscreen window could not draw";
    int w = 0, h = 0, n = 0;
    // The last argument asks for three channels whatever the PNG holds, which is the packing
    // PureCount indexes by.
    unsigned char* data = stbi_load(png.c_str(), &w, &h, &n, 3);
    ASSERT_NE(data, nullptr);
    const std::vector<unsigned char> rgb(data, data + w * h * 3);
    stbi_image_free(data);
    const int* r = LineSheet::kRows;
    const int *wall = LineSheet::kWall, *open = LineSheet::kOpen;
    const int redOnWall = PureCount(rgb, w, wall[0], wall[1], r[0], r[1], 0);
    const int greenOnWall = PureCount(rgb, w, wall[0], wall[1], r[0], r[1], 1);
    const int redOpen = PureCount(rgb, w, open[0], open[1], r[0], r[1], 0);
    const int greenOpen = PureCount(rgb, w, open[0], open[1], r[0], r[1], 1);
    if (c.shown) {
      EXPECT_GT(redOnWall, 100) << "the line in front of the wall shows on it";
      EXPECT_GT(redOpen, 200);
      EXPECT_GT(greenOpen, 200) << "the line behind the wall shows beside it";
      EXPECT_EQ(greenOnWall, 0) << "but not through it";
    } else {
      // A sum of zero also shows that the scene itself has no pure red or green pixels, so the
      // counts above come from the lines alone.
      EXPECT_EQ(redOnWall + redOpen + greenOnWall + greenOpen, 0);
    }
  }
}

}  // namespace
