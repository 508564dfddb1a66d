/*
 * Moves the best runs between the table in memory and an SQLite table, with fileIds_ recording
 * which readable rows the file holds. Load fills both; Write compares them, deletes the rows that
 * left and upserts the rest, using the statements Prepare made. KeepForUndo copies the table and
 * the ids together before a change, and Undo puts both back, so that they match a file that was
 * rolled back.
 */
#include "core/stored_best_runs.h"

#include <sqlite3.h>

#include <algorithm>
#include <cfloat>
#include <climits>
#include <string>
#include <utility>

#include "core/log.h"
#include "core/prefs_store_file.h"

StoredBestRuns::~StoredBestRuns() { Finalize(); }

// [SECTION] the file

bool StoredBestRuns::Prepare(PrefsStoreFile& file) {
  return sqlite3_prepare_v3(file.Handle(),
                            "INSERT INTO best_runs(id, date, distance, score, vehicle, weapon, district, cause) "
                            "VALUES(?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8) ON CONFLICT(id) DO UPDATE SET date = excluded.date, "
                            "distance = excluded.distance, score = excluded.score, vehicle = excluded.vehicle, "
                            "weapon = excluded.weapon, district = excluded.district, cause = excluded.cause",
                            -1, SQLITE_PREPARE_PERSISTENT, &upsert_, nullptr) == SQLITE_OK &&
         sqlite3_prepare_v3(file.Handle(), "DELETE FROM best_runs WHERE id = ?1", -1, SQLITE_PREPARE_PERSISTENT,
                            &remove_, nullptr) == SQLITE_OK;
}

void StoredBestRuns::Finalize() {
  // SQLite ignores a null statement, so this also serves after a Prepare that failed halfway, and
  // the nulls let the destructor call it again.
  sqlite3_finalize(upsert_);
  sqlite3_finalize(remove_);
  upsert_ = remove_ = nullptr;
}

bool StoredBestRuns::Load(PrefsStoreFile& file) {
  sqlite3* db = file.Handle();
  sqlite3_stmt* all = nullptr;
  // A newer store may lack the table: nothing to read then.
  if (sqlite3_prepare_v2(db, "SELECT id, date, distance, score, vehicle, weapon, district, cause FROM best_runs", -1,
                         &all, nullptr) != SQLITE_OK)
    return file.Newer() ? true : file.Failed("reading its best runs");
  std::vector<BestRun> rows;
  std::int64_t highestId = 0;
  int rc;
  while ((rc = sqlite3_step(all)) == SQLITE_ROW) {
    const std::int64_t id = sqlite3_column_int64(all, 0);
    // Unreadable rows count too: with ids 1, 2 and an unreadable 7, runs_.Load is given 8, not 3,
    // which would in time reach the row being left alone.
    highestId = std::max(highestId, id);
    std::string what;
    auto text = [&](int column, const char* name) {
      // Asked before sqlite3_column_text, which may convert the value and leave the reported type
      // undefined.
      const int storage = sqlite3_column_type(all, column);
      if (storage != SQLITE_TEXT && what.empty()) what = std::string("a ") + name + " that is " + PrefsStoreFile::Described(all, column, storage);
      const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(all, column));
      return storage == SQLITE_TEXT && t ? std::string(t, static_cast<std::size_t>(sqlite3_column_bytes(all, column)))
                                         : std::string();
    };
    BestRun run;
    run.id = id;
    run.date = text(1, "date");
    const int distanceStorage = sqlite3_column_type(all, 2);
    const double distance = sqlite3_column_double(all, 2);
    // Whole numbers may be stored as integers, so both storages pass. The range test is negated so
    // that a NaN would fail it; 1e39, fine as a double, is refused as beyond a float.
    if (what.empty() && distanceStorage != SQLITE_FLOAT && distanceStorage != SQLITE_INTEGER)
      what = "a distance that is " + PrefsStoreFile::Described(all, 2, distanceStorage);
    else if (what.empty() && !(distance >= 0 && distance <= FLT_MAX))
      what = "the distance " + PrefsStoreFile::TextOf(all, 2) + ", not a float of 0 or more";
    run.distance = static_cast<float>(distance);
    const int scoreStorage = sqlite3_column_type(all, 3);
    const sqlite3_int64 score = sqlite3_column_int64(all, 3);
    if (what.empty() && scoreStorage != SQLITE_INTEGER)
      what = "a score that is " + PrefsStoreFile::Described(all, 3, scoreStorage);
    else if (what.empty() && (score < INT_MIN || score > INT_MAX))
      what = "the score " + std::to_string(score) + ", outside 32 bits";
    run.score = static_cast<int>(score);
    run.vehicle = text(4, "vehicle");
    run.weapon = text(5, "weapon");
    run.district = text(6, "district");
    run.cause = text(7, "cause");
    if (!what.empty()) {
      Log::Error("saved progress: best run ", id, " holds ", what,
                 "; it is left in the store as it is and the table goes on without it");
      // Its id stays out of fileIds_, so the delete pass in Write does not see this row.
      continue;
    }
    fileIds_.push_back(id);
    rows.push_back(std::move(run));
  }
  sqlite3_finalize(all);
  // A read cut short leaves runs_ untouched: the rows gathered so far are dropped with their ids.
  if (rc != SQLITE_DONE) {
    fileIds_.clear();
    return file.Failed("reading its best runs");
  }
  // Rows past the tenth (an edited file) are no longer kept: the next write drops them.
  runs_.Load(std::move(rows), highestId + 1);
  return true;
}

void StoredBestRuns::Clear() {
  runs_.Clear();
  fileIds_.clear();
}

// With fileIds_ at 1, 2, 3 and a table of 2, 3, 4, row 1 is deleted, 2, 3 and 4 are upserted, and
// fileIds_ becomes 2, 3, 4.
bool StoredBestRuns::Write(PrefsStoreFile& file) {
  sqlite3* db = file.Handle();
  bool broken = false;
  const auto& rows = runs_.Rows();
  auto step = [&](sqlite3_stmt* s) {
    if (sqlite3_step(s) != SQLITE_DONE) {
      Log::Error("saved progress: could not store the best runs: ", sqlite3_errmsg(db));
      broken = true;
    }
    // A statement must be reset before it can be bound and run for the next row.
    sqlite3_reset(s);
    sqlite3_clear_bindings(s);
  };
  for (const std::int64_t id : fileIds_) {
    if (broken) return false;
    if (std::any_of(rows.begin(), rows.end(), [&](const BestRun& r) { return r.id == id; })) continue;
    sqlite3_bind_int64(remove_, 1, id);
    step(remove_);
  }
  for (const BestRun& r : rows) {
    if (broken) return false;
    sqlite3_stmt* s = upsert_;
    sqlite3_bind_int64(s, 1, r.id);
    // SQLITE_STATIC makes SQLite read the strings in place, which holds because the rows do not
    // change before step has run and cleared the bindings.
    sqlite3_bind_text(s, 2, r.date.data(), static_cast<int>(r.date.size()), SQLITE_STATIC);
    sqlite3_bind_double(s, 3, static_cast<double>(r.distance));
    sqlite3_bind_int(s, 4, r.score);
    const std::string* texts[] = {&r.vehicle, &r.weapon, &r.district, &r.cause};
    for (int i = 0; i < 4; ++i)
      sqlite3_bind_text(s, 5 + i, texts[i]->data(), static_cast<int>(texts[i]->size()), SQLITE_STATIC);
    step(s);
  }
  fileIds_.clear();
  for (const BestRun& r : rows) fileIds_.push_back(r.id);
  return !broken;  // the last statement may have failed too
}

bool StoredBestRuns::DeleteEveryFileRow(PrefsStoreFile& file) { return file.ExecOrLog("DELETE FROM best_runs"); }

// [SECTION] changes, inside a group of sets

void StoredBestRuns::Replace(std::vector<BestRun> rows) {
  runs_.Assign(std::move(rows));
  // With no ids the next Write deletes nothing, so old rows with other ids leave the file only
  // through DeleteEveryFileRow.
  fileIds_.clear();
}

void StoredBestRuns::KeepForUndo() {
  // Later changes in a group keep the first copy. One left over from an earlier group would block
  // the new one, hence ForgetUndo.
  if (!undo_) undo_ = Before{runs_, fileIds_};
}

void StoredBestRuns::Undo() {
  if (undo_) {
    runs_ = std::move(undo_->runs);
    fileIds_ = std::move(undo_->fileIds);
    undo_.reset();
  }
}

void StoredBestRuns::ForgetUndo() { undo_.reset(); }
