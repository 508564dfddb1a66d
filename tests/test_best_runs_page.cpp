// The menu's best-runs page: the kept runs in their rows as a player reads them, a line for an
// empty table, and WATCH BEST only while something can play the best run.
#include "tests/test_support.h"
#include "core/saved_prefs.h"
#include "core/ui_button.h"
#include "core/ui_text.h"
#include "menu/best_runs_page.h"

namespace {

// Records runs through the engine's preferences, opens a hand-built best-runs page of three rows,
// and compares its cells and note with what a player should read. Build leaves the dialog hidden
// and Open shows it, so a test can record runs before the page is shown and see them picked up.
// The watch button is wired to the page's WatchBest, which in turn reaches the watchBest callback
// a test sets. Build must come before Open or Cell, since page and watch are null until then.
class BestRunsPageTest : public EngineTest {
 protected:
  // A page of three rows; shown (its rows filled) by Open.
  void Build() {
    SceneObject& dialog = Make("BestRuns");
    page = &dialog.Add<BestRunsPage>();
    for (int i = 0; i < 3; ++i) {
      SceneObject& row = Make("Row", &dialog);
      BestRunsPage::Row r;
      r.row = row;
      for (auto& cell : r.cells) cell = Make("Cell", &row).Add<UiText>();
      page->rows.push_back(r);
    }
    page->emptyNote = Make("NoRunsYet", &dialog);
    watch = &Make("WatchBest", &dialog).Add<UiButton>();
    watch->onClick.Add(*page, &BestRunsPage::WatchBest);
    page->watchButton = watch;
    dialog.SetActive(false);
    Tick();
  }
  void Open() {
    page->Owner().SetActive(true);
    Tick();
  }
  std::string Cell(int row, int column) {
    return page->rows[static_cast<std::size_t>(row)].cells[static_cast<std::size_t>(column)]->text;
  }
  bool Shown(const Ref<SceneObject>& o) { return o->ActiveSelf(); }

  BestRunsPage* page = nullptr;
  UiButton* watch = nullptr;
};

BestRun Kept(int score, float distance, const char* weapon, const char* district, const char* cause) {
  BestRun r;
  r.date = "2026-12-23 10:04:31";
  r.score = score;
  r.distance = distance;
  r.vehicle = "Hot Rod";
  r.weapon = weapon;
  r.district = district;
  r.cause = cause;
  return r;
}

TEST_F(BestRunsPageTest, RowsShowTheKeptRunsBestFirst) {
  // The lower score is recorded first, so 900 landing in row 0 proves the order comes from the
  // table and not from the order of recording.
  for (BestRun r : {Kept(300, 451.9f, "", "NightDistrict", "fuel"), Kept(900, 0.4f, "Saw Launcher", "Docks", "damage")})
    engine.Prefs().RecordRun(r);
  Build();
  Open();
  EXPECT_TRUE(Shown(page->rows[0].row));
  EXPECT_TRUE(Shown(page->rows[1].row));
  EXPECT_FALSE(Shown(page->rows[2].row));
  EXPECT_FALSE(Shown(page->emptyNote));
  // The date loses its seconds, and the distance is cut and not rounded: 0.4 reads 0 and 451.9
  // reads 451.
  const std::vector<std::string> best = {"1", "2026-12-23 10:04", "0", "900", "HOT ROD", "SAW LAUNCHER", "DOCKS", "WRECKED"};
  const std::vector<std::string> second = {"2", "2026-12-23 10:04", "451", "300", "HOT ROD", "NONE", "NIGHT DISTRICT",
                                           "OUT OF FUEL"};
  for (int c = 0; c < BestRunsPage::kColumns; ++c) {
    EXPECT_EQ(Cell(0, c), best[static_cast<std::size_t>(c)]) << "column " << c;
    EXPECT_EQ(Cell(1, c), second[static_cast<std::size_t>(c)]) << "column " << c;
  }
  // Opened again after another run: the page reads the table anew.
  page->Owner().SetActive(false);
  // 100 is below both kept scores, so this run takes row 2, which was hidden until now.
  BestRun r = Kept(100, 5, "", "", "quit");
  engine.Prefs().RecordRun(r);
  Open();
  EXPECT_TRUE(Shown(page->rows[2].row));
  // An empty district reads as a dash, while an empty weapon reads NONE.
  EXPECT_EQ(Cell(2, 6), "-");
  EXPECT_EQ(Cell(2, 7), "QUIT");
}

TEST_F(BestRunsPageTest, EndingsReadAsWords) {
  // The first three causes have words of their own; quit and flood come out as the same word in
  // capitals.
  const std::pair<const char*, const char*> cases[] = {
      {"damage", "WRECKED"}, {"fuel", "OUT OF FUEL"}, {"roadblock", "ROAD BLOCK"}, {"quit", "QUIT"}, {"flood", "FLOOD"}};
  for (const auto& [cause, words] : cases) EXPECT_EQ(BestRunsPage::EndedText(cause), words);
}

TEST_F(BestRunsPageTest, AnEmptyTableSaysSoAndWatchBestWaitsForSomethingToPlayIt) {
  Build();
  Open();
  EXPECT_TRUE(Shown(page->emptyNote));
  EXPECT_FALSE(Shown(page->rows[0].row));
  int watched = 0;
  page->watchBest = [&] { ++watched; };
  Tick();
  EXPECT_FALSE(watch->Owner().ActiveSelf());  // nothing to watch yet

  BestRun r = Kept(300, 10, "", "Docks", "fuel");
  engine.Prefs().RecordRun(r);
  page->watchBest = nullptr;
  Tick();
  EXPECT_FALSE(watch->Owner().ActiveSelf());  // nothing wired to play it
  page->watchBest = [&] { ++watched; };
  Tick();
  EXPECT_TRUE(watch->Owner().ActiveSelf());
  // The click passes through onClick and WatchBest to the callback, so one click must count
  // exactly once.
  watch->Click();
  EXPECT_EQ(watched, 1);
}

}  // namespace
