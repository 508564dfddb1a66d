/*
 * Collects what a run drove and how it ended, and writes that to the best-runs table and to the
 * replay tape. SetEndDate() has to come before Enter(), which copies the date into the row. runId_
 * is 0 until the first Enter() and afterwards ties later endings to the same row.
 */
#include "run/run_record.h"

#include <cstdio>

#include "core/date_time.h"
#include "core/run_tape.h"
#include "core/saved_prefs.h"
#include "core/scene_object.h"
#include "progress/loadout.h"

namespace Brixvale {

void RunRecord::CarriesWeapon(SceneObject* model, int index) {
  weaponModel_ = model;
  weapon_ = index;
}

void RunRecord::SetEndDate(const DateTime& t) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d", t.Year(), t.Month(), t.Day(), t.Hour(), t.Minute(),
                t.Second());
  endDate_ = buf;
}

void RunRecord::Enter(SavedPrefs& prefs, float distance, int score, const char* district, EndCause cause) {
  BestRun run;
  run.id = runId_;
  run.date = endDate_;
  run.distance = distance;
  run.score = score;
  run.vehicle = Loadout::Vehicles()[static_cast<std::size_t>(Loadout::Vehicle(prefs))].name;
  if (Loadout::Armed(prefs)) run.weapon = Loadout::Weapons()[static_cast<std::size_t>(Loadout::Weapon(prefs))].name;
  run.district = district ? district : written_.district;
  run.cause = EndCauseName(cause);
  // The first entry is written whatever it holds; after that an unchanged result costs no write.
  if (runId_ != 0 && run.SameResult(written_)) return;
  prefs.RecordRun(run);
  runId_ = run.id;
  written_ = std::move(run);
}

bool RunRecord::NewBest(const SavedPrefs& prefs) const {
  // Place 1 in a table of one row is not a new best.
  return runId_ != 0 && prefs.BestRunPlace(runId_) == 1 && prefs.BestRunRows().size() > 1;
}

void RunRecord::NoteResult(RunTape& tape, EndCause cause, int score, float distance) const {
  const SceneObject* model = weaponModel_.Get();
  // A weapon whose model is gone or hidden, itself or through a parent, is noted as -1.
  tape.NoteResult(EndCauseName(cause), score, distance, vehicle_, model && model->ActiveInHierarchy() ? weapon_ : -1);
}

}  // namespace Brixvale
