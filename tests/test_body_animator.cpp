// BodyAnimator on a body from the zombie body builder: the walk swings the limbs, a zombie turns
// and reaches toward a vehicle that comes near, a person walks upright with swinging arms. The
// limbs' turns are what the body is drawn with; the scene objects themselves never move.
#include <cmath>

#include "actors/body_animator.h"
#include "core/mesh_renderer.h"
#include "run/thrown_body.h"
#include "scenes/run/zombie_body.h"
#include "tests/run_fixture.h"

namespace {

class BodyAnimatorTest : public RunTest {
 protected:
  // An actor facing the vehicle (yaw 180) at the given place, with a body of the given build.
  BodyAnimator& Actor(Vec3 at, zombie_body::Build build) {
    SceneObject& root = Make("Actor");
    root.SetPositionAndRotation(at, Maths::Euler(0, 180, 0));
    SceneObject& body = zombie_body::BuildBody(root, zombie_body::kZombieLook[0], build, 1);
    return zombie_body::Animate(body, build, 1);
  }
};

// A part's drawn turn (none: identity).
Quat Drawn(const BodyAnimator& a, const SceneObject& part) {
  DrawnPose::Turns turns;
  a.DrawnTurns(turns);
  const Quat* q = turns.Of(part);
  return q ? *q : Maths::kIdentity;
}
Vec3 Pointing(const BodyAnimator& a, const SceneObject& limb) { return Drawn(a, limb) * Vec3{0, -1, 0}; }

TEST_F(BodyAnimatorTest, TheWalkSwingsTheLegsAgainstEachOther) {
  Load();
  BodyAnimator& a = Actor({0, 0, 200}, zombie_body::Build::Walker);  // far from the vehicle
  float widest = 0;
  for (int i = 0; i < 60; ++i) {
    Tick();
    const float l = Pointing(a, *a.legL).z, r = Pointing(a, *a.legR).z;
    EXPECT_NEAR(l, -r, 1e-4f);  // one forward as the other goes back
    widest = std::max(widest, std::fabs(l));
  }
  EXPECT_GT(widest, std::sin(glm::radians(a.stride)) * 0.9f);  // a whole cycle in a second
  EXPECT_GT(Pointing(a, *a.armL).z, 0.8f) << "a zombie's arms are held out in front";
  EXPECT_FLOAT_EQ(a.Turn(), 0);
}

TEST_F(BodyAnimatorTest, AZombieTurnsAndReachesTowardTheVehicleAhead) {
  Load();
  P().speed = 0;
  // The vehicle is at the origin; the actor faces it from ahead, off to one side.
  BodyAnimator& near = Actor({3, 0, 6}, zombie_body::Build::Walker);
  BodyAnimator& person = Actor({-3, 0, 6}, zombie_body::Build::Person);
  Tick(90);
  // Facing −z, the vehicle at (−3, −6) from it lies to its right: a positive turn, toward it.
  const float toward = glm::degrees(std::atan2(3.0f, 6.0f));
  EXPECT_NEAR(near.Turn(), toward, 2);
  EXPECT_NEAR(glm::degrees(glm::angle(Drawn(near, near.Owner()))), toward, 2) << "the body is drawn turned";
  EXPECT_FLOAT_EQ(person.Turn(), 0) << "a living walker minds its way";
  EXPECT_LT(std::fabs(Pointing(person, *person.armL).z), 0.5f) << "a person's arms hang and swing";
  // Once it has passed, it turns back to where it walks.
  near.Owner().Parent()->SetPosition({3, 0, -6});
  Tick(90);
  EXPECT_FLOAT_EQ(near.Turn(), 0);
}

}  // namespace

namespace {

// The walk as first written, Euler angles for every part, from the animator's phase (eagerness 0:
// no vehicle within reach).
struct Pose {
  Quat legL, legR, armL, armR, torso, head;
};
Pose Written(const BodyAnimator& a) {
  const float s = std::sin(a.Phase() * 6.2831853f), c = std::cos(a.Phase() * 6.2831853f);
  Pose p;
  p.legL = Maths::AngleAxis(a.stride * s, Maths::kRight);
  p.legR = Maths::AngleAxis(-a.stride * s, Maths::kRight);
  if (a.gait == BodyAnimator::Gait::Shamble) {
    p.armL = Maths::Euler(-a.reach + a.armSwing * c, 0, -4);
    p.armR = Maths::Euler(-a.reach - a.armSwing * c, 0, 4);
    p.torso = Maths::Euler(a.lean + 3 * std::fabs(s), 0, a.sway * s);
    p.head = Maths::Euler(0, 8 * c, -a.sway * 1.5f * s);
  } else {
    p.armL = Maths::Euler(-a.armSwing * s, 0, -3);
    p.armR = Maths::Euler(a.armSwing * s, 0, 3);
    p.torso = Maths::Euler(a.lean, 0, a.sway * s);
    p.head = Maths::kIdentity;
  }
  return p;
}

void ExpectSame(const Quat& got, const Quat& want, const char* part) {
  for (int i = 0; i < 4; ++i) EXPECT_NEAR(got[i], glm::normalize(want)[i], 1e-6f) << part;
}

}  // namespace

// Near the vehicle every frame poses every part as the Euler angles did, to float rounding.
TEST_F(BodyAnimatorTest, ANearBodyIsPosedEveryFrameAsTheWalkWasWritten) {
  Load();
  P().speed = 0;
  for (const auto build : {zombie_body::Build::Walker, zombie_body::Build::Brute, zombie_body::Build::Person}) {
    BodyAnimator& a = Actor({0, 0, 18}, build);  // beyond reach, well within sight
    for (int i = 0; i < 40; ++i) {
      Tick();
      ASSERT_TRUE(a.Near());
      const Pose want = Written(a);
      ExpectSame(Drawn(a, *a.legL), want.legL, "legL");
      ExpectSame(Drawn(a, *a.legR), want.legR, "legR");
      ExpectSame(Drawn(a, *a.armL), want.armL, "armL");
      ExpectSame(Drawn(a, *a.armR), want.armR, "armR");
      ExpectSame(Drawn(a, *a.torso), want.torso, "torso");
      ExpectSame(Drawn(a, *a.head), want.head, "head");
    }
    a.Owner().Parent()->SetActive(false);
  }
}

// Far ahead or behind the camera a body is posed every kFarEvery frames, and its walk keeps its
// pace; near or far, no object of it moves (the root is the collider's, what the game reads).
TEST_F(BodyAnimatorTest, ADistantOrUnseenBodyIsPosedAtALowerRate) {
  struct Case {
    Vec3 at;
    int every;
  };
  const Case cases[] = {{{0, 0, 18}, 1}, {{2, 0, 60}, BodyAnimator::kFarEvery}, {{0, 0, -20}, BodyAnimator::kFarEvery}};
  Load();
  P().speed = 0;
  for (const Case& c : cases) {
    BodyAnimator& a = Actor(c.at, zombie_body::Build::Walker);
    const SceneObject& root = *a.Owner().Parent();
    Tick();  // the first frame poses it wherever it is
    const std::uint64_t rootVersion = root.PoseVersion();
    const Vec3 rootPlace = root.Position();
    const SceneObject* parts[] = {&a.Owner(), a.legL.Get(), a.armR.Get(), a.torso.Get(), a.head.Get()};
    std::vector<std::uint64_t> partVersions;
    for (const SceneObject* part : parts) partVersions.push_back(part->PoseVersion());
    Quat last = Drawn(a, *a.legL);
    float phase = a.Phase();
    int posed = 0, since = 0;
    for (int i = 0; i < 8 * BodyAnimator::kFarEvery; ++i) {
      Tick();
      ++since;
      if (Drawn(a, *a.legL) == last) continue;
      ++posed;
      EXPECT_NEAR(a.Phase(), Maths::Repeat(phase + static_cast<float>(since) / 60 * a.cyclesPerSecond, 1), 1e-4f);
      last = Drawn(a, *a.legL);
      phase = a.Phase();
      since = 0;
    }
    EXPECT_EQ(posed, 8 * BodyAnimator::kFarEvery / c.every) << c.at.z;
    EXPECT_EQ(root.PoseVersion(), rootVersion) << c.at.z;
    EXPECT_EQ(root.Position(), rootPlace) << c.at.z;
    for (std::size_t i = 0; i < partVersions.size(); ++i) EXPECT_EQ(parts[i]->PoseVersion(), partVersions[i]) << c.at.z << " part " << i;
    a.Owner().Parent()->SetActive(false);
  }
}

// A distant crowd is not posed all on one frame: each body once in kFarEvery frames.
TEST_F(BodyAnimatorTest, ADistantCrowdIsPosedOnStaggeredFrames) {
  Load();
  P().speed = 0;
  std::vector<BodyAnimator*> crowd;
  for (int i = 0; i < 12; ++i) {
    // Every body's id a multiple of kFarEvery apart, as copies of one build in a pool can be.
    while (Make("Spacer").Id() % BodyAnimator::kFarEvery != BodyAnimator::kFarEvery - 1) {
    }
    crowd.push_back(&Actor({static_cast<float>(i % 3), 0, 60.0f + static_cast<float>(i)}, zombie_body::Build::Walker));
  }
  Tick(2);
  std::vector<int> posed(crowd.size(), 0);
  for (int f = 0; f < BodyAnimator::kFarEvery; ++f) {
    std::vector<Quat> before;
    for (const BodyAnimator* a : crowd) before.push_back(Drawn(*a, *a->legL));
    Tick();
    int now = 0;
    for (std::size_t i = 0; i < crowd.size(); ++i)
      if (Drawn(*crowd[i], *crowd[i]->legL) != before[i]) ++posed[i], ++now;
    EXPECT_LT(now, static_cast<int>(crowd.size())) << "frame " << f;
  }
  for (std::size_t i = 0; i < crowd.size(); ++i) EXPECT_EQ(posed[i], 1) << i;
}

// A hit's look-alike takes the body as it is drawn at that moment, mid-stride.
TEST_F(BodyAnimatorTest, ALookAlikeIsCopiedAsTheBodyIsDrawn) {
  Load();
  P().speed = 0;
  BodyAnimator& a = Actor({0, 0, 40}, zombie_body::Build::Walker);
  Tick(7);
  ASSERT_NE(Drawn(a, *a.legL), Maths::kIdentity);
  SceneObject& effect = Make("LookAlike");
  for (int i = 0; i < 12; ++i) Make("Slot", &effect).Add<MeshRenderer>();
  effect.SetActive(false);
  effect.Add<Brixvale::ThrownBody>().Throw(*a.Owner().Parent(), Vec3{0}, Vec3{0});
  // The first shape is the left thigh, hanging from its hip turned by the stride.
  const SceneObject& thigh = *a.legL->Child(0);
  const Vec3 want = a.legL->LocalPosition() + Drawn(a, *a.legL) * thigh.LocalPosition();
  const Vec3 got = effect.Child(0)->LocalPosition();
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(got[i], want[i], 1e-5f);
  ExpectSame(effect.Child(0)->LocalRotation(), Drawn(a, *a.legL), "thigh");
}
