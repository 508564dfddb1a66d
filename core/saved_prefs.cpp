/*
 * Holds the game's saved values and best runs in memory and mirrors changes into a SQLite file.
 * Open takes the folder's lock, loads the rows into values_ and runs_, and settles whether this
 * session may write; where it may not, the game plays on from memory. The getters read values_
 * alone, while Write and DeleteKey change memory first and then the row, through statements
 * prepared at opening. A Batch ties changes into one transaction: BeginBatch starts it,
 * KeepForUndo notes earlier values, and EndBatch commits, or rolls back and lets Undo restore
 * memory. Best runs go through the same groups.
 */
#include "core/saved_prefs.h"

#include <sqlite3.h>

#include <cfloat>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <exception>
#include <system_error>
#include <type_traits>

#include "core/log.h"
#include "core/saved_key_rules.h"

SavedPrefs::SavedPrefs() = default;
SavedPrefs::~SavedPrefs() { Close(); }

std::filesystem::path SavedPrefs::DefaultDir() {
  // A variable that is set but empty counts as unset. The path is just composed here; Open makes
  // the folder.
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::filesystem::path(xdg) / "brixvale";
  if (const char* home = std::getenv("HOME"); home && *home)
    return std::filesystem::path(home) / ".local" / "share" / "brixvale";
  return std::filesystem::current_path() / "brixvale-data";
}

// True means the store is loaded and open for writing. False still leaves a usable object that
// works in memory: loaded_ then tells whether values_ reflects what the folder holds, and inUse_
// and unwritable_ tell why nothing is stored.
bool SavedPrefs::Open(const std::filesystem::path& dir) {
  // Close comes before the clearing: dropping an open group puts its earlier values back into
  // values_, and those belong to the old store.
  Close();
  values_.clear();
  runs_.Clear();
  batchUndo_.clear();  // a group still open goes on in the new store, broken: nothing older to restore
  runs_.ForgetUndo();
  inUse_ = loaded_ = false;
  unwritable_.clear();
  file_.ForgetNewer();
  commits_ = 0;
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  file_.SetPath(dir / kFileName);
  // The folder test decides, not the result of create_directories; ec just supplies the reason for
  // the message.
  if (std::error_code isDir; !std::filesystem::is_directory(dir, isDir)) {
    if (std::filesystem::exists(dir, isDir)) {
      Log::Error("saved progress: ", dir.string(), " is not a folder; progress is kept in memory only");
      return false;
    }
    // No folder, no progress in it: nothing to read, and nowhere to write.
    unwritable_ = "the folder cannot be made: " + ec.message();
    loaded_ = true;
    Log::Error("saved progress in ", dir.string(), " cannot be written (", unwritable_,
               "): there is no progress there yet, and nothing of this session will be saved");
    return false;
  }
  std::string unlocked;
  // The lock is settled before any store file is opened or moved. InUse leaves loaded_ false,
  // since nothing was read; Unavailable still reads the store, but must not repair or write it.
  switch (file_.TakeLock(dir / kLockName, unlocked)) {
    case PrefsStoreFile::Lock::InUse:
      inUse_ = true;
      Log::Error("saved progress in ", dir.string(), " is in use by another running copy of the game; "
                 "this copy neither reads nor stores it");
      return false;
    case PrefsStoreFile::Lock::Unavailable: return ReadWithoutWriting(unlocked);  // another copy may be writing
    case PrefsStoreFile::Lock::Held: break;
  }
  // Nothing else has the files open now: what is wrong with them can be moved aside.
  file_.KeepAsideUnreadableSideFiles();
  file_.NoteAnEmptyStore();
  std::string damage = file_.ProblemOfStoreFile();
  if (damage.empty()) {
    if (OpenFile() && LoadAll()) {
      loaded_ = true;
      if (!file_.Newer()) return true;
      // A later game may have changed what its values mean: it gets its file back as it was.
      Log::Error("saved progress at ", FilePath().string(), " was written by a newer version of the game (store version ",
                 file_.Version(), ", this one knows ", kSchemaVersion, "): it is read but left as it is, and this session's "
                 "progress is kept in memory only");
      // values_ and runs_ stay filled after the connection closes, so the session plays on with
      // what the newer store held.
      CloseDb();
      file_.ReleaseLock();
      return false;
    }
    // A damage text means the contents are broken, and the file is moved aside below. Without one
    // the file itself is whole and must stay where it is, so it is read through a connection that
    // cannot write.
    damage = file_.Damage();
    if (damage.empty()) {
      // Whole, but not to be written here: read as it is.
      const std::string why = file_.Failure();
      CloseDb();
      values_.clear();
      // LoadAll reads the runs before the values, so a failure on the values can leave runs_
      // filled; the second read has to start from empty.
      runs_.Clear();
      file_.ForgetNewer();
      return ReadWithoutWriting(why);
    }
  }
  // Unreadable contents: keep the old file for inspection and start over.
  CloseDb();
  values_.clear();
  runs_.Clear();
  file_.ForgetNewer();
  // The connection is already closed here: a SQLite database must not be renamed while it is open.
  // The second attempt then works on a fresh file under the old name.
  file_.MoveAside(damage);
  if (OpenFile() && LoadAll()) {
    loaded_ = true;
    return true;
  }
  CloseDb();
  values_.clear();
  runs_.Clear();
  file_.ForgetNewer();
  file_.ReleaseLock();
  Log::Error("saved progress: cannot open a store at ", FilePath().string(), "; progress is kept in memory only");
  return false;
}

// Nothing may be written (why): the progress is read through a connection that writes nothing,
// and the session goes on with it in memory only. The lock, when held, stays held: one copy plays
// on one folder.
bool SavedPrefs::ReadWithoutWriting(const std::string& why) {
  unwritable_ = why.empty() ? "it cannot be opened to write" : why;
  const std::string where = FilePath().parent_path().string();
  std::error_code ec;
  // symlink_status does not follow a link, so a link whose target is gone counts as something
  // present and goes on to the read, instead of being reported as no progress yet.
  if (!std::filesystem::exists(std::filesystem::symlink_status(FilePath(), ec))) {
    loaded_ = true;
    Log::Error("saved progress in ", where, " cannot be written (", unwritable_,
               "): there is no progress there yet, and nothing of this session will be saved");
    return false;
  }
  if (file_.OpenReadOnly() && LoadAll()) {
    loaded_ = true;
    CloseDb();
    Log::Error("saved progress in ", where, " cannot be written (", unwritable_, "): the progress stored there is read",
               file_.UnreadLog() ? " without its last changes (its write-ahead log cannot be read here)" : "",
               ", but nothing of this session will be saved");
    return false;
  }
  // The reason is put together before CloseDb, while file_ still describes the failed read.
  const std::string problem = file_.Damage().empty() ? file_.Failure() : "it is damaged: " + file_.Damage();
  CloseDb();
  values_.clear();
  runs_.Clear();
  file_.ForgetNewer();
  Log::Error("saved progress in ", where, " cannot be written (", unwritable_, ") nor read (", problem,
             "): it is left as it is, and this session starts afresh and will not be saved");
  return false;
}

bool SavedPrefs::OpenFile() {
  if (!file_.Open()) return false;
  if (file_.Newer()) return true;  // read only: nothing will be written through statements
  if (!PrepareStatements() || !runs_.Prepare(file_)) return file_.Failed("preparing its statements");
  return true;
}

// The upsert keeps one row per key and replaces the type together with the value, so a key can
// change type. It relies on prefs having a unique key; without one SQLite refuses to prepare the
// ON CONFLICT clause. If the second statement fails, the first stays in upsert_ until CloseDb
// frees it.
bool SavedPrefs::PrepareStatements() {
  return sqlite3_prepare_v3(file_.Handle(), "INSERT INTO prefs(key, type, value) VALUES(?1, ?2, ?3) "
                                            "ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value",
                            -1, SQLITE_PREPARE_PERSISTENT, &upsert_, nullptr) == SQLITE_OK &&
         sqlite3_prepare_v3(file_.Handle(), "DELETE FROM prefs WHERE key = ?1", -1, SQLITE_PREPARE_PERSISTENT, &remove_,
                            nullptr) == SQLITE_OK;
}

// Turns the type and value columns into a Value. A row that does not fit gives Unreadable with a
// description, not a failure, so one bad row does not cost the player the others.
SavedPrefs::Value SavedPrefs::ValueOfRow(sqlite3_stmt* row) {
  // Both storage classes are taken before any column is read, because SQLite leaves
  // sqlite3_column_type undefined once a read has converted the value.
  const int typeStorage = sqlite3_column_type(row, 1), storage = sqlite3_column_type(row, 2);
  if (typeStorage != SQLITE_INTEGER) return Unreadable{"a type that is " + PrefsStoreFile::Described(row, 1, typeStorage)};
  switch (sqlite3_column_int64(row, 1)) {
    case 0: {
      if (storage != SQLITE_INTEGER) return Unreadable{"an int that is " + PrefsStoreFile::Described(row, 2, storage)};
      const sqlite3_int64 v = sqlite3_column_int64(row, 2);
      // Read as 64 bits and checked before narrowing: 3000000000 is above 2147483647, so it
      // becomes Unreadable instead of wrapping to a negative int.
      if (v < INT_MIN || v > INT_MAX) return Unreadable{"the int " + std::to_string(v) + ", outside 32 bits"};
      return static_cast<int>(v);
    }
    case 1: {
      if (storage != SQLITE_FLOAT && storage != SQLITE_INTEGER)
        return Unreadable{"a float that is " + PrefsStoreFile::Described(row, 2, storage)};
      const double v = sqlite3_column_double(row, 2);
      // The test is negated so that a NaN would fail it too, as infinity does. 1e39 is a valid
      // double but lies beyond FLT_MAX, about 3.4e38, and is refused before the cast.
      if (!(std::fabs(v) <= FLT_MAX)) return Unreadable{"the float " + PrefsStoreFile::TextOf(row, 2) + ", outside 32 bits"};
      return static_cast<float>(v);
    }
    case 2: {
      if (storage != SQLITE_TEXT) return Unreadable{"a string that is " + PrefsStoreFile::Described(row, 2, storage)};
      // The text is fetched before its byte count, the order SQLite asks for. Using the count
      // keeps a string with a zero byte inside whole.
      const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(row, 2));
      return std::string(text ? text : "", static_cast<std::size_t>(sqlite3_column_bytes(row, 2)));
    }
    default: return Unreadable{"the unknown type " + std::to_string(sqlite3_column_int64(row, 1))};
  }
}

// "an int", "a float", "a string"
static std::string WithArticle(SavedPrefs::Type t) {
  return std::string(t == SavedPrefs::Type::Int ? "an " : "a ") + SavedPrefs::TypeName(t);
}

bool SavedPrefs::LoadAll() {
  sqlite3* db = file_.Handle();
  // A table the store does not have is no failure: its part stays empty and loading still
  // succeeds.
  if (file_.RunsTableKnown() && !runs_.Load(file_)) return false;
  if (!file_.ValuesTableKnown()) return true;
  sqlite3_stmt* all = nullptr;
  if (sqlite3_prepare_v2(db, "SELECT key, type, value FROM prefs", -1, &all, nullptr) != SQLITE_OK)
    return file_.Failed("reading it");
  int rc;
  while ((rc = sqlite3_step(all)) == SQLITE_ROW) {
    const auto* key = reinterpret_cast<const char*>(sqlite3_column_text(all, 0));
    if (!key) continue;  // the table refuses a NULL key; a row without one has no reader
    const std::string name(key, static_cast<std::size_t>(sqlite3_column_bytes(all, 0)));
    Value value = ValueOfRow(all);
    if (const auto* bad = std::get_if<Unreadable>(&value))
      Log::Error("saved progress: '", name, "' holds ", bad->what,
                 "; it is left in the store as it is and its readers take their fallback");
    else if (const std::optional<Type> kept = rules_ ? rules_->TypeOf(name) : std::nullopt;
             kept && *kept != static_cast<Type>(value.index()))  // Type follows the variant's order
      Log::Error("saved progress: '", name, "' holds ", WithArticle(static_cast<Type>(value.index())), " where the game keeps ",
                 WithArticle(*kept), "; it is left in the store as it is and its readers take their fallback");
    // A value of the wrong type is kept as well: the typed getters skip it, and HasKey and ForEach
    // still show it. The move comes last because the messages above read from value.
    values_.insert_or_assign(name, std::move(value));
  }
  sqlite3_finalize(all);
  // The loop also ends on an error, so anything but SQLITE_DONE means a partial read; what was
  // gathered is dropped so that it cannot pass for the whole store.
  if (rc != SQLITE_DONE) {
    values_.clear();
    return file_.Failed("reading it");
  }
  if (!file_.Newer()) file_.Checkpoint();
  return true;
}

// The statements are finalized before the connection, which SQLite will not fully close while any
// remain. Finalizing a null statement does nothing, and the pointers are cleared, so repeated
// calls are harmless to them.
void SavedPrefs::CloseDb() {
  sqlite3_finalize(upsert_);
  sqlite3_finalize(remove_);
  upsert_ = remove_ = nullptr;
  runs_.Finalize();
  file_.Close();
}

void SavedPrefs::Close() {
  if (batchDepth_ > 0 && !batchBroken_) {
    // Closing the connection rolls the open transaction back; memory follows it.
    Log::Error("saved progress: the store was closed inside a group of sets; the group is dropped");
    // batchDepth_ is left alone because the Batch objects still alive count it down themselves.
    // The mark makes the outermost EndBatch undo whatever is set until then.
    batchBroken_ = true;
    Undo();
  }
  file_.Checkpoint();
  CloseDb();
  file_.ReleaseLock();  // last: the files are closed and whole
}

// [SECTION] the game's operations

int SavedPrefs::GetInt(std::string_view key, int fallback) const {
  // The fallback answers for a missing key, an unreadable value and a value of another type alike;
  // a stored float is not converted to an int.
  auto it = values_.find(key);
  if (it == values_.end()) return fallback;
  const int* v = std::get_if<int>(&it->second);
  return v ? *v : fallback;
}

float SavedPrefs::GetFloat(std::string_view key, float fallback) const {
  auto it = values_.find(key);
  if (it == values_.end()) return fallback;
  const float* v = std::get_if<float>(&it->second);
  return v ? *v : fallback;
}

std::string SavedPrefs::GetString(std::string_view key, std::string_view fallback) const {
  auto it = values_.find(key);
  if (it == values_.end()) return std::string(fallback);
  const std::string* v = std::get_if<std::string>(&it->second);
  return v ? *v : std::string(fallback);
}

// The view points into values_: setting, deleting or undoing this key, or reopening the store,
// ends its life. A missing key and an empty string both give an empty view; HasKey tells them
// apart.
std::string_view SavedPrefs::ViewString(std::string_view key) const {
  auto it = values_.find(key);
  const std::string* v = it == values_.end() ? nullptr : std::get_if<std::string>(&it->second);
  return v ? std::string_view(*v) : std::string_view();
}

// Also true for a value that is unreadable or of another type, where the typed getters still give
// their fallback.
bool SavedPrefs::HasKey(std::string_view key) const { return values_.find(key) != values_.end(); }

// For values the caller reads, changes and stores again. A missing key gives the fallback, but a
// value of another type gives none, so that it is not overwritten. If a key held the string 120,
// GetInt with fallback 0 would give 0, and adding 5 would store 5 over it.
template <class T> std::optional<T> SavedPrefs::ToChange(std::string_view key, T fallback) const {
  auto it = values_.find(key);
  if (it == values_.end()) return fallback;
  if (const T* v = std::get_if<T>(&it->second)) return *v;
  // The callers below use int and float alone; a further type would need its own case here.
  const Type wanted = std::is_same_v<T, int> ? Type::Int : Type::Float;
  if (const auto* bad = std::get_if<Unreadable>(&it->second))
    Log::Error("saved progress: '", key, "' holds ", bad->what, "; what the game worked out from it is not stored");
  else
    Log::Error("saved progress: '", key, "' holds ", WithArticle(static_cast<Type>(it->second.index())), " where the game keeps ",
               WithArticle(wanted), "; what the game worked out from it is not stored");
  return std::nullopt;
}

std::optional<int> SavedPrefs::IntToChange(std::string_view key, int fallback) const { return ToChange(key, fallback); }
std::optional<float> SavedPrefs::FloatToChange(std::string_view key, float fallback) const { return ToChange(key, fallback); }

void SavedPrefs::SetInt(std::string_view key, int value) { Write(key, value); }
void SavedPrefs::SetFloat(std::string_view key, float value) { Write(key, value); }
void SavedPrefs::SetString(std::string_view key, std::string_view value) { Write(key, std::string(value)); }

void SavedPrefs::Write(std::string_view key, const Value& v) {
  // Must run before values_ changes, as it copies the value found there.
  if (batchDepth_ > 0) KeepForUndo(key);
  auto it = values_.find(key);
  if (it == values_.end()) {
    values_.emplace(std::string(key), v);
  } else {
    if (const auto* bad = std::get_if<Unreadable>(&it->second))
      Log::Info("saved progress: '", key, "' held ", bad->what, "; the game's new value replaces it");
    else if (it->second.index() != v.index())
      Log::Info("saved progress: '", key, "' held ", WithArticle(static_cast<Type>(it->second.index())),
                "; the game's new value replaces it");
    it->second = v;
  }
  if (!Writing()) return;  // a broken group writes nothing more: it is rolled back whole
  sqlite3_stmt* s = upsert_;
  // SQLITE_STATIC makes SQLite keep the pointer without copying. The key and value outlive the
  // step, and the bindings are cleared at the end so the kept statement does not hold pointers
  // that have expired.
  sqlite3_bind_text(s, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
  // The stored type number is the variant's index: int 0, float 1, string 2. ValueOfRow reads the
  // same numbers, so reordering the variant would change the meaning of existing files.
  sqlite3_bind_int(s, 2, static_cast<int>(v.index()));
  // A finite float widens to double exactly, so the narrowing in ValueOfRow gives the same float
  // back.
  if (const int* i = std::get_if<int>(&v))
    sqlite3_bind_int(s, 3, *i);
  else if (const float* f = std::get_if<float>(&v))
    sqlite3_bind_double(s, 3, static_cast<double>(*f));
  else {
    const auto& str = std::get<std::string>(v);
    sqlite3_bind_text(s, 3, str.data(), static_cast<int>(str.size()), SQLITE_STATIC);
  }
  if (sqlite3_step(s) != SQLITE_DONE) {
    Log::Error("saved progress: could not store '", key, "': ", sqlite3_errmsg(file_.Handle()));
    // One failed row condemns its whole group. Outside a group the new value stays in memory
    // although the file does not have it.
    if (batchDepth_ > 0) batchBroken_ = true;
  } else if (batchDepth_ == 0) {
    // Outside a group the statement is a transaction of its own; inside one, EndBatch counts a
    // single commit for all its rows.
    ++commits_;
  }
  sqlite3_reset(s);
  sqlite3_clear_bindings(s);
}

// Deleting a key that is not there is fine: the map is left alone, and SQLite reports success for
// a DELETE that matches no row.
void SavedPrefs::DeleteKey(std::string_view key) {
  if (batchDepth_ > 0) KeepForUndo(key);
  auto it = values_.find(key);
  if (it != values_.end()) values_.erase(it);
  if (!Writing()) return;
  sqlite3_bind_text(remove_, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
  if (sqlite3_step(remove_) != SQLITE_DONE) {
    Log::Error("saved progress: ", sqlite3_errmsg(file_.Handle()));
    if (batchDepth_ > 0) batchBroken_ = true;
  }
  sqlite3_reset(remove_);
}

// [SECTION] grouped sets

SavedPrefs::Batch::Batch(SavedPrefs& prefs) : prefs_(prefs), exceptions_(std::uncaught_exceptions()) {
  prefs_.BeginBatch();
}

SavedPrefs::Batch::~Batch() {
  // Comparing with the count taken at construction singles out an exception thrown during this
  // group. A Batch made while another exception was unwinding starts at 1, and 1 > 1 is false, so
  // it can still commit.
  if (open_) prefs_.EndBatch(std::uncaught_exceptions() > exceptions_);
}

bool SavedPrefs::Batch::Commit() {
  // A second call repeats the first result and does not end another group.
  if (!open_) return stored_;
  open_ = false;
  stored_ = prefs_.EndBatch(false);
  return stored_;
}

// Nested groups join the outermost: just the depth rises, and they share one transaction, one undo
// list and one broken mark.
void SavedPrefs::BeginBatch() {
  if (batchDepth_++ > 0) return;
  batchBroken_ = false;
  batchUndo_.clear();
  runs_.ForgetUndo();
  // IMMEDIATE takes the write lock now, so that a busy store fails here and not at the commit.
  if (file_.Connected() && !file_.ExecOrLog("BEGIN IMMEDIATE")) batchBroken_ = true;
}

// Only the outermost call commits. With two groups open, the inner one takes the depth from 2 to 1
// and returns whether the group is still unbroken, which is not yet a promise that it will be
// stored.
bool SavedPrefs::EndBatch(bool abandon) {
  if (batchDepth_ == 0) return false;
  if (abandon && !batchBroken_) {
    Log::Error("saved progress: a group of sets was left by an exception; it is dropped");
    batchBroken_ = true;
  }
  if (--batchDepth_ > 0) return !batchBroken_;
  bool stored = !batchBroken_;
  // Without a connection there is nothing to commit, and an unbroken group still returns true: its
  // changes stand in memory.
  if (file_.Connected()) {
    if (stored && !file_.ExecOrLog("COMMIT")) stored = false;
    if (stored) ++commits_;
    // A failed statement or commit may already have ended the transaction.
    if (!stored && !sqlite3_get_autocommit(file_.Handle())) file_.ExecOrLog("ROLLBACK");
  }
  if (!stored) {
    // The count is taken before Undo empties the list.
    Log::Error("saved progress: a group of ", static_cast<int>(batchUndo_.size()),
               " keys was not stored; they keep their values from before it");
    Undo();
  }
  batchUndo_.clear();
  runs_.ForgetUndo();
  batchBroken_ = false;
  return stored;
}

void SavedPrefs::KeepForUndo(std::string_view key) {
  if (batchUndo_.find(key) != batchUndo_.end()) return;  // the first value seen is the one before the group
  auto it = values_.find(key);
  // An empty optional records that the key did not exist, which tells Undo to erase it. For a key
  // going 10, 20, 30 within a group, 10 is what is kept.
  batchUndo_.emplace(std::string(key), it == values_.end() ? std::nullopt : std::optional<Value>(it->second));
}

// Restores memory alone; the file's side is undone by the ROLLBACK in EndBatch or by closing the
// connection.
void SavedPrefs::Undo() {
  for (auto& [key, before] : batchUndo_) {
    if (before)
      values_.insert_or_assign(key, std::move(*before));
    else
      values_.erase(key);
  }
  batchUndo_.clear();
  runs_.Undo();
}

// [SECTION] best runs

int SavedPrefs::RecordRun(BestRun& run) {
  std::string why;
  if (!BestRuns::Fit(run, why)) {
    Log::Error("saved progress: a run was not entered among the best runs: ", why);
    return 0;
  }
  Batch group(*this);
  // Comes after the Batch is made, because an outermost BeginBatch forgets the runs' undo state,
  // and before Enter changes the table.
  runs_.KeepForUndo();
  runs_.Enter(run);
  WriteRuns();
  group.Commit();
  // Looked up after the commit, so that a group that was rolled back is answered from the restored
  // table. Inside an outer group the place is provisional until that group ends.
  return runs_.Table().PlaceOf(run.id);
}

bool SavedPrefs::ReplaceBestRuns(std::vector<BestRun> rows) {
  std::string why;
  // Every row is checked before the group opens, so one bad row leaves both the table and the file
  // untouched.
  for (std::size_t i = 0; i < rows.size(); ++i)
    if (!BestRuns::Fit(rows[i], why)) {
      Log::Error("saved progress: the best runs were not replaced: run ", i + 1, " of ", rows.size(), ": ", why);
      return false;
    }
  Batch group(*this);
  runs_.KeepForUndo();
  runs_.Replace(std::move(rows));
  // The old rows go first and the new ones follow in the same transaction, so a failure in between
  // brings the old rows back.
  if (Writing() && !runs_.DeleteEveryFileRow(file_)) batchBroken_ = true;
  WriteRuns();
  return group.Commit();
}

// The file follows the table. Always inside a group.
void SavedPrefs::WriteRuns() {
  // Not in memory only, nor in a group that is rolled back whole.
  if (Writing() && !runs_.Write(file_)) batchBroken_ = true;
}

void SavedPrefs::ForEach(const std::function<void(const std::string&, Type, const std::string&)>& visit) const {
  // visit runs while values_ is being walked, so it must not set or delete keys.
  for (const auto& [key, v] : values_) {
    if (const int* i = std::get_if<int>(&v)) {
      visit(key, Type::Int, std::to_string(*i));
    } else if (const float* f = std::get_if<float>(&v)) {
      char buf[32];
      // to_chars writes the shortest digits that read back to the same float, whatever the locale:
      // 0.1f comes out as 0.1. That form fits well within 32 characters.
      auto r = std::to_chars(buf, buf + sizeof buf, *f);
      visit(key, Type::Float, std::string(buf, r.ptr));
    } else if (const auto* text = std::get_if<std::string>(&v)) {
      visit(key, Type::String, *text);
    } else {
      visit(key, Type::Unreadable, std::get<Unreadable>(v).what);
    }
  }
}

const char* SavedPrefs::TypeName(Type t) {
  switch (t) {
    case Type::Int: return "int";
    case Type::Float: return "float";
    case Type::String: return "string";
    case Type::Unreadable: return "unreadable";
  }
  return "?";
}

// [SECTION] the whole store at once

std::vector<SavedPrefs::Entry> SavedPrefs::Values(std::vector<std::pair<std::string, std::string>>* unreadable) const {
  std::vector<Entry> out;
  out.reserve(values_.size());
  for (const auto& [key, v] : values_) {
    if (const int* i = std::get_if<int>(&v))
      out.push_back({key, *i});
    else if (const float* f = std::get_if<float>(&v))
      out.push_back({key, *f});
    else if (const auto* text = std::get_if<std::string>(&v))
      out.push_back({key, *text});
    else if (unreadable)
      unreadable->emplace_back(key, std::get<Unreadable>(v).what);
  }
  return out;
}

// Makes the values exactly those in entries, in one group: either all of it is stored or the
// earlier values stay. Keys not listed are deleted, unreadable ones included; the best runs are
// not touched. If a key is listed twice, the later entry wins.
bool SavedPrefs::ReplaceAll(const std::vector<Entry>& entries) {
  std::map<std::string_view, const Stored*, std::less<>> wanted;
  for (const Entry& e : entries) wanted.emplace(e.key, &e.value);
  // The keys are copied out first because DeleteKey erases from values_, which would upset a loop
  // walking it.
  std::vector<std::string> gone;
  for (const auto& [key, v] : values_)
    if (wanted.find(key) == wanted.end()) gone.push_back(key);
  Batch all(*this);
  for (const std::string& key : gone) DeleteKey(key);
  for (const Entry& e : entries)
    std::visit([&](const auto& value) { Write(e.key, value); }, e.value);
  return all.Commit();
}

std::optional<std::filesystem::path> SavedPrefs::KeepCopy(const std::filesystem::path& file, std::string_view label,
                                                          std::string& error) {
  // Works from the file it is given, not from the values in memory.
  return PrefsStoreFile::KeepCopy(file, label, error);
}
