/*
 * Fills the table from the stored runs and runs the watch button with its note. Fill resets the
 * note when the page opens; WatchBest then marks a press, and OnFrame waits for a refusal text to
 * appear and turns it into one line. The callbacks are set from outside and may be empty, so each
 * is tested before its call.
 */
#include "menu/best_runs_page.h"

#include <cctype>
#include <cmath>

#include "core/best_runs.h"
#include "core/engine.h"
#include "core/saved_prefs.h"
#include "core/scene_object.h"
#include "core/ui_button.h"
#include "core/ui_text.h"
#include "run/end_cause.h"

namespace {
std::string Upper(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return out;
}

// "NightDistrict" → "NIGHT DISTRICT": names as the code spells them, as a player reads them.
std::string Spaced(std::string_view name) {
  std::string out;
  for (std::size_t i = 0; i < name.size(); ++i) {
    const auto c = static_cast<unsigned char>(name[i]);
    // Only a capital right after a small letter starts a new word, so capitals in a row stay
    // together: "OldABC" gives "OLD ABC".
    if (i > 0 && std::isupper(c) && std::islower(static_cast<unsigned char>(name[i - 1]))) out += ' ';
    out += name[i];
  }
  return Upper(out);
}
}  // namespace

std::string BestRunsPage::EndedText(std::string_view cause) {
  const EndCause known = EndCauseOf(cause);
  // A cause that maps to None shows its stored text in capitals.
  return known == EndCause::None ? Upper(cause) : std::string(EndCauseWords(known));
}

std::array<std::string, BestRunsPage::kColumns> BestRunsPage::Cells(int place, const BestRun& run) {
  // Distances show truncated toward zero, as everywhere on screen.
  const double metres = std::isfinite(run.distance) ? std::trunc(static_cast<double>(run.distance)) : 0;
  return {std::to_string(place),
          run.date.substr(0, 16),  // to the minute
          std::to_string(static_cast<long long>(metres)),
          std::to_string(run.score),
          Upper(run.vehicle),
          run.weapon.empty() ? "NONE" : Upper(run.weapon),
          run.district.empty() ? "-" : Spaced(run.district),
          EndedText(run.cause)};
}

void BestRunsPage::Fill() {
  asked_ = false;
  if (UiText* note = watchNote.Get()) note->Owner().SetActive(false);
  const auto& runs = GetEngine().Prefs().BestRunRows();
  for (std::size_t i = 0; i < rows.size(); ++i) {
    SceneObject* row = rows[i].row.Get();
    const bool shown = i < runs.size();
    if (row) row->SetActive(shown);
    // Runs beyond the last row are not shown, and a hidden row's cells keep their old text.
    if (!shown) continue;
    const auto cells = Cells(static_cast<int>(i) + 1, runs[i]);
    for (int c = 0; c < kColumns; ++c)
      if (UiText* t = rows[i].cells[static_cast<std::size_t>(c)].Get()) t->SetText(cells[static_cast<std::size_t>(c)]);
  }
  if (SceneObject* note = emptyNote.Get()) note->SetActive(runs.empty());
  ShowWatch();
}

void BestRunsPage::OnFrame() {
  ShowWatch();
  UiText* note = watchNote.Get();
  if (!note || !asked_ || !watchRefusal || watchRefusal().empty()) return;
  // One press gives at most one note, though the refusal text may stay set on later frames.
  asked_ = false;
  if (watchOtherRules && watchOtherRules())
    note->SetText(kOtherRulesNote);
  else if (watchAnotherRun && watchAnotherRun())
    note->SetText("NO REPLAY OF THIS BEST RUN IS KEPT");
  else
    note->SetText("THE BEST RUN'S REPLAY CANNOT BE PLAYED");
  note->Owner().SetActive(true);
}

void BestRunsPage::ShowWatch() {
  UiButton* button = watchButton.Get();
  if (!button) return;
  const bool shown = watchBest && !GetEngine().Prefs().BestRunRows().empty();
  if (button->Owner().ActiveSelf() != shown) button->Owner().SetActive(shown);
}

void BestRunsPage::WatchBest() {
  if (!watchBest || GetEngine().Prefs().BestRunRows().empty()) return;
  asked_ = true;
  watchBest();
}
