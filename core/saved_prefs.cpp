#include "core/saved_prefs.h"

#include <sqlite3.h>

#include <charconv>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <exception>
#include <system_error>

#include "core/log.h"

struct SavedPrefs::Db {
  sqlite3* handle = nullptr;
  sqlite3_stmt* upsert = nullptr;
  sqlite3_stmt* remove = nullptr;
};

namespace {
bool Exec(sqlite3* db, const char* sql) {
  char* error = nullptr;
  if (sqlite3_exec(db, sql, nullptr, nullptr, &error) == SQLITE_OK) return true;
  Log::Error("saved progress: ", error ? error : sqlite3_errmsg(db), " (", sql, ")");
  sqlite3_free(error);
  return false;
}

std::string Timestamp() {
  const std::time_t now = std::time(nullptr);
  std::tm tm{};
  gmtime_r(&now, &tm);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &tm);
  return buf;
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

bool SavedPrefs::Open(const std::filesystem::path& dir) {
  Close();
  values_.clear();
  batchUndo_.clear();  // a group still open goes on in the new store, broken: nothing older to restore
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  path_ = dir / kFileName;
  if (OpenFile() && LoadAll()) return true;
  if (damaged_) {
    // Unreadable contents: keep the old file for inspection and start over.
    CloseDb();
    values_.clear();
    MoveAside();
    if (OpenFile() && LoadAll()) return true;
  }
  CloseDb();
  values_.clear();
  Log::Error("saved progress: cannot open a store at ", path_.string(), "; progress is kept in memory only");
  return false;
}

bool SavedPrefs::Failed() {
  const int code = db_ && db_->handle ? sqlite3_errcode(db_->handle) & 0xFF : SQLITE_CANTOPEN;
  // A busy, locked, read-only or missing store is not damaged: it must not be moved aside.
  damaged_ = code == SQLITE_NOTADB || code == SQLITE_CORRUPT || code == SQLITE_ERROR || code == SQLITE_FORMAT ||
             code == SQLITE_SCHEMA || code == SQLITE_MISMATCH;
  return false;
}

bool SavedPrefs::OpenFile() {
  damaged_ = false;
  db_ = new Db;
  if (sqlite3_open_v2(path_.c_str(), &db_->handle, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK)
    return Failed();
  sqlite3_busy_timeout(db_->handle, 200);
  // Each set commits without waiting for the disk (WAL + NORMAL survives a killed process);
  // checkpoints happen at open and close, not in the middle of play.
  if (!Exec(db_->handle, "PRAGMA journal_mode=WAL") || !Exec(db_->handle, "PRAGMA synchronous=NORMAL") ||
      !Exec(db_->handle, "PRAGMA wal_autocheckpoint=0") ||
      !Exec(db_->handle, "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value)"))
    return Failed();
  if (sqlite3_prepare_v3(db_->handle, "INSERT INTO prefs(key, type, value) VALUES(?1, ?2, ?3) "
                                      "ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value",
                         -1, SQLITE_PREPARE_PERSISTENT, &db_->upsert, nullptr) != SQLITE_OK ||
      sqlite3_prepare_v3(db_->handle, "DELETE FROM prefs WHERE key = ?1", -1, SQLITE_PREPARE_PERSISTENT, &db_->remove,
                         nullptr) != SQLITE_OK) {
    Log::Error("saved progress: ", sqlite3_errmsg(db_->handle));
    return Failed();
  }
  return true;
}

bool SavedPrefs::LoadAll() {
  sqlite3* db = db_->handle;
  sqlite3_stmt* check = nullptr;
  // The full check: the quick one passes a key index that disagrees with its table, and sets
  // through such an index land on another key's row.
  bool ok = sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &check, nullptr) == SQLITE_OK &&
            sqlite3_step(check) == SQLITE_ROW &&
            std::string_view(reinterpret_cast<const char*>(sqlite3_column_text(check, 0))) == "ok";
  sqlite3_finalize(check);
  if (!ok) {
    Log::Error("saved progress: the store failed its check: ", sqlite3_errmsg(db));
    damaged_ = true;
    return false;
  }
  sqlite3_stmt* all = nullptr;
  if (sqlite3_prepare_v2(db, "SELECT key, type, value FROM prefs", -1, &all, nullptr) != SQLITE_OK) return Failed();
  int rc;
  while ((rc = sqlite3_step(all)) == SQLITE_ROW) {
    const char* key = reinterpret_cast<const char*>(sqlite3_column_text(all, 0));
    if (!key) continue;
    switch (sqlite3_column_int(all, 1)) {
      case 0: values_[key] = static_cast<int>(sqlite3_column_int64(all, 2)); break;
      case 1: values_[key] = static_cast<float>(sqlite3_column_double(all, 2)); break;
      case 2: {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(all, 2));
        values_[key] = std::string(text ? text : "", static_cast<std::size_t>(sqlite3_column_bytes(all, 2)));
        break;
      }
      default: Log::Error("saved progress: key '", key, "' has an unknown type; ignored");
    }
  }
  sqlite3_finalize(all);
  if (rc != SQLITE_DONE) {
    Log::Error("saved progress: reading the store failed: ", sqlite3_errmsg(db));
    return Failed();
  }
  sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
  return true;
}

void SavedPrefs::MoveAside() {
  std::error_code ec;
  if (!std::filesystem::exists(path_, ec)) return;
  std::filesystem::path aside = path_;
  aside += ".damaged-" + Timestamp();
  std::filesystem::rename(path_, aside, ec);
  for (const char* suffix : {"-wal", "-shm"}) {
    std::filesystem::path side = path_;
    side += suffix;
    std::filesystem::path sideAside = aside;
    sideAside += suffix;
    std::filesystem::rename(side, sideAside, ec);
  }
  Log::Error("saved progress was damaged: moved it to ", aside.string(), " and started a fresh store");
}

void SavedPrefs::CloseDb() {
  if (!db_) return;
  sqlite3_finalize(db_->upsert);
  sqlite3_finalize(db_->remove);
  if (db_->handle) sqlite3_close(db_->handle);
  delete db_;
  db_ = nullptr;
}

void SavedPrefs::Close() {
  if (batchDepth_ > 0 && !batchBroken_) {
    // Closing the connection rolls the open transaction back; memory follows it.
    Log::Error("saved progress: the store was closed inside a group of sets; the group is dropped");
    batchBroken_ = true;
    Undo();
  }
  if (db_ && db_->handle) sqlite3_wal_checkpoint_v2(db_->handle, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
  CloseDb();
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

std::string_view SavedPrefs::ViewString(std::string_view key) const {
  auto it = values_.find(key);
  const std::string* v = it == values_.end() ? nullptr : std::get_if<std::string>(&it->second);
  return v ? std::string_view(*v) : std::string_view();
}

bool SavedPrefs::HasKey(std::string_view key) const { return values_.find(key) != values_.end(); }

void SavedPrefs::SetInt(std::string_view key, int value) { Write(key, value); }
void SavedPrefs::SetFloat(std::string_view key, float value) { Write(key, value); }
void SavedPrefs::SetString(std::string_view key, std::string_view value) { Write(key, std::string(value)); }

void SavedPrefs::Write(std::string_view key, const Value& v) {
  if (batchDepth_ > 0) KeepForUndo(key);
  auto it = values_.find(key);
  if (it == values_.end())
    values_.emplace(std::string(key), v);
  else
    it->second = v;
  if (!db_ || batchBroken_) return;  // a broken group writes nothing more: it is rolled back whole
  sqlite3_stmt* s = db_->upsert;
  sqlite3_bind_text(s, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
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
  }
  sqlite3_reset(s);
  sqlite3_clear_bindings(s);
}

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
  prefs_.BeginBatch();
}

SavedPrefs::Batch::~Batch() {
  if (open_) prefs_.EndBatch(std::uncaught_exceptions() > exceptions_);
}

bool SavedPrefs::Batch::Commit() {
  if (!open_) return stored_;
  open_ = false;
  stored_ = prefs_.EndBatch(false);
  return stored_;
}

void SavedPrefs::BeginBatch() {
  if (batchDepth_++ > 0) return;
  batchBroken_ = false;
  batchUndo_.clear();
  // IMMEDIATE takes the write lock now, so that a busy store fails here and not at the commit.
  if (db_ && !Exec(db_->handle, "BEGIN IMMEDIATE")) batchBroken_ = true;
}

bool SavedPrefs::EndBatch(bool abandon) {
  if (batchDepth_ == 0) return false;
  if (abandon && !batchBroken_) {
    Log::Error("saved progress: a group of sets was left by an exception; it is dropped");
    batchBroken_ = true;
  }
  if (--batchDepth_ > 0) return !batchBroken_;
  bool stored = !batchBroken_;
  if (db_) {
    if (stored && !Exec(db_->handle, "COMMIT")) stored = false;
    // A failed statement or commit may already have ended the transaction.
    if (!stored && !sqlite3_get_autocommit(db_->handle)) Exec(db_->handle, "ROLLBACK");
  }
  if (!stored) {
    Log::Error("saved progress: a group of ", static_cast<int>(batchUndo_.size()),
               " keys was not stored; they keep their values from before it");
    Undo();
  }
  batchUndo_.clear();
  batchBroken_ = false;
  return stored;
}

void SavedPrefs::KeepForUndo(std::string_view key) {
  if (batchUndo_.find(key) != batchUndo_.end()) return;  // the first value seen is the one before the group
  auto it = values_.find(key);
  batchUndo_.emplace(std::string(key), it == values_.end() ? std::nullopt : std::optional<Value>(it->second));
}

void SavedPrefs::Undo() {
  for (auto& [key, before] : batchUndo_) {
    if (before)
      values_.insert_or_assign(key, std::move(*before));
    else
      values_.erase(key);
  }
  batchUndo_.clear();
}

void SavedPrefs::ForEach(const std::function<void(const std::string&, Type, const std::string&)>& visit) const {
  for (const auto& [key, v] : values_) {
    if (const int* i = std::get_if<int>(&v)) {
      visit(key, Type::Int, std::to_string(*i));
    } else if (const float* f = std::get_if<float>(&v)) {
      char buf[32];
      auto r = std::to_chars(buf, buf + sizeof buf, *f);
      visit(key, Type::Float, std::string(buf, r.ptr));
    } else {
      visit(key, Type::String, std::get<std::string>(v));
    }
  }
}

const char* SavedPrefs::TypeName(Type t) {
  switch (t) {
    case Type::Int: return "int";
    case Type::Float: return "float";
    case Type::String: return "string";
  }
  return "?";
}
