// The vehicle garage, in the menu (paging, buying, selecting) and in the run (the stored vehicle).
#include "tests/run_fixture.h"
#include "tests/store_file.h"
#include "core/saved_prefs.h"

#include <sqlite3.h>

namespace {

// Builds a small menu scene with a garage of six vehicles and checks paging, buying and selecting
// against the shown objects and the stored preferences. Open stores the coins and then loads the
// scene, whose builder refills the fixture's pointers, so they are valid only after a load. Garage
// calls change the shown vehicle at once, while texts and the buy button follow on the next tick.
// The last test uses the run fixture to check the vehicle handed to the run.
class GarageTest : public EngineTest {
 protected:
  void Open(int coins) {
    engine.Prefs().SetInt("SavedCoins", coins);
    // The builder runs again on every load of "Menu", which is how a test can return to a new
    // garage with the preferences kept.
    engine.RegisterScene("Menu", [this](Scene& s) {
      SceneObject& menu = s.CreateObject("Menu");
      gm = &menu.Add<GameManager>();
      SceneObject& g = s.CreateObject("Garage");
      garage = &g.Add<VehicleSelection>();
      garage->inMenu = true;
      garage->gameManager = *gm;
      panel = &s.CreateObject("Panel");
      garage->vechicleSelection_panel = *panel;
      // A vehicle and its specs panel share an index, so both lists must grow together.
      for (int i = 0; i < 6; ++i) {
        SceneObject& v = s.CreateObject("Vehicle" + std::to_string(i));
        v.Add<BRXPlayer>();
        garage->vehicles.emplace_back(v);
        garage->vehicles_specs.emplace_back(s.CreateObject("SpecsPanel" + std::to_string(i)));
      }
      buy = &s.CreateObject("Buy");
      garage->Store_Buy_BT = *buy;
      garage->cost_display = s.CreateObject("Price").Add<UiText>();
      garage->Name_display = s.CreateObject("Name").Add<UiText>();
      badge = &s.CreateObject("Badge");
      garage->selectedPanel = *badge;
      garage->OnBuyAudio.Add([this] { ++buySounds; });
    });
    engine.LoadScene("Menu");
    Tick();
  }
  // Gives the first active vehicle, or an empty name if none is active.
  std::string Shown() {
    for (const auto& v : garage->vehicles)
      if (v->ActiveSelf()) return v->Name();
    return "";
  }
  GameManager* gm = nullptr;
  VehicleSelection* garage = nullptr;
  SceneObject *panel = nullptr, *buy = nullptr, *badge = nullptr;
  int buySounds = 0;
};

TEST_F(GarageTest, FreshInstallOpensOnTheOwnedVan) {
  Open(1000);
  EXPECT_EQ(Shown(), "Vehicle0");
  EXPECT_EQ(garage->Name_display->text, "VAN");
  EXPECT_EQ(garage->cost_display->text, "Owned");
  EXPECT_FALSE(buy->ActiveSelf());
  EXPECT_FALSE(badge->ActiveSelf());
  // Vehicles 0 and 5 are both owned from the start, without a purchase.
  EXPECT_EQ(engine.Prefs().GetInt("Vehicle_0"), 1);
  EXPECT_EQ(engine.Prefs().GetInt("Vehicle_5"), 1);
}

TEST_F(GarageTest, PagingWrapsAroundBothWays) {
  Open(0);
  garage->PrevVehicle();
  EXPECT_EQ(Shown(), "Vehicle5");
  garage->NextVehicle();
  EXPECT_EQ(Shown(), "Vehicle0");
  garage->NextVehicle();
  // The name and price are refreshed by the frame, so they are read only after a tick.
  Tick();
  EXPECT_EQ(garage->Name_display->text, "BUGGY");
  EXPECT_EQ(garage->cost_display->text, "100000");
  EXPECT_TRUE(buy->ActiveSelf());
  EXPECT_TRUE(garage->vehicles_specs[1]->ActiveSelf());
  EXPECT_FALSE(garage->vehicles_specs[0]->ActiveSelf());
}

TEST_F(GarageTest, BuyingNeedsEnoughCoins) {
  // Exactly the price of vehicle 1, so an equal balance must be enough and leaves 0.
  Open(100000);
  garage->NextVehicle();
  garage->Buy_Vehicle();
  EXPECT_EQ(gm->Coins, 0);
  EXPECT_EQ(engine.Prefs().GetInt("SavedCoins"), 0);
  EXPECT_EQ(engine.Prefs().GetInt("Vehicle_1"), 1);
  EXPECT_EQ(buySounds, 1);
  EXPECT_TRUE(buy->ActiveSelf());  // the frame refresh hides it
  Tick();
  EXPECT_FALSE(buy->ActiveSelf());
  EXPECT_EQ(garage->cost_display->text, "Owned");
  garage->NextVehicle();
  garage->Buy_Vehicle();  // 300000 with none left: nothing
  EXPECT_EQ(engine.Prefs().GetInt("Vehicle_2"), 0);
  EXPECT_EQ(buySounds, 1);
}

// A purchase is one commit: when the store cannot take the ownership flag, the coins stay too.
TEST_F(GarageTest, APurchaseTheStoreRefusesCostsNothing) {
  // Declared before the store so that the store is destroyed first and its directory removed
  // afterwards.
  TempDir dir;
  SavedPrefs store;
  ASSERT_TRUE(store.Open(dir.Path()));
  // Set before Open so that the coins are written to this store.
  engine.SetPrefs(&store);
  Open(100000);
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(store.FilePath().c_str(), &other), SQLITE_OK);
  // The trigger lives in the database file, so it still acts on the store's own connection after
  // this one closes. It rejects only the ownership row; a coin write would pass by itself, so
  // unchanged coins show that both belong to one transaction.
  ASSERT_EQ(sqlite3_exec(other, "CREATE TRIGGER refuse BEFORE INSERT ON prefs WHEN NEW.key = 'Vehicle_1' "
                                "BEGIN SELECT RAISE(ABORT, 'disk full'); END",
                         nullptr, nullptr, nullptr),
            SQLITE_OK);
  sqlite3_close(other);
  garage->NextVehicle();
  garage->Buy_Vehicle();
  EXPECT_EQ(store.GetInt("SavedCoins"), 100000);
  EXPECT_EQ(gm->Coins, 100000);
  EXPECT_EQ(store.GetInt("Vehicle_1"), 0);
  EXPECT_EQ(buySounds, 0);
  // Reads the file itself, so a value merely held in memory cannot satisfy the check.
  EXPECT_EQ(store_file::Value(store.FilePath(), "SavedCoins"), "100000");
  // The engine outlives this local store and must let go of it first.
  engine.SetPrefs(nullptr);
}

TEST_F(GarageTest, BuyingWithOneCoinTooFewChangesNothing) {
  // One below the price of 100000, the other side of the limit from the exact purchase above.
  Open(99999);
  garage->NextVehicle();
  garage->Buy_Vehicle();
  EXPECT_EQ(gm->Coins, 99999);
  EXPECT_EQ(engine.Prefs().GetInt("Vehicle_1"), 0);
  EXPECT_EQ(buySounds, 0);
}

TEST_F(GarageTest, SelectingStoresTheShownVehicleAndShowsTheBadge) {
  Open(0);
  // Two steps from vehicle 0 reach index 2, the value expected in the preferences and the log.
  garage->NextVehicle();
  garage->NextVehicle();
  Log::Capture log;
  garage->SelectVehicleFromArray();
  EXPECT_EQ(engine.Prefs().GetInt("SelectedVehicle"), 2);
  EXPECT_TRUE(log.Contains("Vehicle saved 2"));
  EXPECT_TRUE(badge->ActiveSelf());
  // Back in the garage later: it opens on the stored one, badge hidden until selected again.
  engine.LoadScene("Menu");
  Tick();
  EXPECT_EQ(Shown(), "Vehicle2");
  EXPECT_FALSE(badge->ActiveSelf());
}

TEST_F(RunTest, RunSceneShowsOnlyTheStoredVehicleAndHandsItOver) {
  // Stored ahead of the load, so the choice is in place when the scene starts.
  engine.Prefs().SetInt("SelectedVehicle", 0);
  Load();
  EXPECT_TRUE(fixture.vehicle->ActiveSelf());
  EXPECT_EQ(C().GetPlayer(), fixture.player);
  EXPECT_TRUE(C().defaultCar);
}

}  // namespace
