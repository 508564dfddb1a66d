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
// Upright, each run takes two lines of a narrower page: the place beside both, the date, metres,
// score and how it ended above the vehicle, weapon and district.
constexpr Vec2 kPortraitPageSize{700, 860};
constexpr float kPortraitRowHeight = 60, kPortraitLine = 29;

// The table's columns, left to right: caption, centre and width in the page; upright, the line
// (1 upper, -1 lower, 0 both), centre and width.
struct Column {
  const char* caption;
  float x, width;
  float portraitLine, portraitX, portraitWidth;
};
constexpr Column kColumns[BestRunsPage::kColumns] = {
    {"#", -540, 40, 0, -305, 40},         {"DATE", -420, 190, 1, -190, 190},     {"METRES", -265, 100, 1, -25, 110},
    {"SCORE", -155, 110, 1, 110, 130},    {"VEHICLE", -20, 150, -1, -165, 240},  {"WEAPON", 140, 150, -1, 65, 200},
    {"DISTRICT", 315, 180, -1, 250, 150}, {"ENDED", 485, 150, 1, 260, 130},
};
}  // namespace

void BuildBestRuns(Menu& m) {
  SceneObject& dialog = Dialog(*m.canvas, "BestRuns", kPageSize, kPortraitPageSize);
  SceneObject& box = BoxOf(dialog);
  auto& page = dialog.Add<BestRunsPage>();
  m.bestRuns = &page;
  UiText& title = kit::Label(box, "Title", {0.5f, 1}, {0, -40}, {700, 50}, "BEST RUNS", 36);
  title.color = kGold;
  kit::Portrait(title, {0.5f, 1}, {0, -40}, {660, 50});
  SceneObject& header = m.scene->CreateObject("Header", &box);
  header.Add<UiRect>().Stretch();
  for (const Column& c : kColumns) {
    UiText& caption = kit::Label(header, c.caption, {0.5f, 1}, {c.x, -96}, {c.width, 26}, c.caption, 17);
    caption.color = Rgb(1, 1, 1, 0.6f);
    kit::Portrait(caption, {0.5f, 1}, {c.portraitX, c.portraitLine < 0 ? -110.0f : -84.0f}, {c.portraitWidth, 26});
  }
  for (std::size_t i = 0; i < 10; ++i) {
    const float y = -132 - static_cast<float>(i) * kRowHeight;
    SceneObject& row = kit::Panel(box, "Run" + std::to_string(i + 1), {0.5f, 1}, {0, y}, {1130, kRowHeight - 4},
                                  i % 2 == 0 ? kCard : Rgb(1, 1, 1, 0.02f));
    kit::Portrait(row, {0.5f, 1}, {0, -160 - static_cast<float>(i) * kPortraitRowHeight}, {660, kPortraitRowHeight - 4});
    row.Get<UiImage>()->raycastTarget = false;
    // A row is centred in the box, so its cells take the header's x.
    BestRunsPage::Row cells;
    cells.row = row;
    for (std::size_t c = 0; c < std::size(kColumns); ++c) {
      const Column& column = kColumns[c];
      UiText& t = kit::Label(row, column.caption, {0.5f, 0.5f}, {column.x, 0}, {column.width, 30}, "", 19);
      kit::Portrait(t, {0.5f, 0.5f}, {column.portraitX, column.portraitLine * kPortraitLine * 0.5f},
                    {column.portraitWidth, kPortraitLine});
      t.overflow = UiText::Overflow::Shrink;
      if (i == 0) t.color = kGold;  // the best run
      cells.cells[c] = t;
    }
    page.rows.push_back(cells);
    row.SetActive(false);
  }
  UiText& empty = kit::Label(box, "NoRunsYet", {0.5f, 0.5f}, {0, 20}, {900, 40}, "NO RUNS YET: DRIVE ONE AND IT SHOWS HERE", 24);
  empty.color = Rgb(1, 1, 1, 0.7f);
  empty.overflow = UiText::Overflow::Shrink;
  kit::Portrait(empty, {0.5f, 0.5f}, {0, 20}, {660, 40});
  page.emptyNote = empty.Owner();

  UiButton& back = Button(m, box, "Back", {0.5f, 0}, {0, 44}, {220, 56}, "BACK", kGrey);
  kit::Portrait(back, {0.5f, 0}, {-130, 44}, {220, 56});  // WATCH BEST beside it
  back.onClick.Add(dialog, &SceneObject::SetActive, false);
  BackOnCancel(back);
  UiButton& watch = Button(m, box, "WatchBest", {1, 0}, {-160, 44}, {220, 56}, "WATCH BEST", kBlue);
  kit::Portrait(watch, {0.5f, 0}, {130, 44}, {220, 56});
  watch.onClick.Add(page, &BestRunsPage::WatchBest);
  page.watchButton = watch;
  watch.Owner().SetActive(false);
  // The best run's replay: kept for every run the table counts, so it plays the first row.
  Engine& engine = m.scene->GetEngine();
  page.watchBest = [&engine] { Brixvale::Replays::WatchBest(engine); };
  page.watchRefusal = [&engine]() -> const std::string& { return Brixvale::Replays::Refusal(engine); };
  page.watchAnotherRun = [&engine] { return Brixvale::Replays::BestIsAnotherRun(engine); };
  page.watchOtherRules = [&engine] { return Brixvale::Replays::RefusedAsOtherRules(engine); };
  UiText& note = kit::Label(box, "WatchNote", {0.5f, 0}, {0, 106}, {900, 30}, "", 20);
  note.overflow = UiText::Overflow::Shrink;
  kit::Portrait(note, {0.5f, 0}, {0, 106}, {660, 30});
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
