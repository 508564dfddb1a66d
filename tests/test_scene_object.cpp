// Transforms, hierarchy and weak references.
#include "tests/test_support.h"

namespace {

// Angles go in as degrees, become a rotation and are read back. For example -390 is one full turn
// below -30, which reads as 330.
TEST(EulerAngles, ReadBackInZeroTo360) {
  struct Case {
    Vec3 set, read;
  };
  const Case cases[] = {
      {{0, -30, 0}, {0, 330, 0}},  {{0, 30, 0}, {0, 30, 0}},    {{0, 360, 0}, {0, 0, 0}},
      {{0, -390, 0}, {0, 330, 0}}, {{-10, 0, 0}, {350, 0, 0}},  {{0, 0, -45}, {0, 0, 315}},
      {{20, 40, 60}, {20, 40, 60}}, {{0, 1, 0}, {0, 1, 0}},
  };
  for (const Case& c : cases) {
    const Vec3 e = Maths::ToEuler(Maths::Euler(c.set));
    for (int i = 0; i < 3; ++i) {
      // 360 and 0 are the same angle; compare on the circle
      EXPECT_NEAR(Maths::DeltaAngle(e[i], c.read[i]), 0, 1e-3) << "set " << c.set[i] << " axis " << i;
      // The circular comparison above would accept -30 in place of 330, so the range from 0 up to
      // but not including 360 is checked on its own.
      EXPECT_GE(e[i], 0);
      EXPECT_LT(e[i], 360);
    }
  }
}

// Fixes the sign of the rotations: a yaw of 90 takes forward to +X, and a pitch of 90 takes it to
// -Y.
TEST(EulerAngles, PositiveYawTurnsForwardToTheRightAndPitchDown) {
  const Vec3 yawed = Maths::Euler(0, 90, 0) * Maths::kForward;
  EXPECT_NEAR(glm::distance(yawed, Vec3(1, 0, 0)), 0, 1e-6);
  const Vec3 pitched = Maths::Euler(90, 0, 0) * Maths::kForward;
  EXPECT_NEAR(glm::distance(pitched, Vec3(0, -1, 0)), 0, 1e-6);
}

TEST_F(EngineTest, WorldAndLocalTransformsThroughParents) {
  auto& parent = Make("parent");
  parent.SetPosition({10, 0, 0});
  parent.SetEulerAngles({0, 90, 0});
  parent.SetLocalScale({2, 2, 2});
  auto& child = Make("child", &parent);
  child.SetLocalPosition({0, 0, 1});
  // The local point (0, 0, 1) is scaled by 2 to (0, 0, 2), turned by the 90 degree yaw to (2, 0,
  // 0), then moved by the parent's (10, 0, 0) to give (12, 0, 0).
  EXPECT_NEAR(glm::distance(child.Position(), Vec3(12, 0, 0)), 0, 1e-5);
  EXPECT_NEAR(Maths::DeltaAngle(child.EulerAngles().y, 90), 0, 1e-3);

  // The same steps run backwards: the offset from the parent is (0, 0, 4), undoing the yaw gives
  // (-4, 0, 0), and dividing by the scale of 2 gives (-2, 0, 0).
  child.SetPosition({10, 0, 4});
  EXPECT_NEAR(glm::distance(child.LocalPosition(), Vec3(-2, 0, 0)), 0, 1e-5);

  // Re-parenting to top level keeps the world placement.
  child.SetParent(nullptr);
  EXPECT_NEAR(glm::distance(child.Position(), Vec3(10, 0, 4)), 0, 1e-5);
  // The child had no scale of its own, so the 2 it took from its parent has to become its own for
  // its world size to stay the same.
  EXPECT_NEAR(glm::distance(child.LossyScale(), Vec3(2, 2, 2)), 0, 1e-5);
  EXPECT_EQ(parent.ChildCount(), 0);
}

TEST_F(EngineTest, FindByPathAndRoot) {
  auto& canvas = Make("GameOverCanvas");
  auto& base = Make("Base", &canvas);
  auto& score = Make("TextScore", &base);
  Make("TextHighScore", &base);
  EXPECT_EQ(canvas.Find("Base/TextScore"), &score);
  EXPECT_EQ(canvas.Find("Base"), &base);
  EXPECT_EQ(canvas.Find("Base/Missing"), nullptr);
  EXPECT_EQ(canvas.Find("TextScore"), nullptr);  // children only, not grandchildren
  EXPECT_EQ(canvas.Find(""), nullptr);
  EXPECT_EQ(&score.Root(), &canvas);
  EXPECT_EQ(&canvas.Root(), &canvas);
  EXPECT_EQ(base.Child(1)->Name(), "TextHighScore");
  // Base has two children, at 0 and 1, so index 2 is one past the end and gives null.
  EXPECT_EQ(base.Child(2), nullptr);
}

// A refused call must leave both links as they were, since a cycle would make any walk up to the
// root endless.
TEST_F(EngineTest, ParentingUnderOwnChildIsRefused) {
  Log::Capture log;
  auto& a = Make("a");
  auto& b = Make("b", &a);
  a.SetParent(&b);
  EXPECT_EQ(a.Parent(), nullptr);
  EXPECT_EQ(b.Parent(), &a);
  EXPECT_TRUE(log.Contains("cannot parent"));
}

TEST_F(EngineTest, ParentingUnderInactiveObjectDisablesTheSubtree) {
  std::vector<std::string> j;
  auto& pool = Make("pool");
  pool.SetActive(false);
  auto& zombie = Make("zombie");
  zombie.Add<Probe>(&j);
  zombie.SetParent(&pool);
  EXPECT_FALSE(zombie.ActiveInHierarchy());
  EXPECT_EQ(Count(j, "probe.disable"), 1);
  zombie.SetParent(nullptr);
  EXPECT_TRUE(zombie.ActiveInHierarchy());
  // The first enable came when the probe was added to an active object, and the second comes from
  // leaving the inactive pool.
  EXPECT_EQ(Count(j, "probe.enable"), 2);
}

TEST_F(EngineTest, RefsToComponentsReadNoneOnceTheObjectIsGone) {
  auto& o = Make("o");
  Ref<Collider> collider(o.Add<Collider>());
  Ref<SceneObject> object(o);
  Ref<Behaviour> none;
  EXPECT_FALSE(none);
  EXPECT_EQ(collider.Get(), o.Get<Collider>());
  // The references are read after a Tick, by which time the destroy has taken effect. A reference
  // to a component must empty along with the one to its object.
  engine.Destroy(o);
  Tick();
  EXPECT_EQ(collider.Get(), nullptr);
  EXPECT_EQ(object.Get(), nullptr);
}

TEST_F(EngineTest, TagsFindOnlyActiveObjects) {
  auto& a = Make("a");
  a.SetTag("Zombie");
  auto& b = Make("b");
  b.SetTag("Zombie");
  a.SetActive(false);
  // `a` was made first and has the same tag, so finding `b` shows that the inactive object was
  // passed over.
  EXPECT_EQ(engine.FindWithTag("Zombie"), &b);
  std::vector<SceneObject*> all;
  a.SetActive(true);
  engine.FindAllWithTag("Zombie", all);
  EXPECT_EQ(all, (std::vector<SceneObject*>{&a, &b}));
  EXPECT_EQ(engine.FindWithTag("Nobody"), nullptr);
}

}  // namespace
