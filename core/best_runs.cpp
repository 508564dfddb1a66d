/*
 * Keeps the rows sorted and cut to kKept: Enter, Assign and Load change rows_ and then call Rank,
 * so a run's place is its index plus one. The ids serve twice, to recognise a run entered again
 * and to break ties, and therefore nextId_ is kept above the ids of the rows taken in.
 */
#include "core/best_runs.h"

#include <algorithm>
#include <cmath>

bool BestRun::SameResult(const BestRun& o) const {
  return date == o.date && distance == o.distance && score == o.score && vehicle == o.vehicle && weapon == o.weapon &&
         district == o.district && cause == o.cause;
}

// Distances must not be NaN, which Fit refuses: it would break the strict ordering
// std::stable_sort relies on.
bool BestRuns::Ahead(const BestRun& a, const BestRun& b) {
  if (a.score != b.score) return a.score > b.score;
  if (a.distance != b.distance) return a.distance > b.distance;
  return a.id < b.id;
}

bool BestRuns::Fit(const BestRun& run, std::string& reason) {
  if (!std::isfinite(run.distance) || run.distance < 0) {
    reason = "its distance is not a finite number of 0 or more";
    return false;
  }
  return true;
}

void BestRuns::Rank() {
  std::stable_sort(rows_.begin(), rows_.end(), Ahead);
  if (rows_.size() > kKept) rows_.resize(kKept);
}

int BestRuns::Enter(BestRun& run) {
  if (run.id <= 0) run.id = nextId_;
  // With nextId_ at 5, a run that brings id 9 moves it to 10, while one with id 3 leaves it.
  nextId_ = std::max(nextId_, run.id + 1);
  const auto same = std::find_if(rows_.begin(), rows_.end(), [&](const BestRun& r) { return r.id == run.id; });
  if (same != rows_.end())
    *same = run;  // the same run over again (revived): one row
  else
    rows_.push_back(run);
  Rank();
  // Looked up after the cut, so a run that Rank has just dropped gives 0.
  return PlaceOf(run.id);
}

void BestRuns::Assign(std::vector<BestRun> rows) {
  rows_ = std::move(rows);
  std::int64_t id = 1;
  for (BestRun& r : rows_) r.id = id++;
  nextId_ = id;
  Rank();
}

void BestRuns::Load(std::vector<BestRun> rows, std::int64_t lowestFreeId) {
  rows_ = std::move(rows);
  nextId_ = std::max<std::int64_t>(lowestFreeId, 1);
  for (const BestRun& r : rows_) nextId_ = std::max(nextId_, r.id + 1);
  Rank();
}

int BestRuns::PlaceOf(std::int64_t id) const {
  for (std::size_t i = 0; i < rows_.size(); ++i)
    if (rows_[i].id == id) return static_cast<int>(i) + 1;
  return 0;
}

void BestRuns::Clear() {
  rows_.clear();
  nextId_ = 1;
}
