// The best runs: a button beside the main panel (with DAILY and SPIN) and the page it opens, the
// ten best runs in a table.
#include <iterator>
#include <string>

#include "core/engine.h"
#include "core/scene.h"
#include "core/scene_object.h"
#include "core/ui_button.h"
#include "core/ui_image.h"
#include "core/ui_rect.h"
#include "core/ui_text.h"
#include "menu/best_runs_page.h"
#include "menu/menu_manager.h"
#include "run/button_hotkey.h"
#include "run/replays.h"
#include "scenes/menu/menu_parts.h"
#include "scenes/scene_kit.h"

using kit::Rgb;

namespace menu_parts {

namespace {
constexpr Vec4 kTeal = Rgb(0.12f, 0.5f, 0.55f);
constexpr Vec2 kPageSize{1180, 640};
constexpr float kRowHeight = 38;

// The table's columns, left to right: caption, centre and width in the page.
struct Column {
  const char* caption;
  float x, width;
};
constexpr Column kColumns[BestRunsPage::kColumns] = {
    {"#", -540, 40},           {"DATE", -420, 190},  {"METRES", -265, 100}, {"SCORE", -155, 110},
    {"VEHICLE", -20, 150},     {"WEAPON", 140, 150}, {"DISTRICT", 315, 180}, {"ENDED", 485, 150},
};
}  // namespace

void BuildBestRuns(Menu& m) {
  SceneObject& dialog = Dialog(*m.canvas, "BestRuns", kPageSize);
  SceneObject& box = BoxOf(dialog);
  auto& page = dialog.Add<BestRunsPage>();
  m.bestRuns = &page;
  kit::Label(box, "Title", {0.5f, 1}, {0, -40}, {700, 50}, "BEST RUNS", 36).color = kGold;
  SceneObject& header = m.scene->CreateObject("Header", &box);
  header.Add<UiRect>().Stretch();
  for (const Column& c : kColumns)
    kit::Label(header, c.caption, {0.5f, 1}, {c.x, -96}, {c.width, 24}, c.caption, 16).color = Rgb(1, 1, 1, 0.6f);
  for (std::size_t i = 0; i < 10; ++i) {
    const float y = -132 - static_cast<float>(i) * kRowHeight;
    SceneObject& row = kit::Panel(box, "Run" + std::to_string(i + 1), {0.5f, 1}, {0, y}, {1130, kRowHeight - 4},
                                  i % 2 == 0 ? kCard : Rgb(1, 1, 1, 0.02f));
    row.Get<UiImage>()->raycastTarget = false;
    // A row is centred in the box, so its cells take the header's x.
    BestRunsPage::Row cells;
    cells.row = row;
    for (std::size_t c = 0; c < std::size(kColumns); ++c) {
      UiText& t = kit::Label(row, kColumns[c].caption, {0.5f, 0.5f}, {kColumns[c].x, 0}, {kColumns[c].width, 30}, "", 19);
      t.overflow = UiText::Overflow::Shrink;
      if (i == 0) t.color = kGold;  // the best run
      cells.cells[c] = t;
    }
    page.rows.push_back(cells);
    row.SetActive(false);
  }
  UiText& empty = kit::Label(box, "NoRunsYet", {0.5f, 0.5f}, {0, 20}, {900, 40}, "NO RUNS YET: DRIVE ONE AND IT SHOWS HERE", 24);
  empty.color = Rgb(1, 1, 1, 0.7f);
  page.emptyNote = empty.Owner();

  UiButton& back = Button(m, box, "Back", {0.5f, 0}, {0, 44}, {220, 56}, "BACK", kGrey);
  back.onClick.Add(dialog, &SceneObject::SetActive, false);
  BackOnCancel(back);
  UiButton& watch = Button(m, box, "WatchBest", {1, 0}, {-160, 44}, {220, 56}, "WATCH BEST", kBlue);
  watch.onClick.Add(page, &BestRunsPage::WatchBest);
  page.watchButton = watch;
  watch.Owner().SetActive(false);
  // The best run's replay: kept for every run the table counts, so it plays the first row.
  Engine& engine = m.scene->GetEngine();
  page.watchBest = [&engine] { Brixvale::Replays::WatchBest(engine); };
  page.watchRefusal = [&engine]() -> const std::string& { return Brixvale::Replays::Refusal(engine); };
  page.watchAnotherRun = [&engine] { return Brixvale::Replays::BestIsAnotherRun(engine); };
  UiText& note = kit::Label(box, "WatchNote", {0.5f, 0}, {0, 106}, {900, 30}, "", 20);
  note.color = kGold;
  page.watchNote = note;
  note.Owner().SetActive(false);
  Focus(dialog, back);
  dialog.SetActive(false);
  if (m.quitKey) m.quitKey->blockedBy.emplace_back(dialog);

  // The way in, beside the main panel after DAILY and SPIN (above the banner's strip too).
  SceneObject* panel = m.panels->menuPanel.Get();
  UiButton& open = Button(m, panel ? *panel : *m.canvas, "BestRunsButton", {1, 0}, {640, kBesidePanelY}, {220, 64},
                          "BEST RUNS", kTeal);
  kit::Portrait(open, {0.5f, 0}, {kBesidePitch, -50}, {220, 64});  // in a row under the panel
  open.onClick.Add(dialog, &SceneObject::SetActive, true);
}

}  // namespace menu_parts
