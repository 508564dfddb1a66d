// RunRecord — what is kept of a run once it ends or is left: its row among the best runs (entered
// at the end, updated in place when a revived run ends again, so that a revived run stays one
// run), the date of its end, and the result its replay file carries (how it ended, the score, the
// distance, what was driven). The run controller owns one and tells it what happens.
#pragma once

#include <cstdint>
#include <string>

#include "core/best_runs.h"
#include "core/ref.h"
#include "run/end_cause.h"

class DateTime;
class RunTape;
class SavedPrefs;
class SceneObject;

namespace Brixvale {

class RunRecord {
 public:
  // [SECTION] what the run drives, as the run scene's garages show it
  void DrivesVehicle(int index) { vehicle_ = index; }
  void CarriesWeapon(SceneObject* model, int index);

  // [SECTION] the end
  EndCause Cause() const { return cause_; }
  void SetCause(EndCause cause) { cause_ = cause; }
  void SetEndDate(const DateTime& localTime);
  bool Entered() const { return runId_ != 0; }  // the run has a best-runs row
  // Enters the run's best-runs row, or updates it in place; nothing is written when it holds what
  // was written last. district: where it ended; none keeps the one written last. Joins the
  // caller's batch of the run's other results.
  void Enter(SavedPrefs& prefs, float distance, int score, const char* district, EndCause cause);
  // The run took first place from an earlier best (a first run has nothing to beat).
  bool NewBest(const SavedPrefs& prefs) const;
  // The replay's result: how it ended and what was driven (the weapon only while its model shows).
  void NoteResult(RunTape& tape, EndCause cause, int score, float distance) const;

 private:
  EndCause cause_ = EndCause::None;  // what ended the run (the first cause of this end)
  std::string endDate_;              // local date and time the run ended
  std::int64_t runId_ = 0;           // the run's best-runs row (0: none yet)
  BestRun written_;                  // what was written last
  int vehicle_ = 0;
  Ref<SceneObject> weaponModel_;
  int weapon_ = -1;
};

}  // namespace Brixvale
