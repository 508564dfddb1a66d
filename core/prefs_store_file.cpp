#include "core/prefs_store_file.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <fstream>
#include <system_error>

#include "core/log.h"

namespace {
// Durable sets (synced before they return) and a write-ahead log checkpointed every hundred pages
// (about 400 KB): the store is a few pages, so a checkpoint is two short syncs.
constexpr const char* kSettings[] = {"PRAGMA journal_mode=WAL", "PRAGMA synchronous=FULL",
                                     "PRAGMA wal_autocheckpoint=100"};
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
constexpr std::array<Column, 3> kPrefsShape{{{"key", "TEXT", 1, 1}, {"type", "INTEGER", 1, 0}, {"value", "", 0, 0}}};
constexpr std::array<Column, 8> kRunsShape{{{"id", "INTEGER", 0, 1},
                                            {"date", "TEXT", 1, 0},
                                            {"distance", "REAL", 1, 0},
                                            {"score", "INTEGER", 1, 0},
                                            {"vehicle", "TEXT", 1, 0},
                                            {"weapon", "TEXT", 1, 0},
                                            {"district", "TEXT", 1, 0},
                                            {"cause", "TEXT", 1, 0}}};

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

int UserVersion(sqlite3* db, bool& ok) {
  sqlite3_stmt* s = nullptr;
  int version = 0;
  ok = sqlite3_prepare_v2(db, "PRAGMA user_version", -1, &s, nullptr) == SQLITE_OK && sqlite3_step(s) == SQLITE_ROW;
  if (ok) version = sqlite3_column_int(s, 0);
  sqlite3_finalize(s);
  return version;
}

bool Exec(sqlite3* db, const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }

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

bool Exists(const std::filesystem::path& p) {
  std::error_code ec;
  return std::filesystem::exists(std::filesystem::symlink_status(p, ec));
}

// "<file>.damaged-<UTC time>", with "-2", "-3" … when an earlier copy of the same second (or its
// side files) holds that name: a copy kept aside is never replaced.
std::filesystem::path AsideName(const std::filesystem::path& file) {
  const std::string stamp = ".damaged-" + Timestamp();
  for (int n = 1;; ++n) {
    const auto aside = WithSuffix(file, n == 1 ? stamp : stamp + "-" + std::to_string(n));
    if (!Exists(aside) && !Exists(WithSuffix(aside, "-wal")) && !Exists(WithSuffix(aside, "-shm"))) return aside;
  }
}

// The first bytes of a file (fewer when it is shorter).
std::string Head(const std::filesystem::path& p, std::size_t n) {
  std::ifstream in(p, std::ios::binary);
  std::string bytes(n, '\0');
  in.read(bytes.data(), static_cast<std::streamsize>(n));
  bytes.resize(static_cast<std::size_t>(std::max<std::streamsize>(in.gcount(), 0)));
  return bytes;
}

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
  const auto size = std::filesystem::file_size(p, ec);
  if (ec || size == 0) return {};
  constexpr std::uint32_t kWalFormat = 3007000;
  if (wal) {
    const std::string h = Head(p, 32);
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

std::filesystem::path CopyName(const std::filesystem::path& file, std::string_view label) {
  const std::string stamp = "." + std::string(label) + "-" + Timestamp();
  for (int n = 1;; ++n) {
    const auto copy = WithSuffix(file, n == 1 ? stamp : stamp + "-" + std::to_string(n));
    if (!Exists(copy)) return copy;
  }
}

bool Sync(const std::filesystem::path& p, int flags) {
  const int fd = ::open(p.c_str(), flags | O_CLOEXEC);
  if (fd < 0) return false;
  const bool ok = ::fsync(fd) == 0;
  ::close(fd);
  return ok;
}

// Why a file of the store cannot be written, in the words a player would use; otherwise when the
// system's error says nothing plainer.
std::string Unwritable(int error, std::string otherwise) {
  switch (error) {
    case EROFS: return "the folder is read-only";
    case ENOSPC:
    case EDQUOT: return "the disk is full";
    case EACCES:
    case EPERM: return "this user may not write there";
    default: return otherwise;
  }
}

// The path as a URI's path: every byte but the plain ones escaped, so that no '?' or '#' in a
// folder's name reads as a parameter.
std::string UriPath(const std::filesystem::path& p) {
  std::string out;
  for (const char c : p.string()) {
    const auto u = static_cast<unsigned char>(c);
    if (std::isalnum(u) || c == '/' || c == '.' || c == '_' || c == '-' || c == '~') {
      out += c;
    } else {
      char hex[4];
      std::snprintf(hex, sizeof hex, "%%%02X", u);
      out += hex;
    }
  }
  return out;
}
}  // namespace

PrefsStoreFile::~PrefsStoreFile() {
  Close();
  ReleaseLock();
}

// [SECTION] the lock

PrefsStoreFile::Lock PrefsStoreFile::TakeLock(const std::filesystem::path& lock, std::string& why) {
  lockFd_ = ::open(lock.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (lockFd_ < 0) {
    const int error = errno;
    why = error == EISDIR ? "a directory stands in the place of " + lock.filename().string()
                          : Unwritable(error, lock.filename().string() + " cannot be opened: " + std::strerror(error));
    return Lock::Unavailable;
  }
  // The kernel drops the lock when the holder exits, however it ends.
  if (::flock(lockFd_, LOCK_EX | LOCK_NB) == 0) return Lock::Held;
  const int error = errno;
  ReleaseLock();
  if (error == EWOULDBLOCK) return Lock::InUse;
  why = lock.filename().string() + " cannot be locked: " + std::strerror(error);
  return Lock::Unavailable;
}

void PrefsStoreFile::ReleaseLock() {
  if (lockFd_ >= 0) ::close(lockFd_);
  lockFd_ = -1;
}

// [SECTION] before the store is opened

void PrefsStoreFile::KeepAsideUnreadableSideFiles() {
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

// An empty file with nothing in its log is what a first start killed before its first commit
// leaves, and what a truncated store looks like: either way there is nothing to keep or to read.
void PrefsStoreFile::NoteAnEmptyStore() const {
  std::error_code ec, walEc;
  const auto wal = WithSuffix(path_, "-wal");
  if (!std::filesystem::is_regular_file(path_, ec) || std::filesystem::file_size(path_, ec) != 0 || ec) return;
  if (Exists(wal) && std::filesystem::file_size(wal, walEc) != 0) return;  // its first pages are in the log
  Log::Info("saved progress: the store file ", path_.string(), " is empty; a fresh store begins in it");
}

std::string PrefsStoreFile::ProblemOfStoreFile() const {
  std::error_code ec;
  const auto status = std::filesystem::status(path_, ec);
  if (!std::filesystem::exists(status)) return {};
  if (std::filesystem::is_directory(status)) return "a directory stands in its place";
  if (!std::filesystem::is_regular_file(status)) return "it is not a file";
  return {};
}

void PrefsStoreFile::MoveAside(const std::string& why) {
  std::error_code ec;
  if (!Exists(path_)) return;
  const std::filesystem::path aside = AsideName(path_);
  std::filesystem::rename(path_, aside, ec);
  if (ec) {
    Log::Error("saved progress was damaged (", why, ") and could not be moved aside: ", ec.message());
    return;
  }
  for (const char* suffix : {"-wal", "-shm"}) std::filesystem::rename(WithSuffix(path_, suffix), WithSuffix(aside, suffix), ec);
  Log::Error("saved progress was damaged (", why, "): moved it to ", aside.string(), " and started a fresh store");
}

// [SECTION] the connection

bool PrefsStoreFile::Open() {
  damage_.clear();
  failure_.clear();
  readOnly_ = unreadLog_ = false;
  if (sqlite3_open_v2(path_.c_str(), &handle_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK)
    return Failed("opening the store");
  // SQLite opens a file it may not write to read it, without a word: no store to write to.
  if (sqlite3_db_readonly(handle_, "main") == 1) {
    failure_ = "the store file is read-only";  // the caller says so
    return false;
  }
  sqlite3_busy_timeout(handle_, 200);
  // Checked before anything is written to it: a damaged or foreign file is kept as it was found.
  bool oldStore = false;
  if (!Check(oldStore)) return false;
  if (newer_) {
    // Read only, and closed without the checkpoint that would rewrite its pages.
    sqlite3_db_config(handle_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    if (!Exec(handle_, "PRAGMA query_only = 1")) return Failed("opening it read-only");
    return true;
  }
  for (const char* setting : kSettings)
    if (!Exec(handle_, setting)) return Failed(setting);
  return Upgrade(oldStore);
}

bool PrefsStoreFile::OpenReadOnly() {
  damage_.clear();
  failure_.clear();
  readOnly_ = true;
  unreadLog_ = false;
  std::error_code ec;
  const auto wal = WithSuffix(path_, "-wal");
  const bool logHolds = std::filesystem::is_regular_file(wal, ec) && std::filesystem::file_size(wal, ec) > 0 && !ec;
  // Changes still in the log are read through SQLite's shared index of it, which a read-only folder
  // or a full disk may not let it make; without a log the store file holds everything.
  if (logHolds && (sqlite3_open_v2(path_.c_str(), &handle_, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK || !Readable())) {
    Close();
    unreadLog_ = true;
  }
  // The store file alone, as it stands: nothing is locked, made or changed beside it.
  if (!handle_ && sqlite3_open_v2(("file:" + UriPath(path_) + "?immutable=1").c_str(), &handle_,
                                  SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr) != SQLITE_OK)
    return Failed("opening it to read");
  sqlite3_db_config(handle_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
  if (!Exec(handle_, "PRAGMA query_only = 1")) return Failed("opening it to read");
  bool oldStore = false;  // read as it is: there is no upgrading it
  return Check(oldStore);
}

bool PrefsStoreFile::Readable() { return Exec(handle_, "SELECT count(*) FROM sqlite_schema"); }

bool PrefsStoreFile::Check(bool& oldStore) {
  sqlite3* db = handle_;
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
  version_ = UserVersion(db, ok);
  if (!ok) return Failed("reading its version");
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
  // A table not there yet has nothing to read (opened to write, it is made empty).
  readPrefs_ = prefs != Shape::Absent;
  readRuns_ = runs != Shape::Absent;
  oldStore = prefs != Shape::Absent && version_ < kSchemaVersion;
  // Our store holds these tables only; a file with tables of its own is some other program's.
  if (sqlite3_prepare_v2(db, "SELECT name FROM sqlite_schema WHERE type = 'table' AND name NOT IN ('prefs', 'best_runs') "
                             "AND name NOT LIKE 'sqlite!_%' ESCAPE '!'",
                         -1, &s, nullptr) != SQLITE_OK)
    return Failed("reading its tables");
  if (sqlite3_step(s) == SQLITE_ROW) {
    const auto* name = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
    damage_ = std::string("it is another program's file (it holds '") + (name ? name : "") + "')";
  }
  sqlite3_finalize(s);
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

// Tables and version in one transaction: a store cut off in the middle is still the old one.
bool PrefsStoreFile::Upgrade(bool oldStore) {
  sqlite3* db = handle_;
  if (version_ == kSchemaVersion) {
    // Both tables are made with the version; one dropped since by hand comes back empty.
    if (!Exec(db, kCreateTable) || !Exec(db, kCreateRunsTable)) return Failed("creating its tables");
    return true;
  }
  if (!Exec(db, "BEGIN IMMEDIATE")) return Failed("upgrading it");
  const std::string setVersion = "PRAGMA user_version = " + std::to_string(kSchemaVersion);
  if (!Exec(db, kCreateTable) || !Exec(db, kCreateRunsTable) || !Exec(db, setVersion.c_str()) || !Exec(db, "COMMIT")) {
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

void PrefsStoreFile::Close() {
  if (handle_) sqlite3_close(handle_);
  handle_ = nullptr;
}

bool PrefsStoreFile::Failed(const char* doing) {
  const int code = handle_ ? sqlite3_errcode(handle_) & 0xFF : SQLITE_CANTOPEN;
  const std::string message = handle_ ? sqlite3_errmsg(handle_) : "out of memory";
  // A busy, locked, read-only or missing store is not damaged: it must not be moved aside.
  const bool damaged = code == SQLITE_NOTADB || code == SQLITE_CORRUPT || code == SQLITE_ERROR ||
                       code == SQLITE_FORMAT || code == SQLITE_SCHEMA || code == SQLITE_MISMATCH;
  if (damaged) {
    damage_ = message;
  } else {
    Log::Error("saved progress: ", doing, ": ", message);
    failure_ = code == SQLITE_FULL ? "the disk is full" : Unwritable(handle_ ? sqlite3_system_errno(handle_) : 0, message);
  }
  return false;
}

bool PrefsStoreFile::ExecOrLog(const char* sql) {
  if (Exec(handle_, sql)) return true;
  Log::Error("saved progress: ", sqlite3_errmsg(handle_), " (", sql, ")");
  return false;
}

void PrefsStoreFile::Checkpoint() {
  if (handle_ && !readOnly_) sqlite3_wal_checkpoint_v2(handle_, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
}

// [SECTION] a cell the game cannot read, in words

std::string PrefsStoreFile::TextOf(sqlite3_stmt* row, int column) {
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(row, column));
  return text ? Clip(text, 40) : "";
}

// The stored value as text, with its kind (read before any conversion), for a line about a value
// the game cannot read.
std::string PrefsStoreFile::Described(sqlite3_stmt* row, int column, int storage) {
  const std::string value = storage == SQLITE_BLOB ? "" : TextOf(row, column);
  switch (storage) {
    case SQLITE_INTEGER: return "the integer " + value;
    case SQLITE_FLOAT: return "the number " + value;
    case SQLITE_TEXT: return "the text '" + value + "'";
    case SQLITE_BLOB: return std::to_string(sqlite3_column_bytes(row, column)) + " bytes of binary data";
    default: return "no value (NULL)";
  }
}

// [SECTION] a copy of the file

std::optional<std::filesystem::path> PrefsStoreFile::KeepCopy(const std::filesystem::path& file, std::string_view label,
                                                          std::string& error) {
  if (!std::filesystem::is_regular_file(file)) {
    error = "there is no store file at " + file.string();
    return std::nullopt;
  }
  const std::filesystem::path copy = CopyName(file, label);
  // Written under a name of its own: the copy's name, which a player is told to go back to, holds
  // the whole copy or nothing whenever the game is killed. A killer's leftover goes at the next start.
  std::filesystem::path temp = copy;
  temp += ".writing-" + std::to_string(::getpid());
  std::error_code ec;
  std::filesystem::remove(temp, ec);  // VACUUM INTO makes a new file only
  sqlite3* db = nullptr;
  bool ok = sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK;
  if (ok) {
    sqlite3_busy_timeout(db, 2000);
    // The name is bound, not spliced into the statement.
    sqlite3_stmt* s = nullptr;
    ok = sqlite3_prepare_v2(db, "VACUUM INTO ?1", -1, &s, nullptr) == SQLITE_OK &&
         sqlite3_bind_text(s, 1, temp.c_str(), -1, SQLITE_TRANSIENT) == SQLITE_OK && sqlite3_step(s) == SQLITE_DONE;
    sqlite3_finalize(s);
  }
  if (!ok) error = db ? sqlite3_errmsg(db) : "out of memory";
  sqlite3_close(db);
  const std::filesystem::path folder = copy.parent_path().empty() ? "." : copy.parent_path();
  if (ok && !Sync(temp, O_RDONLY)) {
    ok = false;
    error = "it could not be synced to the disk";
  }
  if (ok) {
    std::filesystem::rename(temp, copy, ec);
    if (ec) {
      ok = false;
      error = ec.message();
    } else if (!Sync(folder, O_RDONLY | O_DIRECTORY)) {
      ok = false;
      error = "it could not be synced to the disk";
      std::filesystem::remove(copy, ec);  // a copy the disk may not keep is not one to go back to
    }
  }
  if (!ok) {
    std::filesystem::remove(temp, ec);
    error = "could not copy the store to " + copy.string() + ": " + error;
    return std::nullopt;
  }
  return copy;
}
