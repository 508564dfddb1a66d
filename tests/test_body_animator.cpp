// BodyAnimator on a body from the zombie body builder: the walk swings the limbs, a zombie turns
// and reaches toward a vehicle that comes near, a person walks upright with swinging arms.
#include <cmath>

#include "actors/body_animator.h"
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
  static Vec3 Pointing(const SceneObject& limb) { return limb.LocalRotation() * Vec3{0, -1, 0}; }
};

TEST_F(BodyAnimatorTest, TheWalkSwingsTheLegsAgainstEachOther) {
  Load();
  BodyAnimator& a = Actor({0, 0, 200}, zombie_body::Build::Walker);  // far from the vehicle
  float widest = 0;
  for (int i = 0; i < 60; ++i) {
    Tick();
    const float l = Pointing(*a.legL).z, r = Pointing(*a.legR).z;
    EXPECT_NEAR(l, -r, 1e-4f);  // one forward as the other goes back
    widest = std::max(widest, std::fabs(l));
  }
  EXPECT_GT(widest, std::sin(glm::radians(a.stride)) * 0.9f);  // a whole cycle in a second
  EXPECT_GT(Pointing(*a.armL).z, 0.8f) << "a zombie's arms are held out in front";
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
  EXPECT_FLOAT_EQ(person.Turn(), 0) << "a living walker minds its way";
  EXPECT_LT(std::fabs(Pointing(*person.armL).z), 0.5f) << "a person's arms hang and swing";
  // Once it has passed, it turns back to where it walks.
  near.Owner().Parent()->SetPosition({3, 0, -6});
  Tick(90);
  EXPECT_FLOAT_EQ(near.Turn(), 0);
}

}  // namespace
