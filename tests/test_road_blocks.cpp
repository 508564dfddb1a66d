// The road blocks of the run scene as built: their distance gate, the gap they always leave, the
// HUD's warning of one ahead, and the game-over screen's line on how the run ended.
#include <functional>
#include <string>

#include "core/log.h"
#include "core/scene.h"
#include "core/ui_text.h"
#include "run/road_block_warning.h"
#include "scenes/run/run_tuning.h"
#include "scenes/scene_list.h"
#include "tests/run_fixture.h"

namespace {

using namespace run_tuning;

class RoadBlocksTest : public EngineTest {
 protected:
  RoadBlocksTest() {
    RegisterScenes(engine);
    engine.LoadScene(kSceneName);
    Tick(3);  // the pool is filled at its first frame
    C().isSpawning = false;  // the street holds only what a test puts there
  }
  BRXGameController& C() { return *BRXGameController::instance.Get(); }
  SceneObject& Vehicle() { return C().GetPlayer()->Owner(); }
  // The run has gone this far, and keeps counting from there (the controller counts from the start).
  void At(float distance) {
    C().SetStartDistance(Vehicle().Position() - Vec3{0, 0, distance});
    C().totalDistanceTravelled = distance;
  }
  // A free road block handed out as the spawner does: placed, then activated. Whether it stayed.
  SceneObject* Place(float x, float ahead) {
    SceneObject* block = ObjectPooler::poolerInstance->GetSpecificObject("RoadBlock");
    if (!block) return nullptr;
    block->SetPosition({x, 0, Vehicle().Position().z + ahead});
    block->SetActive(true);
    return block;
  }
};

TEST_F(RoadBlocksTest, NoneInTheFirstStretchOfTheRun) {
  struct Case {
    float distance;
    bool stays;
  };
  for (const Case& k : {Case{0, false}, Case{kRoadBlocksFrom - 0.1f, false}, Case{kRoadBlocksFrom, true}}) {
    At(k.distance);
    SceneObject* block = Place(0, kSpawnOffset);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(block->ActiveSelf(), k.stays) << "at " << k.distance;
    block->SetActive(false);
  }
}

// The spawner places blocks where it likes; the second of two in one row switches itself off when
// the two would leave no gap the vehicle fits through.
TEST_F(RoadBlocksTest, ABlockThatWouldCloseTheLastOpenLaneSwitchesItselfOff) {
  At(kRoadBlocksFrom + 100);
  struct Case {
    const char* what;
    float x, ahead;  // the second block; the first stands at x -1.5, kSpawnOffset ahead
    bool stays;
  };
  const Case cases[] = {
      {"beside it, across the last gap", 1.5f, kSpawnOffset + 5, false},
      {"beside it, level with it", 1.5f, kSpawnOffset, false},
      {"as far across, a row further on", 1.5f, kSpawnOffset + kRoadBlockRow + 1, true},
      {"leaving a gap at the right edge", 2.5f, kSpawnOffset + 5, true},
      {"leaving a gap between them", 0, kSpawnOffset + 5, true},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    SceneObject* first = Place(-1.5f, kSpawnOffset);
    ASSERT_NE(first, nullptr);
    ASSERT_TRUE(first->ActiveSelf());
    Log::Capture log;
    SceneObject* second = Place(k.x, k.ahead);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->ActiveSelf(), k.stays);
    EXPECT_EQ(log.Contains("it would close the last open lane"), !k.stays);
    Tick();  // its first frame checks again
    EXPECT_EQ(second->ActiveSelf(), k.stays);
    EXPECT_TRUE(first->ActiveSelf()) << "the one already out stays";
    first->SetActive(false);
    second->SetActive(false);
  }
}

TEST_F(RoadBlocksTest, TheHudWarnsOfTheBlockAheadAndSaysWhereItStands) {
  At(kRoadBlocksFrom + 100);
  SceneObject* lookout = engine.FindWithTag("RoadBlockWarning");
  ASSERT_NE(lookout, nullptr);
  const auto& warning = *lookout->Get<Brixvale::RoadBlockWarning>();
  SceneObject& strip = *lookout->FindChild("Strip");
  Tick();
  EXPECT_FALSE(strip.ActiveSelf()) << "no block out";
  struct Case {
    float dx;
    int side;
    const char* where;
  };
  for (const Case& k : {Case{0, 0, "IN YOUR PATH"}, Case{-2.5f, -1, "< ON THE LEFT"}, Case{2.5f, 1, "ON THE RIGHT >"}}) {
    SceneObject* block = Place(Vehicle().Position().x + k.dx, kSpawnOffset);
    ASSERT_NE(block, nullptr);
    ASSERT_TRUE(block->ActiveSelf());
    Tick();
    EXPECT_TRUE(strip.ActiveSelf());
    EXPECT_EQ(strip.Find("Where")->Get<UiText>()->text, k.where);
    EXPECT_TRUE(warning.Nearest().seen);
    EXPECT_EQ(warning.Nearest().side, k.side);
    EXPECT_NEAR(warning.Nearest().ahead, block->Position().z - Vehicle().Position().z, 1e-3f);
    block->SetActive(false);
  }
  Tick();
  EXPECT_FALSE(strip.ActiveSelf()) << "the block gone";
  EXPECT_FALSE(warning.Nearest().seen);
}

TEST_F(RoadBlocksTest, TheGameOverScreenSaysHowTheRunEnded) {
  struct Case {
    const char* words;
    std::function<void(BRXGameController&, BRXPlayer&)> end;
  };
  const Case cases[] = {
      {"WRECKED", [](BRXGameController& c, BRXPlayer&) { c.ChangeHealth(-1000); }},
      {"OUT OF FUEL",
       [](BRXGameController& c, BRXPlayer& p) {
         p.fuel = 0;
         c.UpdateFuel();
       }},
      {"ROAD BLOCK", [](BRXGameController& c, BRXPlayer&) { c.CallGameOver(true); }},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.words);
    engine.LoadScene(kSceneName);
    Tick(3);
    SceneObject& screen = *C().gameOverCanvas.Get();
    k.end(C(), *C().GetPlayer());
    for (int i = 0; i < 120 && !screen.ActiveSelf(); ++i) Tick();
    ASSERT_TRUE(screen.ActiveSelf());
    EXPECT_EQ(screen.Find("Base/TextEndCause")->Get<UiText>()->text, k.words);
  }
}

}  // namespace
