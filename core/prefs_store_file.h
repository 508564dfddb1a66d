// PrefsStoreFile — the care of SavedPrefs' file (prefs.sqlite and its write-ahead log and
// shared-memory files), which SavedPrefs owns and reads and writes through.
//
// It holds the lock (prefs.lock) that keeps a second running copy of the game off the store, checks
// a file before anything is written to it (its integrity, a foreign program's file, tables of
// another shape, unreadable side files, a directory in its place), moves a damaged file aside
// under a name of its own, and keeps the file's layout version: an older store is upgraded as it
// opens, a newer one is opened read only. A store that cannot be written (its lock not to be had,
// the folder read-only or the disk full) can still be read, through a connection that writes
// nothing. What the file's values and best runs are is not its business: SavedPrefs and
// StoredBestRuns read and write those.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

class PrefsStoreFile {
 public:
  static constexpr int kSchemaVersion = 1;  // the file's layout: 0 the values only, 1 with the best runs

  PrefsStoreFile() = default;
  ~PrefsStoreFile();  // closes and unlocks
  PrefsStoreFile(const PrefsStoreFile&) = delete;
  PrefsStoreFile& operator=(const PrefsStoreFile&) = delete;

  void SetPath(const std::filesystem::path& file) { path_ = file; }
  const std::filesystem::path& Path() const { return path_; }

  // [SECTION] the lock
  // Held, InUse: another running copy of the game holds it, Unavailable: it cannot be had at all
  // (the folder read-only or full, a directory or another user's file in its place), with why in
  // words. Without it nothing may be written: another copy could be writing.
  enum class Lock { Held, InUse, Unavailable };
  Lock TakeLock(const std::filesystem::path& lockFile, std::string& why);
  void ReleaseLock();

  // [SECTION] before the store is opened (the lock held: nothing else has the files open)
  void KeepAsideUnreadableSideFiles();
  void NoteAnEmptyStore() const;
  std::string ProblemOfStoreFile() const;  // empty when the path holds a file or nothing
  // The file, with its side files, moved to "<file>.damaged-<UTC time>" and logged with why.
  void MoveAside(const std::string& why);

  // [SECTION] the connection
  // Opens (or creates) the file, checks it, sets it up and upgrades it to kSchemaVersion; a newer
  // store is opened read only instead. False when it cannot be used: Damage() says what is wrong
  // with the file, or is empty when it is not damaged (then the reason is logged, and Failure()
  // says it in words: a file that cannot be written, the folder read-only, the disk full …).
  bool Open();
  // Opens the file to read only, writing nothing beside it: with its write-ahead log where SQLite
  // can share that, else the store file alone (a read-only folder or a full disk without the
  // log's index; UnreadLog() tells whether the log held changes that are then not read).
  bool OpenReadOnly();
  bool ReadOnly() const { return readOnly_; }
  bool UnreadLog() const { return unreadLog_; }
  const std::string& Failure() const { return failure_; }
  // Closes the connection without a checkpoint; Newer() still tells what the open found.
  void Close();
  void ForgetNewer() { newer_ = false; }
  bool Connected() const { return handle_ != nullptr; }
  sqlite3* Handle() const { return handle_; }
  // Logs the last error, or notes it in Damage() when it says the file is damaged (else in
  // Failure()); always false.
  bool Failed(const char* doing);
  const std::string& Damage() const { return damage_; }
  bool ExecOrLog(const char* sql);  // false, logged, when the statement fails
  void Checkpoint();                // the write-ahead log into the store, the log cut to nothing

  // [SECTION] what the open found
  int Version() const { return version_; }  // the layout version as found
  bool Newer() const { return newer_; }     // of a newer version than kSchemaVersion: read only
  // A newer store's tables may have changed: whether each still has the shape this game reads.
  bool ValuesTableKnown() const { return readPrefs_; }
  bool RunsTableKnown() const { return readRuns_; }

  // [SECTION] a cell the game cannot read, in words for its log line
  static std::string TextOf(sqlite3_stmt* row, int column);  // clipped
  static std::string Described(sqlite3_stmt* row, int column, int storage);  // storage: as SQLite typed it

  // A consistent, synced copy of file beside it (SavedPrefs::KeepCopy), made under a temporary
  // name and renamed: the copy's name holds the whole copy or nothing.
  static std::optional<std::filesystem::path> KeepCopy(const std::filesystem::path& file, std::string_view label,
                                                       std::string& error);

 private:
  bool Check(bool& oldStore);  // oldStore: a store of an older version, to be upgraded
  bool Readable();             // a first read through the connection; false when it cannot be had
  bool Upgrade(bool oldStore);

  std::filesystem::path path_;
  sqlite3* handle_ = nullptr;
  int lockFd_ = -1;
  std::string damage_;  // what is wrong with the file just opened; empty when nothing is
  int version_ = 0;     // the file's layout version as found
  bool newer_ = false;  // of a newer version: read only
  bool readOnly_ = false, unreadLog_ = false;
  std::string failure_;  // why the last open failed, when the file is not damaged
  bool readPrefs_ = true, readRuns_ = true;  // a newer store's tables still in the shape this game knows
};
