// The object pool: copies made up front, handed out while inactive, never grown.
#include "tests/run_fixture.h"

namespace {

TEST_F(RunTest, PoolHandsOutInactiveCopiesUntilExhausted) {
  Load([this](Scene& s, Fixture&) {
    AddKind(s, "Zombie", 3);
    AddKind(s, "Zombie", 5);  // a second entry of the same name is never used
    AddKind(s, "", 1);
  });
  ObjectPooler& pool = *fixture.pool;
  SceneObject* a = pool.GetSpecificObject("Zombie");
  ASSERT_NE(a, nullptr);
  EXPECT_FALSE(a->ActiveInHierarchy());
  EXPECT_EQ(pool.GetSpecificObject("Zombie"), a);  // not activated yet: the same one again
  std::vector<SceneObject*> out;
  for (int i = 0; i < 3; ++i) {
    SceneObject* z = pool.GetSpecificObject("Zombie");
    ASSERT_NE(z, nullptr);
    z->SetActive(true);
    out.push_back(z);
  }
  EXPECT_EQ(pool.GetSpecificObject("Zombie"), nullptr);
  out[1]->SetActive(false);
  EXPECT_EQ(pool.GetSpecificObject("Zombie"), out[1]);
  EXPECT_EQ(pool.GetSpecificObject("zombie"), nullptr);  // exact names
  EXPECT_NE(pool.GetSpecificObject(""), nullptr);        // an entry named "" answers ""
  EXPECT_EQ(pool.GetSpecificObject("Nobody"), nullptr);
  pool.DeactivateAllSceneObjects();
  for (SceneObject* z : out) EXPECT_FALSE(z->ActiveSelf());
  EXPECT_EQ(out[0]->Parent(), fixture.poolParent);
}

TEST_F(RunTest, CopyReparentedAwayIsStillDeactivatedWhereItIs) {
  Load([this](Scene& s, Fixture&) { AddKind(s, "Zombie", 1); });
  SceneObject* z = fixture.pool->GetSpecificObject("Zombie");
  z->SetActive(true);
  z->SetParent(fixture.vehicle);  // a climber rides along
  fixture.pool->DeactivateAllSceneObjects();
  EXPECT_FALSE(z->ActiveSelf());
  EXPECT_EQ(z->Parent(), fixture.vehicle);
}

}  // namespace
