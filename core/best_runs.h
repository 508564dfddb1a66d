// BestRuns — the table of the ten best runs, best first: a higher score ranks first, then, at an
// equal score, the longer distance, then the run recorded earlier (the lower id). SavedPrefs keeps
// one and stores it beside the saved values; this class holds only the rows and their order.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// One finished run, as the best-runs table keeps it.
struct BestRun {
  std::int64_t id = 0;   // the run's row; 0: a run not entered yet (the table gives it one)
  std::string date;      // local date and time of its end, "2026-12-23 10:04:31"
  float distance = 0;    // units driven
  int score = 0;
  std::string vehicle;   // as the garage names it
  std::string weapon;    // as the weapon garage names it; empty: none on the roof
  std::string district;  // where it ended
  std::string cause;     // how it ended: "damage", "fuel", "roadblock" or "quit"

  bool SameResult(const BestRun& o) const;  // every value but the id alike
};

class BestRuns {
 public:
  static constexpr std::size_t kKept = 10;

  static bool Ahead(const BestRun& a, const BestRun& b);  // a ranks before b
  // A row the table can hold: a finite distance of 0 or more. False says why in reason.
  static bool Fit(const BestRun& run, std::string& reason);

  const std::vector<BestRun>& Rows() const { return rows_; }
  std::size_t Count() const { return rows_.size(); }
  // Enters run, or updates its row in place when run.id names one already entered; a run with
  // id 0 is given the next free id first (written back to run.id). Keeps the ten best. Its place
  // 1 … 10, or 0 when it is not among them.
  int Enter(BestRun& run);
  // Every row replaced by rows, ranked; their ids are given anew (1, 2 …) in the order they come,
  // so that equal runs keep that order. Only the ten best stay.
  void Assign(std::vector<BestRun> rows);
  // Rows as the store holds them (already ranked and given ids); the next free id goes past
  // lowestFreeId too (ids of rows the store keeps but cannot read).
  void Load(std::vector<BestRun> rows, std::int64_t lowestFreeId);
  int PlaceOf(std::int64_t id) const;  // 1 … 10, 0 when not in the table
  void Clear();

 private:
  void Rank();

  std::vector<BestRun> rows_;
  std::int64_t nextId_ = 1;
};
