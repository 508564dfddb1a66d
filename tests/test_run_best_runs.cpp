// A run's end among the best runs: its row written in the game over's commit, with the cause;
// one row for a revived run; a run left without a game over; NEW BEST on the game-over screen.
#include "tests/run_fixture.h"

#include <algorithm>

#include "tests/store_file.h"
#include "core/saved_prefs.h"
#include "run/street_districts.h"
#include "scenes/run/run_tuning.h"
#include "scenes/scene_list.h"

namespace {

class RunBestRunsTest : public RunTest {
 protected:
  // The fixture run, with the NEW BEST badge on its game-over screen and a menu to leave to.
  void LoadRun() {
    Load([](Scene& s, Fixture& f) {
      SceneObject& badge = s.CreateObject("NewBest", f.base);
      f.controller->newBestBadge = badge;
      f.controller->mainMenuLevelName = "Menu";
      f.controller->amountToRevive = 100;
    });
    engine.RegisterScene("Menu", [](Scene& s) { s.CreateObject("MenuOnly"); });
  }
  void ShowGameOver() { ASSERT_GE(TicksUntil([&] { return fixture.gameOver->ActiveSelf(); }), 0); }
  bool NewBest() { return fixture.base->FindChild("NewBest")->ActiveSelf(); }
  const std::vector<BestRun>& Rows() { return engine.Prefs().BestRunRows(); }
};

TEST_F(RunBestRunsTest, TheRunsEndIsStoredInTheCommitOfTheBestDistance) {
  TempDir dir;
  SavedPrefs store;
  ASSERT_TRUE(store.Open(dir.Path()));
  engine.SetPrefs(&store);
  LoadRun();
  C().SetStartDistance(fixture.vehicle->Position() - Vec3{0, 0, 234.9f});
  Tick();
  C().ChangeScore(120);
  const auto commits = store.Commits();
  C().CallGameOver(true);
  // At once, before the screen shows: the best distance and the row, in one commit.
  EXPECT_EQ(store.Commits(), commits + 1);
  EXPECT_TRUE(store_file::Has(store.FilePath(), "HighestDistance"));
  ASSERT_EQ(Rows().size(), 1u);
  const BestRun& row = Rows()[0];
  EXPECT_EQ(row.score, 120);
  EXPECT_NEAR(row.distance, 234.9f, 0.2f);
  EXPECT_EQ(row.cause, "roadblock");
  EXPECT_EQ(row.vehicle, "VAN");  // nothing selected: the starter van, which carries no gun
  EXPECT_EQ(row.weapon, "");
  EXPECT_EQ(row.date.size(), 19u);
  ShowGameOver();
  engine.UnloadAll();
  engine.SetPrefs(nullptr);
  store.Close();
  SavedPrefs again;
  ASSERT_TRUE(again.Open(dir.Path()));
  ASSERT_EQ(again.BestRunRows().size(), 1u);  // the screen and the leaving wrote no second row
  EXPECT_EQ(again.BestRunRows()[0].score, 120);
}

TEST_F(RunBestRunsTest, EachCauseIsStoredAsItEndedTheRun) {
  struct Case {
    const char* cause;
    std::function<void(BRXGameController&, BRXPlayer&)> end;
  };
  const Case cases[] = {
      {"damage", [](BRXGameController& c, BRXPlayer&) { c.ChangeHealth(-150); }},
      {"fuel",
       [](BRXGameController& c, BRXPlayer& p) {
         p.fuel = 0;
         c.UpdateFuel();
       }},
      {"roadblock", [](BRXGameController& c, BRXPlayer&) { c.CallGameOver(true); }},
  };
  for (const Case& c : cases) {
    LoadRun();
    C().ChangeScore(10);
    c.end(C(), P());
    C().ChangeHealth(-150);  // a second cause in the wait changes nothing
    ShowGameOver();
    const auto latest = std::max_element(Rows().begin(), Rows().end(),
                                         [](const BestRun& a, const BestRun& b) { return a.id < b.id; });
    ASSERT_NE(latest, Rows().end());
    EXPECT_EQ(latest->cause, c.cause);
  }
  EXPECT_EQ(Rows().size(), 3u);
}

TEST_F(RunBestRunsTest, ARevivedRunOverAgainKeepsItsOneRow) {
  LoadRun();
  C().ChangeScore(120);
  C().ChangeHealth(-150);
  ShowGameOver();
  ASSERT_EQ(Rows().size(), 1u);
  const std::int64_t id = Rows()[0].id;
  C().TryAndRevive();  // pays 100 of the 120
  C().ChangeScore(480);
  Tick(90);  // past the grace period
  P().fuel = 0;
  C().UpdateFuel();
  ShowGameOver();
  ASSERT_EQ(Rows().size(), 1u);
  EXPECT_EQ(Rows()[0].id, id);
  EXPECT_EQ(Rows()[0].score, 500);
  EXPECT_EQ(Rows()[0].cause, "fuel");
  C().MainMenu();
  Tick(2);
  EXPECT_EQ(Rows().size(), 1u);  // leaving after the game over adds nothing
}

TEST_F(RunBestRunsTest, ARunLeftWithoutAGameOverCountsAsQuitOnceItScored) {
  struct Case {
    const char* name;
    int score;
    bool kept;
  };
  for (const Case& c : {Case{"restarted at the start line", 0, false}, Case{"left from the pause screen", 70, true}}) {
    LoadRun();
    const std::size_t before = Rows().size();
    C().ChangeScore(c.score);
    Tick(10);
    C().Pause(true);
    C().MainMenu();
    Tick(2);
    ASSERT_EQ(engine.ActiveSceneName(), "Menu") << c.name;
    ASSERT_EQ(Rows().size(), before + (c.kept ? 1 : 0)) << c.name;
    if (c.kept) {
      EXPECT_EQ(Rows()[0].cause, "quit");
      EXPECT_EQ(Rows()[0].score, 70);
    }
  }
}

// The badge says an earlier best was beaten: not on the first run, not for a tie.
TEST_F(RunBestRunsTest, NewBestShowsWhenTheRunTookTheFirstPlaceFromAnother) {
  struct Case {
    int score;
    bool newBest;
  };
  const Case cases[] = {{300, false}, {500, true}, {400, false}, {500, false}, {501, true}};
  for (const Case& c : cases) {
    LoadRun();
    EXPECT_FALSE(NewBest());
    C().ChangeScore(c.score);
    C().CallGameOver(true);
    ShowGameOver();
    EXPECT_EQ(NewBest(), c.newBest) << c.score;
  }
}

// The game's own run scene: the row names the vehicle, the weapon on its roof and the district.
TEST(RunSceneBestRunsTest, TheRowNamesTheVehicleTheWeaponAndTheDistrictTheRunEndedIn) {
  Engine engine;
  HeadlessMedia media;
  engine.SetMedia(&media);
  SavedPrefs& prefs = engine.Prefs();
  prefs.SetInt("hasTuitorials", 0);
  prefs.SetInt("SelectedVehicle", 2);
  prefs.SetInt("WeaponSelected", 1);
  prefs.SetInt("SelectedWeapon", 3);
  RegisterScenes(engine, SceneSettings{});
  engine.LoadScene(run_tuning::kSceneName);
  engine.Tick(1.0f / 60);
  BRXGameController& c = *BRXGameController::instance;
  const auto& street = *engine.ActiveScene().FindByName("Street")->Get<Brixvale::StreetDistricts>();
  // Halfway along the second district.
  const float along = street.districts[0].length + street.districts[1].length / 2;
  c.SetStartDistance(c.GetPlayer()->Owner().Position() - Vec3{0, 0, along});
  engine.Tick(1.0f / 60);
  c.CallGameOver(true);
  ASSERT_EQ(prefs.BestRunRows().size(), 1u);
  const BestRun& row = prefs.BestRunRows()[0];
  EXPECT_EQ(row.vehicle, "SUV");
  EXPECT_EQ(row.weapon, "MiniGun");
  EXPECT_EQ(row.district, street.districts[1].name);
  EXPECT_EQ(row.cause, "roadblock");
  EXPECT_NEAR(row.distance, along, 1);
  engine.UnloadAll();
}

}  // namespace
