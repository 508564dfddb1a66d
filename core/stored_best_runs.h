// StoredBestRuns — the best runs (BestRuns) as SavedPrefs keeps them in its file's best_runs table:
// the readable rows loaded as the store opens, the file's rows brought in step with the table
// after each change, and the table as it was before an open group of sets, to go back to when the
// group is not stored. SavedPrefs owns one and decides when each change is committed; a row the
// game cannot read is logged and left in the file as it is.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "core/best_runs.h"

class PrefsStoreFile;
struct sqlite3_stmt;

class StoredBestRuns {
 public:
  StoredBestRuns() = default;
  ~StoredBestRuns();  // its statements finalized
  StoredBestRuns(const StoredBestRuns&) = delete;
  StoredBestRuns& operator=(const StoredBestRuns&) = delete;

  const BestRuns& Table() const { return runs_; }

  // [SECTION] the file
  // Its statements, on a store opened for writing; false when SQLite refuses one (its error is the
  // file's last).
  bool Prepare(PrefsStoreFile& file);
  void Finalize();  // before the file's connection closes
  // The file's readable rows into the table; false, through file.Failed, when they cannot be read.
  bool Load(PrefsStoreFile& file);
  void Clear();  // nothing read from a file
  // The file's rows follow the table: rows that left it go, every row kept is written. Always inside
  // a group; false, logged, when a statement fails (the group is then rolled back whole).
  bool Write(PrefsStoreFile& file);
  bool DeleteEveryFileRow(PrefsStoreFile& file);  // readable or not; false, logged, when refused

  // [SECTION] changes, inside a group of sets
  int Enter(BestRun& run) { return runs_.Enter(run); }  // BestRuns::Enter
  // Every row replaced by rows (BestRuns::Assign); none of the file's rows is to be kept.
  void Replace(std::vector<BestRun> rows);
  void KeepForUndo();  // the table as it is, when the open group first touches it
  void Undo();         // back to the table before the group, if it touched it
  void ForgetUndo();   // the group is over

 private:
  BestRuns runs_;
  std::vector<std::int64_t> fileIds_;  // the readable rows the file holds (unreadable ones stay as they are)
  struct Before {
    BestRuns runs;
    std::vector<std::int64_t> fileIds;
  };
  std::optional<Before> undo_;  // the table before the open group touched it
  sqlite3_stmt* upsert_ = nullptr;
  sqlite3_stmt* remove_ = nullptr;
};
