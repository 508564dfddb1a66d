/*
 * Keeps the game's saved values and best runs in memory and mirrors each change into an SQLite
 * file. Open takes a lock, checks the file, upgrades it and loads it; a damaged file is moved
 * aside for a fresh one, and when no store can be used the object goes on in memory with db_ null.
 * Reads are answered from memory, while Write, DeleteKey and WriteRuns change memory first and
 * then the file. A Batch makes several changes one transaction and keeps the earlier values, so
 * that a failure puts memory and file back together. The lock must be held before the files are
 * touched and is let go after they are closed.
 */
#include "core/saved_prefs.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cfloat>
#include <charconv>
#include <chrono>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <exception>
#include <fstream>
#include <system_error>

#include "core/log.h"

// One connection and the four statements its writes reuse. OpenFile creates it and CloseDb frees
// it. For a newer store the statements stay null, which holds because Open closes that connection
// before any set can reach it.
struct SavedPrefs::Db {
  sqlite3* handle = nullptr;
  sqlite3_stmt* upsert = nullptr;
  sqlite3_stmt* remove = nullptr;
  sqlite3_stmt* upsertRun = nullptr;
  sqlite3_stmt* removeRun = nullptr;
};

namespace {
// Durable sets (synced before they return) and a write-ahead log checkpointed every hundred pages
// (about 400 KB): the store is a few pages, so a checkpoint is two short syncs.
constexpr const char* kSettings[] = {"PRAGMA journal_mode=WAL", "PRAGMA synchronous=FULL",
                                     "PRAGMA wal_autocheckpoint=100"};
// The value column has no declared type, so SQLite stores each value in the kind it was bound with
// and ValueOfRow can check that kind against the type column.
constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value)";
constexpr const char* kCreateRunsTable =
    "CREATE TABLE IF NOT EXISTS best_runs (id INTEGER PRIMARY KEY, date TEXT NOT NULL, distance REAL NOT NULL, "
    "score INTEGER NOT NULL, vehicle TEXT NOT NULL, weapon TEXT NOT NULL, district TEXT NOT NULL, cause TEXT NOT NULL)";

// The columns the statements and the loaders rely on, as the tables are created.
struct Column {
  const char* name;
  const char* type;
  int notNull, primaryKey;
};
// Must change together with the CREATE statements above: a difference makes CheckFile take the
// game's own file for a damaged one and move it aside.
constexpr std::array<Column, 3> kPrefsShape{{{"key", "TEXT", 1, 1}, {"type", "INTEGER", 1, 0}, {"value", "", 0, 0}}};
// The id is declared without NOT NULL, so SQLite reports 0 for that flag although it is the
// primary key.
constexpr std::array<Column, 8> kRunsShape{{{"id", "INTEGER", 0, 1},
                                            {"date", "TEXT", 1, 0},
                                            {"distance", "REAL", 1, 0},
                                            {"score", "INTEGER", 1, 0},
                                            {"vehicle", "TEXT", 1, 0},
                                            {"weapon", "TEXT", 1, 0},
                                            {"district", "TEXT", 1, 0},
                                            {"cause", "TEXT", 1, 0}}};

// Unknown is kept apart from Other because a failed query says nothing about the layout: Failed
// then judges by SQLite's error code whether the file is damaged.
enum class Shape { Absent, Same, Other, Unknown };

// Whether table is there with the columns of shape (Unknown: SQLite could not say).
template <std::size_t N>
Shape ShapeOf(sqlite3* db, const char* table, const std::array<Column, N>& shape) {
  sqlite3_stmt* s = nullptr;
  if (sqlite3_prepare_v2(db, "SELECT name, type, \"notnull\", pk FROM pragma_table_info(?1)", -1, &s, nullptr) != SQLITE_OK)
    return Shape::Unknown;
  sqlite3_bind_text(s, 1, table, -1, SQLITE_STATIC);
  std::size_t columns = 0;
  bool same = true;
  int rc;
  while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
    const auto* name = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
    const auto* type = reinterpret_cast<const char*>(sqlite3_column_text(s, 1));
    // Columns past the expected ones are only counted, so the index stays inside shape; the count
    // alone then makes the result Other.
    if (columns < shape.size()) {
      const Column& c = shape[columns];
      same = same && name && type && std::strcmp(name, c.name) == 0 && std::strcmp(type, c.type) == 0 &&
             sqlite3_column_int(s, 2) == c.notNull && sqlite3_column_int(s, 3) == c.primaryKey;
    }
    ++columns;
  }
  sqlite3_finalize(s);
  if (rc != SQLITE_DONE) return Shape::Unknown;
  if (columns == 0) return Shape::Absent;
  return columns == shape.size() && same ? Shape::Same : Shape::Other;
}

// Reports failure through ok, because 0 is a valid answer: it is the version of a file in which
// none was set.
int UserVersion(sqlite3* db, bool& ok) {
  sqlite3_stmt* s = nullptr;
  int version = 0;
  ok = sqlite3_prepare_v2(db, "PRAGMA user_version", -1, &s, nullptr) == SQLITE_OK && sqlite3_step(s) == SQLITE_ROW;
  if (ok) version = sqlite3_column_int(s, 0);
  sqlite3_finalize(s);
  return version;
}

bool Exec(sqlite3* db, const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }

bool ExecOrLog(sqlite3* db, const char* sql) {
  if (Exec(db, sql)) return true;
  Log::Error("saved progress: ", sqlite3_errmsg(db), " (", sql, ")");
  return false;
}

// UTC, so the names of copies kept aside do not depend on the machine's time zone. The text is 15
// characters long and fits the buffer.
std::string Timestamp() {
  const std::time_t now = std::time(nullptr);
  std::tm tm{};
  gmtime_r(&now, &tm);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &tm);
  return buf;
}

std::filesystem::path WithSuffix(std::filesystem::path p, const std::string& suffix) {
  p += suffix;
  return p;
}

// Looks at the link itself and not at its target, so a dangling symbolic link also counts as a
// name in use.
bool Exists(const std::filesystem::path& p) {
  std::error_code ec;
  return std::filesystem::exists(std::filesystem::symlink_status(p, ec));
}

// "<file>.damaged-<UTC time>", with "-2", "-3" … when an earlier copy of the same second (or its
// side files) holds that name: a copy kept aside is never replaced.
std::filesystem::path AsideName(const std::filesystem::path& file) {
  // The side files' names are tested too, since MoveAside gives them this same name with their
  // suffix. With the plain stamp and "-2" taken, the third turn gives "-3".
  const std::string stamp = ".damaged-" + Timestamp();
  for (int n = 1;; ++n) {
    const auto aside = WithSuffix(file, n == 1 ? stamp : stamp + "-" + std::to_string(n));
    if (!Exists(aside) && !Exists(WithSuffix(aside, "-wal")) && !Exists(WithSuffix(aside, "-shm"))) return aside;
  }
}

// The first bytes of a file (fewer when it is shorter).
std::string Head(const std::filesystem::path& p, std::size_t n) {
  // A file that cannot be opened gives an empty string, as nothing is read.
  std::ifstream in(p, std::ios::binary);
  std::string bytes(n, '\0');
  in.read(bytes.data(), static_cast<std::streamsize>(n));
  bytes.resize(static_cast<std::size_t>(std::max<std::streamsize>(in.gcount(), 0)));
  return bytes;
}

// Needs four bytes from at on. The bytes 37 7f 06 82 give 0x377f0682; without the cast to unsigned
// char, a byte of 0x80 or more would be sign-extended where char is signed and spoil the upper
// bits.
std::uint32_t BigEndian32(const std::string& b, std::size_t at) {
  std::uint32_t v = 0;
  for (std::size_t i = 0; i < 4; ++i) v = v << 8 | static_cast<unsigned char>(b[at + i]);
  return v;
}

// What is wrong with a write-ahead log or shared-memory file SQLite would read; empty when nothing.
// A log whose header is not SQLite's holds nothing SQLite can replay; the shared-memory index is
// rebuilt from the log, but one that is neither SQLite's nor blank is not ours to trust.
std::string ProblemOfSideFile(const std::filesystem::path& p, bool wal) {
  std::error_code ec;
  const auto status = std::filesystem::status(p, ec);
  if (!std::filesystem::exists(status)) return {};
  if (!std::filesystem::is_regular_file(status)) return "it is not a file";
  // An empty side file is no problem, as there is nothing in it to replay.
  const auto size = std::filesystem::file_size(p, ec);
  if (ec || size == 0) return {};
  constexpr std::uint32_t kWalFormat = 3007000;
  if (wal) {
    const std::string h = Head(p, 32);
    // A log shorter than its header gets a magic of 0, which fails the first test, so the read at
    // offset 4 below happens only with all 32 bytes present.
    const std::uint32_t magic = h.size() == 32 ? BigEndian32(h, 0) : 0;
    if ((magic == 0x377f0682 || magic == 0x377f0683) && BigEndian32(h, 4) == kWalFormat) return {};
    return "its header is not a write-ahead log's";
  }
  const std::string h = Head(p, 136);  // the index header, twice, and the checkpoint info
  std::uint32_t version = 0;
  if (h.size() >= 4) std::memcpy(&version, h.data(), 4);  // written in the machine's byte order
  if (version == kWalFormat || h.find_first_not_of('\0') == std::string::npos) return {};
  return "its header is not a shared-memory index's";
}

std::string Clip(std::string text, std::size_t most) {
  if (text.size() > most) text = text.substr(0, most) + "…";
  return text;
}

// Asking for the text can convert the column's value in place, so a caller must read the column's
// storage kind first.
std::string TextOf(sqlite3_stmt* row, int column) {
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(row, column));
  return text ? Clip(text, 40) : "";
}

// The stored value as text, with its kind (read before any conversion), for a line about a value
// the game cannot read.
std::string Described(sqlite3_stmt* row, int column, int storage) {
  // Binary data is not read as text; only its length is told.
  const std::string value = storage == SQLITE_BLOB ? "" : TextOf(row, column);
  switch (storage) {
    case SQLITE_INTEGER: return "the integer " + value;
    case SQLITE_FLOAT: return "the number " + value;
    case SQLITE_TEXT: return "the text '" + value + "'";
    case SQLITE_BLOB: return std::to_string(sqlite3_column_bytes(row, column)) + " bytes of binary data";
    default: return "no value (NULL)";
  }
}
}  // namespace

SavedPrefs::SavedPrefs() = default;
SavedPrefs::~SavedPrefs() { Close(); }

std::filesystem::path SavedPrefs::DefaultDir() {
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::filesystem::path(xdg) / "brixvale";
  if (const char* home = std::getenv("HOME"); home && *home)
    return std::filesystem::path(home) / ".local" / "share" / "brixvale";
  return std::filesystem::current_path() / "brixvale-data";
}

// Returns true only when the store is open for writing. After false the object still works, in
// memory: empty if the file is in use or cannot be opened, with the loaded values if it is a newer
// store. An open store is closed first, so this can also switch folders.
bool SavedPrefs::Open(const std::filesystem::path& dir) {
  Close();
  values_.clear();
  runs_.Clear();
  fileRunIds_.clear();
  batchUndo_.clear();  // a group still open goes on in the new store, broken: nothing older to restore
  runsUndo_.reset();
  inUse_ = newer_ = false;
  commits_ = 0;
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  // Set before the lock is tried, as the steps and messages that follow all use this path.
  path_ = dir / kFileName;
  if (!TakeLock(dir)) {
    Log::Error("saved progress in ", dir.string(), " is in use by another running copy of the game; "
               "this copy neither reads nor stores it");
    return false;
  }
  // Nothing else has the files open now: what is wrong with them can be moved aside.
  KeepAsideUnreadableSideFiles();
  // Runs before OpenFile, which creates a missing file and would make a first start look like an
  // emptied store.
  NoteAnEmptyStore();
  std::string damage = ProblemOfStoreFile();
  if (damage.empty()) {
    if (OpenFile() && LoadAll()) {
      if (!newer_) return true;
      // A later game may have changed what its values mean: it gets its file back as it was.
      Log::Error("saved progress at ", path_.string(), " was written by a newer version of the game (store version ",
                 version_, ", this one knows ", kSchemaVersion, "): it is read but left as it is, and this session's "
                 "progress is kept in memory only");
      // Only the connection and the lock go; the values stay in memory. With db_ null later sets
      // do not reach the newer file.
      CloseDb();
      ReleaseLock();
      return false;
    }
    // Still empty when the failure was not damage, such as a busy or read-only file. The file then
    // stays in place and the session goes on in memory.
    damage = damage_;
  }
  if (!damage.empty()) {
    // Unreadable contents: keep the old file for inspection and start over.
    CloseDb();
    values_.clear();
    runs_.Clear();
    fileRunIds_.clear();
    newer_ = false;
    MoveAside(damage);
    // Tried once more only. If the file could not be moved aside, the same damage is found again
    // and the code below gives up on the file.
    if (OpenFile() && LoadAll()) return true;
  }
  CloseDb();
  values_.clear();
  runs_.Clear();
  fileRunIds_.clear();
  newer_ = false;
  ReleaseLock();
  Log::Error("saved progress: cannot open a store at ", path_.string(), "; progress is kept in memory only");
  return false;
}

// An empty file with nothing in its log is what a first start killed before its first commit
// leaves, and what a truncated store looks like: either way there is nothing to keep or to read.
void SavedPrefs::NoteAnEmptyStore() const {
  std::error_code ec, walEc;
  const auto wal = WithSuffix(path_, "-wal");
  if (!std::filesystem::is_regular_file(path_, ec) || std::filesystem::file_size(path_, ec) != 0 || ec) return;
  if (Exists(wal) && std::filesystem::file_size(wal, walEc) != 0) return;  // its first pages are in the log
  Log::Info("saved progress: the store file ", path_.string(), " is empty; a fresh store begins in it");
}

// False only when another process holds the lock. A lock file that cannot be made, or a file
// system without locks, does not keep the player from the store.
bool SavedPrefs::TakeLock(const std::filesystem::path& dir) {
  const std::filesystem::path lock = dir / kLockName;
  // O_CLOEXEC keeps the descriptor out of started programs, which would otherwise hold the lock on
  // after the game exits.
  lockFd_ = ::open(lock.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (lockFd_ < 0) return true;  // a folder we cannot write to: opening the store will tell
  // The kernel drops the lock when the holder exits, however it ends.
  if (::flock(lockFd_, LOCK_EX | LOCK_NB) == 0) return true;
  // Saved first, because the close in ReleaseLock may overwrite errno.
  const int error = errno;
  ReleaseLock();
  if (error == EWOULDBLOCK) {
    inUse_ = true;
    return false;
  }
  Log::Info("saved progress: cannot lock ", lock.string(), " (", std::strerror(error), "); going on without");
  return true;
}

void SavedPrefs::ReleaseLock() {
  // Closing the descriptor drops the lock, and the lock file itself stays. Setting -1 makes a
  // second call do nothing.
  if (lockFd_ >= 0) ::close(lockFd_);
  lockFd_ = -1;
}

void SavedPrefs::KeepAsideUnreadableSideFiles() {
  // Must run under the lock and before SQLite opens the store, since opening would read these
  // files. Each is judged alone: a bad index can be set aside while the log with its commits
  // stays.
  for (const bool wal : {true, false}) {
    const auto side = WithSuffix(path_, wal ? "-wal" : "-shm");
    const std::string problem = ProblemOfSideFile(side, wal);
    if (problem.empty()) continue;
    const auto aside = AsideName(side);
    std::error_code ec;
    std::filesystem::rename(side, aside, ec);
    if (ec)
      Log::Error("saved progress: the store's ", wal ? "write-ahead log" : "shared-memory file", " is unreadable (",
                 problem, ") and could not be moved aside: ", ec.message());
    else
      Log::Error("saved progress: the store's ", wal ? "write-ahead log" : "shared-memory file", " was unreadable (",
                 problem, "): moved it to ", aside.string(), "; the store goes on without it");
  }
}

std::string SavedPrefs::ProblemOfStoreFile() const {
  // A missing file is no problem: OpenFile creates it. What stands there but is not a regular file
  // is found here, before SQLite is asked to open it.
  std::error_code ec;
  const auto status = std::filesystem::status(path_, ec);
  if (!std::filesystem::exists(status)) return {};
  if (std::filesystem::is_directory(status)) return "a directory stands in its place";
  if (!std::filesystem::is_regular_file(status)) return "it is not a file";
  return {};
}

// Returns false always, so a caller can write return Failed(...). It sorts the failure: damage
// goes to damage_, which makes Open start a fresh store, and anything else is only logged.
bool SavedPrefs::Failed(const char* doing) {
  // The low byte is the primary result code; the bits above it hold SQLite's extended detail,
  // which would not equal the constants below. Without a handle there is no code to ask for.
  const int code = db_ && db_->handle ? sqlite3_errcode(db_->handle) & 0xFF : SQLITE_CANTOPEN;
  const std::string message = db_ && db_->handle ? sqlite3_errmsg(db_->handle) : "out of memory";
  // A busy, locked, read-only or missing store is not damaged: it must not be moved aside.
  const bool damaged = code == SQLITE_NOTADB || code == SQLITE_CORRUPT || code == SQLITE_ERROR ||
                       code == SQLITE_FORMAT || code == SQLITE_SCHEMA || code == SQLITE_MISMATCH;
  if (damaged)
    damage_ = message;
  else
    Log::Error("saved progress: ", doing, ": ", message);
  return false;
}

bool SavedPrefs::OpenFile() {
  damage_.clear();
  // On any failure below, db_ is left as it is for Open to close; SQLite may give a handle even
  // when opening fails.
  db_ = new Db;
  if (sqlite3_open_v2(path_.c_str(), &db_->handle, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK)
    return Failed("opening the store");
  // A statement that meets another connection's lock is tried again for up to 200 ms before it
  // fails as busy.
  sqlite3_busy_timeout(db_->handle, 200);
  // Checked before anything is written to it: a damaged or foreign file is kept as it was found.
  bool oldStore = false;
  // Sets newer_ and version_, which the steps below depend on.
  if (!CheckFile(oldStore)) return false;
  if (newer_) {
    // Read only, and closed without the checkpoint that would rewrite its pages.
    sqlite3_db_config(db_->handle, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    if (!Exec(db_->handle, "PRAGMA query_only = 1")) return Failed("opening it read-only");
    return true;
  }
  // After the check, because switching to the write-ahead log already writes to the file.
  for (const char* setting : kSettings)
    if (!Exec(db_->handle, setting)) return Failed(setting);
  if (!Upgrade(oldStore)) return false;
  // Prepared once the tables exist, since SQLite resolves the names now. An upsert changes the row
  // of a known key in place, so a set needs no look whether the key is there.
  if (sqlite3_prepare_v3(db_->handle, "INSERT INTO prefs(key, type, value) VALUES(?1, ?2, ?3) "
                                      "ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value",
                         -1, SQLITE_PREPARE_PERSISTENT, &db_->upsert, nullptr) != SQLITE_OK ||
      sqlite3_prepare_v3(db_->handle, "DELETE FROM prefs WHERE key = ?1", -1, SQLITE_PREPARE_PERSISTENT, &db_->remove,
                         nullptr) != SQLITE_OK ||
      sqlite3_prepare_v3(db_->handle,
                         "INSERT INTO best_runs(id, date, distance, score, vehicle, weapon, district, cause) "
                         "VALUES(?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8) ON CONFLICT(id) DO UPDATE SET date = excluded.date, "
                         "distance = excluded.distance, score = excluded.score, vehicle = excluded.vehicle, "
                         "weapon = excluded.weapon, district = excluded.district, cause = excluded.cause",
                         -1, SQLITE_PREPARE_PERSISTENT, &db_->upsertRun, nullptr) != SQLITE_OK ||
      sqlite3_prepare_v3(db_->handle, "DELETE FROM best_runs WHERE id = ?1", -1, SQLITE_PREPARE_PERSISTENT,
                         &db_->removeRun, nullptr) != SQLITE_OK)
    return Failed("preparing its statements");
  return true;
}

// Tables and version in one transaction: a store cut off in the middle is still the old one.
bool SavedPrefs::Upgrade(bool oldStore) {
  sqlite3* db = db_->handle;
  if (version_ == kSchemaVersion) {
    // Both tables are made with the version; one dropped since by hand comes back empty.
    if (!Exec(db, kCreateTable) || !Exec(db, kCreateRunsTable)) return Failed("creating its tables");
    return true;
  }
  // Takes the write lock at the start, so a busy store fails before anything has changed.
  if (!Exec(db, "BEGIN IMMEDIATE")) return Failed("upgrading it");
  const std::string setVersion = "PRAGMA user_version = " + std::to_string(kSchemaVersion);
  if (!Exec(db, kCreateTable) || !Exec(db, kCreateRunsTable) || !Exec(db, setVersion.c_str()) || !Exec(db, "COMMIT")) {
    // Reported before the rollback, which would replace the error code and message that Failed
    // reads. The rollback is skipped when SQLite has already ended the transaction by itself.
    Failed("upgrading it");
    if (!sqlite3_get_autocommit(db)) Exec(db, "ROLLBACK");
    return false;
  }
  if (oldStore)
    Log::Info("saved progress: upgraded the store from version ", version_, " to ", kSchemaVersion,
              " (a table of best runs beside the values), keeping every value");
  version_ = kSchemaVersion;
  return true;
}

// Goes from the general to the particular: integrity, version, then the tables. Nothing is written
// on the way. A false return leaves damage_ set when the contents are at fault, which is what lets
// Open move the file aside.
bool SavedPrefs::CheckFile(bool& oldStore) {
  sqlite3* db = db_->handle;
  sqlite3_stmt* s = nullptr;
  // The store is a few pages: the full check costs little and also compares the key index with the rows.
  if (sqlite3_prepare_v2(db, "PRAGMA integrity_check(5)", -1, &s, nullptr) != SQLITE_OK) return Failed("checking it");
  std::string findings;
  int rc;
  while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
    const std::string line = text ? text : "";
    if (line == "ok") continue;
    findings += (findings.empty() ? "" : "; ") + Clip(line, 120);
  }
  sqlite3_finalize(s);
  if (rc != SQLITE_DONE) return Failed("checking it");
  if (!findings.empty()) {
    damage_ = "it failed its integrity check: " + findings;
    return false;
  }
  bool ok = false;
  // A newly created file has version 0 and no tables: it passes the checks below and Upgrade fills
  // it.
  version_ = UserVersion(db, ok);
  if (!ok) return Failed("reading its version");
  // Decided before the shapes are judged, so that a newer store with other tables is not taken for
  // a damaged one.
  newer_ = version_ > kSchemaVersion;
  const Shape prefs = ShapeOf(db, "prefs", kPrefsShape), runs = ShapeOf(db, "best_runs", kRunsShape);
  if (prefs == Shape::Unknown || runs == Shape::Unknown) return Failed("reading its tables");
  if (newer_) {
    // A later game may add tables and change these: what still has our shape is read, nothing is judged.
    readPrefs_ = prefs == Shape::Same;
    readRuns_ = runs == Shape::Same;
    if (prefs == Shape::Other || runs == Shape::Other)
      Log::Error("saved progress: the newer store's ", prefs == Shape::Other ? "values" : "best runs",
                 " are laid out in a way this version does not know; they are left unread");
    return true;
  }
  readPrefs_ = readRuns_ = true;
  // Only for the message in Upgrade: a fresh file also has a lower version, but no prefs table,
  // and is not reported as upgraded.
  oldStore = prefs != Shape::Absent && version_ < kSchemaVersion;
  // Our store holds these tables only; a file with tables of its own is some other program's.
  if (sqlite3_prepare_v2(db, "SELECT name FROM sqlite_schema WHERE type = 'table' AND name NOT IN ('prefs', 'best_runs') "
                             "AND name NOT LIKE 'sqlite!_%' ESCAPE '!'",
                         -1, &s, nullptr) != SQLITE_OK)
    return Failed("reading its tables");
  // One row is enough, as a single foreign table already decides it. SQLite's own tables are
  // filtered out; the escape makes the underscore literal, where LIKE would match any character.
  if (sqlite3_step(s) == SQLITE_ROW) {
    const auto* name = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
    damage_ = std::string("it is another program's file (it holds '") + (name ? name : "") + "')";
  }
  sqlite3_finalize(s);
  // OpenFile cleared damage_ at its start, so text here comes from the check just above.
  if (!damage_.empty()) return false;
  if (prefs == Shape::Other) {
    damage_ = "its table has another shape than the game's";
    return false;
  }
  if (runs == Shape::Other) {
    damage_ = "its best-runs table has another shape than the game's";
    return false;
  }
  return true;
}

SavedPrefs::Value SavedPrefs::ValueOfRow(sqlite3_stmt* row) {
  // Both kinds are read before any column is fetched as another type, because a conversion would
  // leave the reported kind unreliable.
  const int typeStorage = sqlite3_column_type(row, 1), storage = sqlite3_column_type(row, 2);
  if (typeStorage != SQLITE_INTEGER) return Unreadable{"a type that is " + Described(row, 1, typeStorage)};
  // These numbers are the positions of the types in Value, as Write stores them with v.index().
  // Reordering the variant would make every store already written unreadable or wrong.
  switch (sqlite3_column_int64(row, 1)) {
    case 0: {
      if (storage != SQLITE_INTEGER) return Unreadable{"an int that is " + Described(row, 2, storage)};
      const sqlite3_int64 v = sqlite3_column_int64(row, 2);
      // Checked before the cast, which would otherwise change the number: 2147483648 is one past
      // INT_MAX and becomes Unreadable, not a negative int.
      if (v < INT_MIN || v > INT_MAX) return Unreadable{"the int " + std::to_string(v) + ", outside 32 bits"};
      return static_cast<int>(v);
    }
    case 1: {
      // An integer is accepted for a float, so a whole number written as 3 reads as 3.0.
      if (storage != SQLITE_FLOAT && storage != SQLITE_INTEGER)
        return Unreadable{"a float that is " + Described(row, 2, storage)};
      const double v = sqlite3_column_double(row, 2);
      // Written as a negated comparison so that a NaN, for which every comparison is false, is
      // refused together with the infinities.
      if (!(std::fabs(v) <= FLT_MAX)) return Unreadable{"the float " + TextOf(row, 2) + ", outside 32 bits"};
      return static_cast<float>(v);
    }
    case 2: {
      if (storage != SQLITE_TEXT) return Unreadable{"a string that is " + Described(row, 2, storage)};
      const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(row, 2));
      // The length comes from SQLite and not from a terminator, so a string with a zero byte in it
      // stays whole. It is asked for after the text, when it counts the bytes of that text.
      return std::string(text ? text : "", static_cast<std::size_t>(sqlite3_column_bytes(row, 2)));
    }
    default: return Unreadable{"the unknown type " + std::to_string(sqlite3_column_int64(row, 1))};
  }
}

bool SavedPrefs::LoadAll() {
  sqlite3* db = db_->handle;
  // For a newer store either part may be left out, depending on whether CheckFile recognised its
  // table.
  if (readRuns_ && !LoadRuns()) return false;
  if (!readPrefs_) return true;
  sqlite3_stmt* all = nullptr;
  if (sqlite3_prepare_v2(db, "SELECT key, type, value FROM prefs", -1, &all, nullptr) != SQLITE_OK)
    return Failed("reading it");
  int rc;
  while ((rc = sqlite3_step(all)) == SQLITE_ROW) {
    const auto* key = reinterpret_cast<const char*>(sqlite3_column_text(all, 0));
    if (!key) continue;  // the table refuses a NULL key; a row without one has no reader
    const std::string name(key, static_cast<std::size_t>(sqlite3_column_bytes(all, 0)));
    Value value = ValueOfRow(all);
    if (const auto* bad = std::get_if<Unreadable>(&value))
      Log::Error("saved progress: '", name, "' holds ", bad->what,
                 "; it is left in the store as it is and its readers take their fallback");
    // Unreadable values are kept in the map as well: HasKey finds them, the getters give their
    // fallback, and the row stays in the file until the key is set or deleted.
    values_.insert_or_assign(name, std::move(value));
  }
  sqlite3_finalize(all);
  if (rc != SQLITE_DONE) {
    // A half-read store is not handed on: the game would take the missing keys for unset ones.
    values_.clear();
    return Failed("reading it");
  }
  // Moves the log's pages into the store file and empties the log. A newer store is left alone, as
  // this would write to it.
  if (!newer_) sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
  return true;
}

bool SavedPrefs::LoadRuns() {
  sqlite3* db = db_->handle;
  sqlite3_stmt* all = nullptr;
  // A newer store may lack the table: nothing to read then.
  if (sqlite3_prepare_v2(db, "SELECT id, date, distance, score, vehicle, weapon, district, cause FROM best_runs", -1,
                         &all, nullptr) != SQLITE_OK)
    return newer_ ? true : Failed("reading its best runs");
  std::vector<BestRun> rows;
  // Counts the ids of unreadable rows too, as they stay in the file. With ids 3 and 7 and row 7
  // unreadable, Load is given 8, past every id in use.
  std::int64_t highestId = 0;
  int rc;
  while ((rc = sqlite3_step(all)) == SQLITE_ROW) {
    const std::int64_t id = sqlite3_column_int64(all, 0);
    highestId = std::max(highestId, id);
    std::string what;
    // Keeps the first problem of a row only, so the message names one cause. The kind is read
    // before the text is fetched, for the reason given at Described.
    auto text = [&](int column, const char* name) {
      const int storage = sqlite3_column_type(all, column);
      if (storage != SQLITE_TEXT && what.empty()) what = std::string("a ") + name + " that is " + Described(all, column, storage);
      const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(all, column));
      return storage == SQLITE_TEXT && t ? std::string(t, static_cast<std::size_t>(sqlite3_column_bytes(all, column)))
                                         : std::string();
    };
    BestRun run;
    run.id = id;
    run.date = text(1, "date");
    const int distanceStorage = sqlite3_column_type(all, 2);
    const double distance = sqlite3_column_double(all, 2);
    if (what.empty() && distanceStorage != SQLITE_FLOAT && distanceStorage != SQLITE_INTEGER)
      what = "a distance that is " + Described(all, 2, distanceStorage);
    else if (what.empty() && !(distance >= 0 && distance <= FLT_MAX))
      what = "the distance " + TextOf(all, 2) + ", not a float of 0 or more";
    run.distance = static_cast<float>(distance);
    const int scoreStorage = sqlite3_column_type(all, 3);
    const sqlite3_int64 score = sqlite3_column_int64(all, 3);
    if (what.empty() && scoreStorage != SQLITE_INTEGER)
      what = "a score that is " + Described(all, 3, scoreStorage);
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
      continue;
    }
    // Only rows that were read are listed. WriteRuns deletes by this list, so an unreadable row is
    // not removed by an ordinary new run.
    fileRunIds_.push_back(id);
    rows.push_back(std::move(run));
  }
  sqlite3_finalize(all);
  if (rc != SQLITE_DONE) {
    // Goes back to empty with the failure, as runs_ has not been loaded either and the two must
    // agree.
    fileRunIds_.clear();
    return Failed("reading its best runs");
  }
  // Rows past the tenth (an edited file) are no longer kept: the next write drops them.
  runs_.Load(std::move(rows), highestId + 1);
  return true;
}

// Call it with the database closed and the lock held. If the store file itself cannot be moved,
// its side files stay too, since a log parted from its store loses the commits it holds.
void SavedPrefs::MoveAside(const std::string& why) {
  std::error_code ec;
  if (!Exists(path_)) return;
  const std::filesystem::path aside = AsideName(path_);
  std::filesystem::rename(path_, aside, ec);
  if (ec) {
    Log::Error("saved progress was damaged (", why, ") and could not be moved aside: ", ec.message());
    return;
  }
  // The log and index belong to the old file and must not be left for the fresh one under the same
  // name. Either may be missing, so a failed rename here is ignored.
  for (const char* suffix : {"-wal", "-shm"}) std::filesystem::rename(WithSuffix(path_, suffix), WithSuffix(aside, suffix), ec);
  Log::Error("saved progress was damaged (", why, "): moved it to ", aside.string(), " and started a fresh store");
}

// The statements go first, because sqlite3_close refuses a connection that still has some.
// Finalizing a null statement does nothing, so a store that failed halfway through OpenFile closes
// the same way.
void SavedPrefs::CloseDb() {
  if (!db_) return;
  sqlite3_finalize(db_->upsert);
  sqlite3_finalize(db_->remove);
  sqlite3_finalize(db_->upsertRun);
  sqlite3_finalize(db_->removeRun);
  if (db_->handle) sqlite3_close(db_->handle);
  delete db_;
  db_ = nullptr;
}

// The values stay in memory and can still be read; later sets reach no file. With nothing open it
// does nothing, so Open and the destructor can call it freely.
void SavedPrefs::Close() {
  if (batchDepth_ > 0 && !batchBroken_) {
    // Closing the connection rolls the open transaction back; memory follows it.
    Log::Error("saved progress: the store was closed inside a group of sets; the group is dropped");
    // batchDepth_ is left alone, since the Batch objects still exist and will each end their
    // level. Broken, the group cannot commit into a store opened in the meantime.
    batchBroken_ = true;
    Undo();
  }
  // Empties the log into the store file, so that normally the one file holds everything after a
  // clean exit.
  if (db_ && db_->handle) sqlite3_wal_checkpoint_v2(db_->handle, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
  CloseDb();
  ReleaseLock();  // last: the files are closed and whole
}

// [SECTION] the game's operations

int SavedPrefs::GetInt(std::string_view key, int fallback) const {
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

// Points into the stored string without copying it. Use it before the next change to the store,
// which may free or overwrite that string. A missing key and an empty string look the same here.
std::string_view SavedPrefs::ViewString(std::string_view key) const {
  auto it = values_.find(key);
  const std::string* v = it == values_.end() ? nullptr : std::get_if<std::string>(&it->second);
  return v ? std::string_view(*v) : std::string_view();
}

// True for an unreadable value too, although the getters then return their fallback.
bool SavedPrefs::HasKey(std::string_view key) const { return values_.find(key) != values_.end(); }

void SavedPrefs::SetInt(std::string_view key, int value) { Write(key, value); }
void SavedPrefs::SetFloat(std::string_view key, float value) { Write(key, value); }
void SavedPrefs::SetString(std::string_view key, std::string_view value) { Write(key, std::string(value)); }

// Changes memory first, then the row. Outside a group a failed write is logged and memory keeps
// the new value for the session; inside a group the failure breaks it, and EndBatch puts the old
// values back.
void SavedPrefs::Write(std::string_view key, const Value& v) {
  if (batchDepth_ > 0) KeepForUndo(key);
  auto it = values_.find(key);
  if (it == values_.end()) {
    values_.emplace(std::string(key), v);
  } else {
    if (const auto* bad = std::get_if<Unreadable>(&it->second))
      Log::Info("saved progress: '", key, "' held ", bad->what, "; the game's new value replaces it");
    it->second = v;
  }
  if (!db_ || batchBroken_) return;  // a broken group writes nothing more: it is rolled back whole
  sqlite3_stmt* s = db_->upsert;
  // SQLITE_STATIC means SQLite keeps the pointer and makes no copy. Key and value outlive the step
  // below, and the bindings are cleared at the end so that no pointer stays behind.
  sqlite3_bind_text(s, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
  // The variant's index is the type number in the file: 0 int, 1 float, 2 string, matching the
  // cases in ValueOfRow.
  sqlite3_bind_int(s, 2, static_cast<int>(v.index()));
  if (const int* i = std::get_if<int>(&v))
    sqlite3_bind_int(s, 3, *i);
  else if (const float* f = std::get_if<float>(&v))
    sqlite3_bind_double(s, 3, static_cast<double>(*f));
  else {
    const auto& str = std::get<std::string>(v);
    sqlite3_bind_text(s, 3, str.data(), static_cast<int>(str.size()), SQLITE_STATIC);
  }
  if (sqlite3_step(s) != SQLITE_DONE) {
    Log::Error("saved progress: could not store '", key, "': ", sqlite3_errmsg(db_->handle));
    if (batchDepth_ > 0) batchBroken_ = true;
  } else if (batchDepth_ == 0) {
    // A set outside a group is a transaction of its own. One inside is counted with its group,
    // once, by EndBatch.
    ++commits_;
  }
  // A statement must be reset before it can be bound again, after a failure as well, or the next
  // set would fail too.
  sqlite3_reset(s);
  sqlite3_clear_bindings(s);
}

// Deleting a missing key is no error: SQLite completes a DELETE that matches no row.
void SavedPrefs::DeleteKey(std::string_view key) {
  if (batchDepth_ > 0) KeepForUndo(key);
  auto it = values_.find(key);
  if (it != values_.end()) values_.erase(it);
  if (!db_ || batchBroken_) return;
  sqlite3_bind_text(db_->remove, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
  if (sqlite3_step(db_->remove) != SQLITE_DONE) {
    Log::Error("saved progress: ", sqlite3_errmsg(db_->handle));
    if (batchDepth_ > 0) batchBroken_ = true;
  }
  sqlite3_reset(db_->remove);
}

// [SECTION] grouped sets

SavedPrefs::Batch::Batch(SavedPrefs& prefs) : prefs_(prefs), exceptions_(std::uncaught_exceptions()) {
  // The number of exceptions in flight is kept at construction so that the destructor can tell a
  // new one from one already under way. A group made during unwinding starts with 1, ends with 1,
  // and is still stored.
  prefs_.BeginBatch();
}

SavedPrefs::Batch::~Batch() {
  // Leaving the scope normally without Commit stores the group as well; only an exception drops
  // it. Call Commit where the result matters, as a destructor cannot return it.
  if (open_) prefs_.EndBatch(std::uncaught_exceptions() > exceptions_);
}

bool SavedPrefs::Batch::Commit() {
  // A second call gives the first one's answer again and does not end another level of the
  // nesting.
  if (!open_) return stored_;
  open_ = false;
  stored_ = prefs_.EndBatch(false);
  return stored_;
}

void SavedPrefs::BeginBatch() {
  // Groups nest by counting, and only the outermost opens a transaction. A method such as
  // ReplaceAll can thus be used inside a caller's group and is stored or dropped with it.
  if (batchDepth_++ > 0) return;
  batchBroken_ = false;
  batchUndo_.clear();
  runsUndo_.reset();
  // IMMEDIATE takes the write lock now, so that a busy store fails here and not at the commit.
  if (db_ && !ExecOrLog(db_->handle, "BEGIN IMMEDIATE")) batchBroken_ = true;
}

// For an inner group, true means only that nothing has failed so far; the outermost call decides
// whether anything is stored.
bool SavedPrefs::EndBatch(bool abandon) {
  if (batchDepth_ == 0) return false;
  if (abandon && !batchBroken_) {
    Log::Error("saved progress: a group of sets was left by an exception; it is dropped");
    // Set at any depth, so an inner group left by an exception drops the outer one too, even if
    // the exception was caught in between.
    batchBroken_ = true;
  }
  if (--batchDepth_ > 0) return !batchBroken_;
  // Without a database an unbroken group counts as stored: memory is all there is.
  bool stored = !batchBroken_;
  if (db_) {
    if (stored && !ExecOrLog(db_->handle, "COMMIT")) stored = false;
    if (stored) ++commits_;
    // A failed statement or commit may already have ended the transaction.
    if (!stored && !sqlite3_get_autocommit(db_->handle)) ExecOrLog(db_->handle, "ROLLBACK");
  }
  if (!stored) {
    Log::Error("saved progress: a group of ", static_cast<int>(batchUndo_.size()),
               " keys was not stored; they keep their values from before it");
    Undo();
  }
  batchUndo_.clear();
  runsUndo_.reset();
  batchBroken_ = false;
  return stored;
}

void SavedPrefs::KeepForUndo(std::string_view key) {
  // With a key going from 10 to 20 to 30 within one group, only the 10 is kept.
  if (batchUndo_.find(key) != batchUndo_.end()) return;  // the first value seen is the one before the group
  auto it = values_.find(key);
  // An empty optional stands for a key that did not exist, which Undo must erase and not set to
  // some default.
  batchUndo_.emplace(std::string(key), it == values_.end() ? std::nullopt : std::optional<Value>(it->second));
}

// Restores memory only; the file is put back by the rollback in EndBatch or by closing the
// connection. Both parts are emptied, so a second call changes nothing.
void SavedPrefs::Undo() {
  for (auto& [key, before] : batchUndo_) {
    if (before)
      values_.insert_or_assign(key, std::move(*before));
    else
      values_.erase(key);
  }
  batchUndo_.clear();
  if (runsUndo_) {
    runs_ = std::move(runsUndo_->runs);
    fileRunIds_ = std::move(runsUndo_->fileIds);
    runsUndo_.reset();
  }
}

// [SECTION] best runs

void SavedPrefs::KeepRunsForUndo() {
  // Copies the table once per group, with the list of ids that goes with it. Call it after the
  // Batch is made, as BeginBatch clears the copy, and before runs_ changes.
  if (!runsUndo_) runsUndo_ = RunsBefore{runs_, fileRunIds_};
}

// Returns 0 for a run that Fit refuses, and otherwise the place the table gives to the run's id.
// Entering it and rewriting the rows form one group, so a failed write takes the run out of memory
// again.
int SavedPrefs::RecordRun(BestRun& run) {
  std::string why;
  if (!BestRuns::Fit(run, why)) {
    Log::Error("saved progress: a run was not entered among the best runs: ", why);
    return 0;
  }
  Batch group(*this);
  KeepRunsForUndo();
  runs_.Enter(run);
  WriteRuns();
  group.Commit();
  return runs_.PlaceOf(run.id);
}

// Every row is checked before the first change, so one bad row leaves both table and file as they
// were.
bool SavedPrefs::ReplaceBestRuns(std::vector<BestRun> rows) {
  std::string why;
  for (std::size_t i = 0; i < rows.size(); ++i)
    if (!BestRuns::Fit(rows[i], why)) {
      Log::Error("saved progress: the best runs were not replaced: run ", i + 1, " of ", rows.size(), ": ", why);
      return false;
    }
  Batch group(*this);
  KeepRunsForUndo();
  runs_.Assign(std::move(rows));
  // Deletes all rows, including unreadable ones that fileRunIds_ does not list and WriteRuns would
  // leave.
  if (db_ && !batchBroken_ && !ExecOrLog(db_->handle, "DELETE FROM best_runs")) batchBroken_ = true;
  // The file's table is now empty, so WriteRuns has nothing to delete and only inserts.
  fileRunIds_.clear();
  WriteRuns();
  return group.Commit();
}

// The file follows the table: rows that left it go, every row kept is written. Always inside a group.
void SavedPrefs::WriteRuns() {
  if (!db_ || batchBroken_) return;  // memory only, or a group that is rolled back whole
  sqlite3* db = db_->handle;
  const auto& rows = runs_.Rows();
  // Runs one bound statement and readies it for the next row whatever happened. A failure only
  // marks the group broken; the loops below look at that before each row.
  auto step = [&](sqlite3_stmt* s) {
    if (sqlite3_step(s) != SQLITE_DONE) {
      Log::Error("saved progress: could not store the best runs: ", sqlite3_errmsg(db));
      batchBroken_ = true;
    }
    sqlite3_reset(s);
    sqlite3_clear_bindings(s);
  };
  // With ids 1, 2, 3 in the file and 2, 3, 4 in the table, row 1 is deleted, 2, 3 and 4 are
  // written, and the list becomes 2, 3, 4. An early return leaves the list unfinished, which is
  // harmless because a broken group restores it.
  for (const std::int64_t id : fileRunIds_) {
    if (batchBroken_) return;
    if (std::any_of(rows.begin(), rows.end(), [&](const BestRun& r) { return r.id == id; })) continue;
    sqlite3_bind_int64(db_->removeRun, 1, id);
    step(db_->removeRun);
  }
  for (const BestRun& r : rows) {
    if (batchBroken_) return;
    sqlite3_stmt* s = db_->upsertRun;
    sqlite3_bind_int64(s, 1, r.id);
    sqlite3_bind_text(s, 2, r.date.data(), static_cast<int>(r.date.size()), SQLITE_STATIC);
    sqlite3_bind_double(s, 3, static_cast<double>(r.distance));
    sqlite3_bind_int(s, 4, r.score);
    // In the order of parameters 5 to 8 of the upsert; a change to that statement's columns must
    // be made here too.
    const std::string* texts[] = {&r.vehicle, &r.weapon, &r.district, &r.cause};
    for (int i = 0; i < 4; ++i)
      sqlite3_bind_text(s, 5 + i, texts[i]->data(), static_cast<int>(texts[i]->size()), SQLITE_STATIC);
    step(s);
  }
  fileRunIds_.clear();
  for (const BestRun& r : rows) fileRunIds_.push_back(r.id);
}

// The callback must not set or delete keys, as the map is being walked while it runs. For an
// unreadable value it gets the description of what was found and not a value.
void SavedPrefs::ForEach(const std::function<void(const std::string&, Type, const std::string&)>& visit) const {
  for (const auto& [key, v] : values_) {
    if (const int* i = std::get_if<int>(&v)) {
      visit(key, Type::Int, std::to_string(*i));
    } else if (const float* f = std::get_if<float>(&v)) {
      char buf[32];
      // Gives the shortest text that reads back as the same float, so a replay's copy of the saved
      // values gets exactly the number the run had.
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
  // Keeps each value in its own type, where ForEach turns it into text. Unreadable ones have no
  // such type: they go to the separate list, or are left out when the caller passes none.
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

// Makes the store hold exactly these entries, in one group: on failure every key has its earlier
// value again. If a key comes twice, the later entry wins, since the entries are written in order.
bool SavedPrefs::ReplaceAll(const std::vector<Entry>& entries) {
  // Used only to look up which keys stay. It holds views into entries, which outlives it.
  std::map<std::string_view, const Stored*, std::less<>> wanted;
  for (const Entry& e : entries) wanted.emplace(e.key, &e.value);
  // Collected first, and as copies: DeleteKey erases from values_, which would upset the loop over
  // it and free the key it was passed.
  std::vector<std::string> gone;
  for (const auto& [key, v] : values_)
    if (wanted.find(key) == wanted.end()) gone.push_back(key);
  Batch all(*this);
  for (const std::string& key : gone) DeleteKey(key);
  for (const Entry& e : entries)
    std::visit([&](const auto& value) { Write(e.key, value); }, e.value);
  return all.Commit();
}

namespace {
// Only the plain name is tested, as the copy KeepCopy makes is a single file without a log beside
// it.
std::filesystem::path CopyName(const std::filesystem::path& file, std::string_view label) {
  const std::string stamp = "." + std::string(label) + "-" + Timestamp();
  for (int n = 1;; ++n) {
    const auto copy = WithSuffix(file, n == 1 ? stamp : stamp + "-" + std::to_string(n));
    if (!Exists(copy)) return copy;
  }
}

// Also works for a directory, when flags say so: syncing the folder is what makes a new file's
// name survive a power cut.
bool Sync(const std::filesystem::path& p, int flags) {
  const int fd = ::open(p.c_str(), flags | O_CLOEXEC);
  if (fd < 0) return false;
  const bool ok = ::fsync(fd) == 0;
  ::close(fd);
  return ok;
}
}  // namespace

std::optional<std::filesystem::path> SavedPrefs::KeepCopy(const std::filesystem::path& file, std::string_view label,
                                                          std::string& error) {
  if (!std::filesystem::is_regular_file(file)) {
    error = "there is no store file at " + file.string();
    return std::nullopt;
  }
  // Copies through a connection of its own and does not touch the file's contents. Copying the
  // bytes would miss commits that are still in the write-ahead log; VACUUM INTO reads through
  // SQLite and includes them.
  const std::filesystem::path copy = CopyName(file, label);
  sqlite3* db = nullptr;
  bool ok = sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK;
  if (ok) {
    // Waits longer than the store's own 200 ms, as a copy is made seldom and the game may be
    // writing at that moment.
    sqlite3_busy_timeout(db, 2000);
    // The name is bound, not spliced into the statement.
    sqlite3_stmt* s = nullptr;
    ok = sqlite3_prepare_v2(db, "VACUUM INTO ?1", -1, &s, nullptr) == SQLITE_OK &&
         sqlite3_bind_text(s, 1, copy.c_str(), -1, SQLITE_TRANSIENT) == SQLITE_OK && sqlite3_step(s) == SQLITE_DONE;
    sqlite3_finalize(s);
  }
  // Taken before the connection is closed, since the message belongs to it. The handle is null
  // only when SQLite could not allocate one.
  if (!ok) error = db ? sqlite3_errmsg(db) : "out of memory";
  sqlite3_close(db);
  // The file's contents are synced first and then the folder that lists it. A bare file name has
  // no parent path, and "." stands for the current folder.
  if (ok && !(Sync(copy, O_RDONLY) && Sync(copy.parent_path().empty() ? "." : copy.parent_path(), O_RDONLY | O_DIRECTORY))) {
    ok = false;
    error = "it could not be synced to the disk";
  }
  if (!ok) {
    std::error_code ec;
    std::filesystem::remove(copy, ec);  // no half copy is left to be mistaken for a whole one
    // Built last, so that it wraps whichever cause was noted above, from SQLite or from the sync.
    error = "could not copy the store to " + copy.string() + ": " + error;
    return std::nullopt;
  }
  return copy;
}
