// Trigger contacts and overlap queries on the collision world.
#include <functional>

#include "tests/test_support.h"
#include "core/physics.h"

namespace {

// Moves its object by a fixed step along z every physics step.
class Slider : public Behaviour {
 public:
  // The box starts at z -3, so its positions fall on about every tenth from there; the tests pick
  // their stops with that grain in mind.
  float stepZ = 0.1f;
  void OnPhysicsStep() override { Owner().Translate({0, 0, stepZ}, true); }
};

// Deactivates what it touches, as a kill does.
class Killer : public Behaviour {
 public:
  void OnTriggerBegin(Collider& other) override { other.Owner().SetActive(false); }
};

class PhysicsTest : public EngineTest {
 protected:
  // A trigger sphere at the origin and a box that slides through it along z.
  PhysicsTest() {
    // A radius of 1 against a box half a unit deep on each side makes the two touch while the
    // box's z lies between -1.5 and 1.5. The stops at -1.6, -1.4, 1.0 and 1.6 are all taken from
    // that span.
    gate.Add<Collider>().SetSphere(1).SetTrigger();
    gate.Add<Probe>(&gateJournal, "gate");
    box.SetPosition({0, 0, -3});
    box.Add<Collider>().SetBox({1, 1, 1});
    box.Add<Probe>(&boxJournal, "box");
    box.Add<Slider>();
  }
  // Ticks until the box reaches z or passes it, and does nothing if it is there already. The cap
  // of 1000 makes a box that never moves fail the checks that follow rather than hang the run.
  void StepUntilZ(float z) {
    for (int i = 0; i < 1000 && box.Position().z < z; ++i) Tick();
  }
  SceneObject& gate = Make("gate");
  SceneObject& box = Make("box");
  std::vector<std::string> gateJournal, boxJournal;
};

TEST_F(PhysicsTest, BoxThroughSphereBeginsAndEndsOnBothSides) {
  // The box's front is at about -1.1 here, just short of the sphere's surface at -1.
  StepUntilZ(-1.6f);
  EXPECT_EQ(Count(gateJournal, "gate.begin"), 0);
  StepUntilZ(-1.4f);  // box front at -0.9: inside the sphere
  EXPECT_EQ(Count(gateJournal, "gate.begin"), 1);
  EXPECT_EQ(Count(boxJournal, "box.begin"), 1);
  StepUntilZ(1.0f);
  EXPECT_EQ(Count(gateJournal, "gate.begin"), 1);  // no repeats while it stays inside
  EXPECT_EQ(Count(gateJournal, "gate.end"), 0);
  // The box's rear face is at about 1.1, clear of the sphere, so both sides must have been told of
  // the end.
  StepUntilZ(1.6f);
  EXPECT_EQ(Count(gateJournal, "gate.end"), 1);
  EXPECT_EQ(Count(boxJournal, "box.end"), 1);
}

TEST_F(PhysicsTest, DeactivatedColliderLeavesWithoutEnd) {
  StepUntilZ(0);
  ASSERT_EQ(Count(gateJournal, "gate.begin"), 1);
  box.SetActive(false);
  Tick(5);
  EXPECT_EQ(Count(gateJournal, "gate.end"), 0);
  // The contact itself must be gone, not just silent: a remembered one would make the return below
  // look like the old contact going on, and no second begin would come.
  EXPECT_EQ(engine.GetPhysics().ContactCount(), 0u);
  box.SetActive(true);  // still inside: a fresh begin
  Tick(2);
  EXPECT_EQ(Count(gateJournal, "gate.begin"), 2);
}

TEST_F(PhysicsTest, DestroyedColliderLeavesWithoutEnd) {
  StepUntilZ(0);
  engine.Destroy(box);
  Tick(5);
  EXPECT_EQ(Count(gateJournal, "gate.end"), 0);
  // The one collider left is the gate's own.
  EXPECT_EQ(engine.GetPhysics().ColliderCount(), 1u);
}

// The gate's side is told first here, so Killer switches the box off before the box's own Probe is
// due. The begin already under way must then skip the box.
TEST_F(PhysicsTest, BehaviourDeactivatingTheOtherSideStopsItsCalls) {
  gate.Add<Killer>();
  // First touch at -1.5 is about 15 steps of 0.1 away from -3, so 40 ticks leave plenty of room.
  Tick(40);
  EXPECT_FALSE(box.ActiveInHierarchy());
  EXPECT_EQ(Count(gateJournal, "gate.begin"), 1);
  EXPECT_EQ(Count(boxJournal, "box.begin"), 0);  // it was gone before its turn
}

TEST_F(PhysicsTest, SolidPairsReportNothing) {
  // The fixture made the gate a trigger and never the box, so after this neither side is one.
  gate.Get<Collider>()->SetTrigger(false).Refresh();
  StepUntilZ(1.0f);
  EXPECT_EQ(Count(gateJournal, "gate.begin"), 0);
}

TEST_F(PhysicsTest, LayerMatrixKeepsPairsApart) {
  gate.SetLayer(3);
  box.SetLayer(4);
  engine.GetPhysics().SetLayerCollision(3, 4, false);
  StepUntilZ(1.0f);
  EXPECT_EQ(Count(gateJournal, "gate.begin"), 0);
  // The pair was set as (3, 4) and is asked as (4, 3): the matrix must be symmetric.
  EXPECT_FALSE(engine.GetPhysics().LayersCollide(4, 3));
}

// The world skips colliders whose pose and fields are unchanged: every way of moving one still counts.
TEST_F(EngineTest, EveryWayOfMovingAColliderReachesTheWorld) {
  struct Way {
    const char* name;
    std::function<void(SceneObject& box, SceneObject& parent, SceneObject& other)> move;
  };
  // The gate spans z 99 to 101 and the box starts at 97, spanning 96.5 to 97.5. Each way must
  // close that gap: a size or scale of 5 stretches the box to 99.5, a shift of 3 centres it on
  // 100, the new parent at 103 keeps the local -3 and gives 100, and the parent's scale of a third
  // puts the box at 99, with its front at about 99.17.
  const Way ways[] = {
      {"its own position", [](SceneObject& b, SceneObject&, SceneObject&) { b.SetPosition({0, 0, 100}); }},
      {"its own scale", [](SceneObject& b, SceneObject&, SceneObject&) { b.SetLocalScale({1, 1, 5}); }},
      {"its parent's move", [](SceneObject&, SceneObject& p, SceneObject&) { p.Translate({0, 0, 3}); }},
      {"a new parent", [](SceneObject& b, SceneObject&, SceneObject& o) { b.SetParent(&o, false); }},
      {"its parent's scale", [](SceneObject&, SceneObject& p, SceneObject&) { p.SetLocalScale({1, 1, 1.0f / 3}); }},
      {"its collider's offset", [](SceneObject& b, SceneObject&, SceneObject&) { b.Get<Collider>()->center = {0, 0, 3}; }},
      {"its collider's size", [](SceneObject& b, SceneObject&, SceneObject&) { b.Get<Collider>()->size = {1, 1, 5}; }},
  };
  for (const Way& way : ways) {
    SCOPED_TRACE(way.name);
    std::vector<std::string> j;
    auto& gate = Make("gate");
    gate.SetPosition({0, 0, 100});
    gate.Add<Collider>().SetSphere(1).SetTrigger();
    gate.Add<Probe>(&j, "gate");
    auto& parent = Make("parent");
    parent.SetPosition({0, 0, 100});
    auto& other = Make("other");
    other.SetPosition({0, 0, 103});
    auto& box = Make("box", &parent);
    box.SetLocalPosition({0, 0, -3});
    box.Add<Collider>().SetBox({1, 1, 1});
    // The world must have seen the box at rest first; moved before any step, it would be new to
    // the world and the skipping of unchanged colliders would go untested.
    Tick(3);
    ASSERT_EQ(Count(j, "gate.begin"), 0);
    // Seen from the world: a box three units short of the gate, then moved onto it.
    way.move(box, parent, other);
    Tick(2);
    EXPECT_EQ(Count(j, "gate.begin"), 1);
    // The box is not listed because it hangs under parent or, after one of the moves, under other.
    // The gate's Probe points at j, which ends with this pass, so the gate has to go while j still
    // lives.
    for (SceneObject* o : {&gate, &parent, &other}) engine.Destroy(*o);
    Tick();
  }
}

TEST_F(EngineTest, OverlapSphereFindsTouchingCollidersOnItsLayers) {
  struct Spot {
    const char* name;
    Vec3 at;
    int layer;
  };
  // Unit spheres; the query is a sphere of radius 2 at the origin: reach 3 from the origin.
  const Spot spots[] = {{"near", {2, 0, 0}, 8}, {"edge", {0, 0, 2.9f}, 8}, {"far", {3.5f, 0, 0}, 8},
                        {"other layer", {0, 1, 0}, 9}, {"inactive", {1, 0, 0}, 8}};
  for (const Spot& s : spots) {
    auto& o = Make(s.name);
    o.SetPosition(s.at);
    o.SetLayer(s.layer);
    o.Add<Collider>().SetSphere(1).SetTrigger();
  }
  engine.FindByName("inactive")->SetActive(false);
  std::vector<Collider*> hits;
  engine.GetPhysics().OverlapSphere({0, 0, 0}, 2, LayerSet::Of({8}), hits);
  std::vector<std::string> names;
  for (Collider* c : hits) names.push_back(c->Owner().Name());
  EXPECT_EQ(names, (std::vector<std::string>{"near", "edge"}));
  // The same vector goes in again still holding two hits; a size of 3 and not 5 shows that each
  // query replaces what was there.
  engine.GetPhysics().OverlapSphere({0, 0, 0}, 2, LayerSet::Of({8, 9}), hits);
  EXPECT_EQ(hits.size(), 3u);
  engine.GetPhysics().OverlapSphere({0, 0, 0}, 2, LayerSet{}, hits);
  EXPECT_TRUE(hits.empty());
}

// No tick comes between the move and the query, so the query must read the object's present pose
// and not the one from the last step.
TEST_F(EngineTest, OverlapSphereSeesObjectsMovedThisFrame) {
  auto& o = Make("zombie");
  o.Add<Collider>().SetCapsule(0.4f, 1.8f);
  Tick();
  o.SetPosition({0, 0, 50});
  std::vector<Collider*> hits;
  engine.GetPhysics().OverlapSphere({0, 0, 50}, 0.5f, LayerSet::All(), hits);
  EXPECT_EQ(hits.size(), 1u);
}

TEST_F(EngineTest, ScaledColliderTakesItsObjectsScale) {
  auto& parent = Make("big");
  parent.SetLocalScale({3, 3, 3});
  auto& o = Make("zombie", &parent);
  o.Add<Collider>().SetSphere(0.5f);
  std::vector<Collider*> hits;
  // The query reaches inwards to x 1.35: inside a radius of 0.5 * 3 = 1.5, well outside the plain
  // 0.5.
  engine.GetPhysics().OverlapSphere({1.4f, 0, 0}, 0.05f, LayerSet::All(), hits);
  EXPECT_EQ(hits.size(), 1u);  // radius 1.5 once scaled
  parent.SetLocalScale({1, 1, 1});
  engine.GetPhysics().OverlapSphere({1.4f, 0, 0}, 0.05f, LayerSet::All(), hits);
  EXPECT_TRUE(hits.empty());
}

}  // namespace
