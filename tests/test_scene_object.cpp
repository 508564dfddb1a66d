// Transforms, hierarchy and weak references.
#include "tests/test_support.h"

namespace {

// Each case goes through a quaternion and back, so an angle set outside the circle reads back
// wrapped: -390 gains 360 twice and reads 330. Beside the single-axis turns, the 20, 40, 60 case
// sets all three axes at once, which needs ToEuler to undo the turns in the order Euler applies
// them.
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
      // DeltaAngle alone would accept 360 or a hair below 0 as a match for 0, so these two bounds
      // pin the half-open range from 0 up to but not including 360.
      EXPECT_GE(e[i], 0);
      EXPECT_LT(e[i], 360);
    }
  }
}

// This fixes the signs of the axes: yaw 90 takes forward to +X, and pitch 90 takes it to -Y. A
// flipped sign would still pass a round trip through Euler and ToEuler.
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
  // The local offset is scaled first, then turned, then added: (0, 0, 1) doubles to (0, 0, 2), yaw
  // 90 turns it to (2, 0, 0), and the parent's place makes it (12, 0, 0).
  child.SetLocalPosition({0, 0, 1});
  EXPECT_NEAR(glm::distance(child.Position(), Vec3(12, 0, 0)), 0, 1e-5);
  EXPECT_NEAR(Maths::DeltaAngle(child.EulerAngles().y, 90), 0, 1e-3);

  // The same steps backwards: the world offset from the parent is (0, 0, 4), turning it back by 90
  // gives (-4, 0, 0), and halving it gives (-2, 0, 0).
  child.SetPosition({10, 0, 4});
  EXPECT_NEAR(glm::distance(child.LocalPosition(), Vec3(-2, 0, 0)), 0, 1e-5);

  // Re-parenting to top level keeps the world placement.
  child.SetParent(nullptr);
  EXPECT_NEAR(glm::distance(child.Position(), Vec3(10, 0, 4)), 0, 1e-5);
  // The child never had a scale of its own, so it has to take over the parent's 2 to look the same
  // without it.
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
  // An index past the last child gives null rather than a failure; Base has children 0 and 1 only.
  EXPECT_EQ(base.Child(2), nullptr);
}

TEST_F(EngineTest, ParentingUnderOwnChildIsRefused) {
  Log::Capture log;
  auto& a = Make("a");
  auto& b = Make("b", &a);
  // Accepting this would make a loop of parents with no top, and a walk upwards such as
  // WalkFromTop would never reach its null end. The refusal must leave both links as they were.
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
  // The zombie's own active flag is never touched here; the inactive parent alone disables it.
  EXPECT_EQ(Count(j, "probe.disable"), 1);
  zombie.SetParent(nullptr);
  EXPECT_TRUE(zombie.ActiveInHierarchy());
  // The first enable came when the probe was added to an active object, the second comes from
  // leaving the pool.
  EXPECT_EQ(Count(j, "probe.enable"), 2);
}

TEST_F(EngineTest, RefsToComponentsReadNoneOnceTheObjectIsGone) {
  auto& o = Make("o");
  Ref<Collider> collider(o.Add<Collider>());
  Ref<SceneObject> object(o);
  Ref<Behaviour> none;
  EXPECT_FALSE(none);
  EXPECT_EQ(collider.Get(), o.Get<Collider>());
  // The refs are read only after the Tick that follows Destroy; what they give between the two is
  // not pinned here.
  engine.Destroy(o);
  Tick();
  EXPECT_EQ(collider.Get(), nullptr);
  EXPECT_EQ(object.Get(), nullptr);
}

// The pose composed from the top on every reading, as the cache must give it, float for float.
WorldPose WalkFromTop(const SceneObject* o) {
  // Above a top-level object stands the identity pose, which ends the recursion and leaves that
  // object's local pose as its world pose.
  if (!o) return {Vec3{0}, Maths::kIdentity, Vec3{1}};
  const WorldPose p = WalkFromTop(o->Parent());
  // ExpectSamePose compares exactly, so the cache has to do this arithmetic in the same order; an
  // equal formula grouped otherwise could differ in the last bit. Scales multiply axis by axis,
  // without regard to rotation.
  return {p.position + p.rotation * (p.scale * o->LocalPosition()), p.rotation * o->LocalRotation(),
          p.scale * o->LocalScale()};
}

// Exact equality is meant: even a quaternion of opposite sign, which is the same rotation, fails
// here.
void ExpectSamePose(const WorldPose& a, const WorldPose& b) {
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(a.position[i], b.position[i]);
    EXPECT_EQ(a.scale[i], b.scale[i]);
  }
  for (int i = 0; i < 4; ++i) EXPECT_EQ(a.rotation[i], b.rotation[i]);
}

struct Family {
  SceneObject& top;
  SceneObject& middle;
  SceneObject& leaf;
  SceneObject& other;  // a second tree to move things into
};

TEST_F(EngineTest, CachedWorldPosesFollowEveryChangeAbove) {
  struct Case {
    const char* change;
    // A plain function pointer, so the lambdas can capture nothing and reach the objects through
    // Family alone.
    void (*apply)(Family&);
  };
  const Case cases[] = {
      {"top moved", [](Family& f) { f.top.SetPosition({3, -1, 7}); }},
      {"top turned", [](Family& f) { f.top.SetEulerAngles({10, 200, 5}); }},
      {"top scaled", [](Family& f) { f.top.SetLocalScale({0.5f, 3, 1.25f}); }},
      {"middle translated", [](Family& f) { f.middle.Translate({1, 2, 3}); }},
      {"middle turned in world space", [](Family& f) { f.middle.Rotate({0, 45, 0}, true); }},
      {"leaf placed in world space", [](Family& f) { f.leaf.SetPositionAndRotation({4, 4, 4}, Maths::Euler({0, 30, 0})); }},
      {"middle moved under the other tree", [](Family& f) { f.middle.SetParent(&f.other, false); }},
      {"middle moved under the other tree, keeping its place", [](Family& f) { f.middle.SetParent(&f.other); }},
      {"middle taken to the top level", [](Family& f) { f.middle.SetParent(nullptr, false); }},
      {"other tree moved after taking the middle",
       [](Family& f) {
         f.middle.SetParent(&f.other, false);
         (void)f.leaf.World();
         // The leaf was read under its new tree just before, so this move has to outdate a pose
         // cached there, not the one cached under top.
         f.other.SetPosition({-9, 0, 2});
       }},
      {"middle read under the other tree and back, then the top moved",
       [](Family& f) {
         f.middle.SetParent(&f.other);
         (void)f.leaf.World();
         f.middle.SetParent(&f.top);
         (void)f.leaf.World();
         f.top.SetPosition({2, 2, -3});
       }},
      {"top moved twice between readings",
       [](Family& f) {
         // No reading comes between the two moves, so the second lands on a pose that is already
         // out of date, and its value must be the one that shows.
         f.top.SetLocalPosition({1, 0, 0});
         f.top.SetLocalPosition({0, 0, 5});
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.change);
    auto& top = Make("top");
    auto& middle = Make("middle", &top);
    auto& leaf = Make("leaf", &middle);
    auto& other = Make("other");
    top.SetPosition({1, 2, 3});
    top.SetEulerAngles({0, 33, 0});
    top.SetLocalScale({2, 2, 2});
    middle.SetLocalPosition({0, 1, 4});
    middle.SetLocalEulerAngles({15, 0, 70});
    leaf.SetLocalPosition({0.3f, 0, -1});
    leaf.SetLocalScale({1, 0.5f, 1});
    other.SetPosition({5, 0, -5});
    other.SetEulerAngles({0, 90, 0});
    Family family{top, middle, leaf, other};
    // Without these readings nothing would be cached, and a change that fails to outdate the cache
    // would go unnoticed.
    for (SceneObject* o : {&top, &middle, &leaf}) (void)o->World();  // cached before the change
    const std::uint64_t before = leaf.PoseVersion();

    c.apply(family);
    // The version must change for the leaf even when the change was made one or two levels above
    // it.
    EXPECT_NE(leaf.PoseVersion(), before);
    EXPECT_EQ(leaf.PoseVersion(), leaf.PoseVersion());  // an unmoved pose reads the same
    // The other tree is checked too, as a change of parent must not disturb the pose of the tree
    // that takes the middle in.
    for (SceneObject* o : {&top, &middle, &leaf, &other}) {
      SCOPED_TRACE(o->Name());
      ExpectSamePose(o->World(), WalkFromTop(o));
      EXPECT_EQ(o->Position(), WalkFromTop(o).position);
    }
    for (SceneObject* o : {&top, &other}) engine.Destroy(*o);
    Tick();
  }
}

TEST_F(EngineTest, ALeafOutlivesItsDestroyedParentWithItsOwnPose) {
  auto& parent = Make("parent");
  auto& leaf = Make("leaf", &parent);
  parent.SetPosition({10, 0, 0});
  leaf.SetLocalPosition({0, 0, 1});
  (void)leaf.World();
  Ref<SceneObject> parentRef(parent);
  Ref<SceneObject> leafRef(leaf);
  // With false the local pose is kept instead of the world one, so the leaf jumps from its cached
  // (10, 0, 1) to (0, 0, 1).
  leaf.SetParent(nullptr, false);
  engine.Destroy(parent);
  Tick();
  EXPECT_EQ(parentRef.Get(), nullptr);
  ASSERT_EQ(leafRef.Get(), &leaf);
  ExpectSamePose(leaf.World(), WalkFromTop(&leaf));
  EXPECT_EQ(leaf.Position(), Vec3(0, 0, 1));
}

// Refs copied, moved, reassigned and dropped around their targets' ends.
TEST_F(EngineTest, RefsReadNoneOnceTheirOwnTargetIsGone) {
  auto& doomed = Make("doomed");
  auto& kept = Make("kept");
  auto& child = Make("child", &doomed);
  std::vector<Ref<SceneObject>> many;
  // Odd places point to doomed and even ones to kept, which the check after the erase relies on.
  for (int i = 0; i < 100; ++i) many.emplace_back(i % 2 ? doomed : kept);  // grows: moves them all
  Ref<SceneObject> copied = many[1];
  Ref<SceneObject> moved = std::move(many[3]);
  Ref<SceneObject> reassigned(doomed);
  // From here the Ref must follow kept alone; a link left behind at doomed would clear it when
  // doomed goes.
  reassigned = kept;
  Ref<SceneObject> toChild(child);
  {
    Ref<SceneObject> dropped(doomed);  // unlinks before its target goes
  }
  // Erasing shifts the other 90 Refs down by assignment. Ten is even, so odd places still hold
  // doomed: the old 11 is now 1.
  many.erase(many.begin(), many.begin() + 10);
  const Ref<SceneObject> alias(doomed);
  Ref<SceneObject> assignedFromAlias(doomed);
  // Both sides already point to the same target, and each must still be cleared on its own when it
  // goes.
  assignedFromAlias = alias;

  engine.Destroy(doomed);
  Tick();
  for (std::size_t i = 0; i < many.size(); ++i) EXPECT_EQ(many[i].Get(), i % 2 ? nullptr : &kept) << i;
  EXPECT_EQ(copied.Get(), nullptr);
  EXPECT_EQ(moved.Get(), nullptr);
  // Destroying a parent takes its children along, so a Ref to the child reads none as well.
  EXPECT_EQ(toChild.Get(), nullptr);
  EXPECT_EQ(assignedFromAlias.Get(), nullptr);
  EXPECT_EQ(reassigned.Get(), &kept);
  // Copying a Ref whose target is gone gives an empty one.
  Ref<SceneObject> fromDead = copied;
  EXPECT_FALSE(fromDead);
  many.clear();  // Refs to the living still unlink cleanly
  engine.Destroy(kept);
  Tick();
  EXPECT_EQ(reassigned.Get(), nullptr);
}

TEST_F(EngineTest, TagsFindOnlyActiveObjects) {
  auto& a = Make("a");
  a.SetTag("Zombie");
  auto& b = Make("b");
  b.SetTag("Zombie");
  a.SetActive(false);
  // The inactive a was made and tagged first, so finding b shows that it is passed over.
  EXPECT_EQ(engine.FindWithTag("Zombie"), &b);
  std::vector<SceneObject*> all;
  a.SetActive(true);
  engine.FindAllWithTag("Zombie", all);
  // The comparison includes the order: a comes before b again, although it was switched off and on
  // in between.
  EXPECT_EQ(all, (std::vector<SceneObject*>{&a, &b}));
  EXPECT_EQ(engine.FindWithTag("Nobody"), nullptr);
}

}  // namespace
