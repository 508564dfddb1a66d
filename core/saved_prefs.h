// SavedPrefs — the persistent store of ints, floats and strings by key (SQLite, WAL journal).
//
// Reads come from memory; every set is committed to the file at once, in its own transaction, and
// synced to the disk before the set returns (a power cut keeps it too). The write-ahead log is
// checkpointed into the store as it fills, so it stays small however long a session lasts. Sets
// that belong together (a purchase: the lowered balance and the ownership flag) go in one Batch,
// committed as one transaction: after a crash either all of them are there or none.
//
// A damaged file (unreadable, failing its integrity check, foreign, a table of another
// shape, a directory in its place, an unreadable write-ahead log or shared-memory file) is moved
// aside under a name of its own, with one log line saying what was wrong, and the game goes on
// with what is left (a fresh store when the store itself was damaged). An empty file (a first
// start killed before its first commit, or a store cut to nothing) holds nothing to keep: a fresh
// store begins in it, with a line saying so. A store held by another
// running copy of the game is not opened at all (InUse()), so that two copies never overwrite each
// other's progress. A store that may not be written (its lock cannot be had at all, the folder is
// read-only or the disk full) is read through a connection that writes nothing beside it, and the
// session plays on with that progress in memory only, with a line saying why (ReadOnly()); one that
// cannot be opened for any other reason keeps working in memory only, with a log line.
//
// A stored value that is not a 32-bit int, a finite 32-bit float or a text as its row says (the
// wrong kind, out of range, an unknown type) is logged and left in the file as it is: the key is
// there (HasKey) but every Get gives the fallback, so that a first-start default never overwrites
// it. A set of the key replaces it. Reading a key under another type than it was stored gives the
// fallback too.
//
// Beside the values the store keeps the ten best runs (BestRuns), in a table of their own in the
// same file, under the same guarantees: recording a run joins an open Batch (the game over stores
// it with the best distance) or commits at once. The file carries its layout's version
// (kSchemaVersion): a store of an older version (only the values) is upgraded in place as it
// opens, keeping every value; one written by a newer version of the game is read but never
// written to, moved or checkpointed, and this session's progress is kept in memory only, with a
// log line. A run row the game cannot read is logged and left in the file as it is.
//
// The file's care (the lock, its checks, moving it aside, its version) is PrefsStoreFile's, the
// best runs' rows in it StoredBestRuns'; this class holds the values and the groups of sets.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "core/best_runs.h"
#include "core/prefs_store_file.h"
#include "core/stored_best_runs.h"

class SavedKeyRules;
struct sqlite3_stmt;

class SavedPrefs {
 public:
  enum class Type { Int, Float, String, Unreadable };

  SavedPrefs();                       // memory only
  ~SavedPrefs();
  SavedPrefs(const SavedPrefs&) = delete;
  SavedPrefs& operator=(const SavedPrefs&) = delete;

  // Opens (or creates) the store file in dir, creating dir. False when only memory is left.
  bool Open(const std::filesystem::path& dir);
  void Close();
  bool Persistent() const { return file_.Connected(); }
  // The last Open found the store held by another running copy of the game; nothing was read.
  bool InUse() const { return inUse_; }
  // The last Open found that nothing may be written to the store, and why in words (the folder is
  // read-only, the disk is full, prefs.lock cannot be had); what it holds was read if it could be.
  bool ReadOnly() const { return !unwritable_.empty(); }
  const std::string& Unwritable() const { return unwritable_; }
  // The last Open read the store file (or found none to read), whether or not it may write to it.
  bool Loaded() const { return loaded_; }
  const std::filesystem::path& FilePath() const { return file_.Path(); }
  static std::filesystem::path DefaultDir();  // $XDG_DATA_HOME/brixvale or ~/.local/share/brixvale
  static constexpr const char* kFileName = "prefs.sqlite";
  static constexpr const char* kLockName = "prefs.lock";  // held by the copy of the game using the store
  // The file's layout: 0 the values only, 1 with the best runs.
  static constexpr int kSchemaVersion = PrefsStoreFile::kSchemaVersion;
  // The last Open found a store of a newer version than kSchemaVersion: read, left as it was.
  bool Newer() const { return file_.Newer(); }

  // The game's own keys, whose types the store checks as it opens: a value under a key the game
  // keeps as another type is logged (the game reads its fallback there) and left as it is. Set
  // before Open; none: no key is judged.
  void SetKeyRules(const SavedKeyRules* rules) { rules_ = rules; }

  // [SECTION] the game's operations
  int GetInt(std::string_view key, int fallback = 0) const;
  float GetFloat(std::string_view key, float fallback = 0) const;
  std::string GetString(std::string_view key, std::string_view fallback = {}) const;
  // The stored string without a copy (empty when absent), for readers that look every frame;
  // valid until the key is set again.
  std::string_view ViewString(std::string_view key) const;
  void SetInt(std::string_view key, int value);
  void SetFloat(std::string_view key, float value);
  void SetString(std::string_view key, std::string_view value);
  bool HasKey(std::string_view key) const;
  // For a value the game works out from the stored one (a sum, a count, a best): the stored value,
  // the fallback when the key is absent, or none when the key holds what the game cannot read as
  // this type (another type, an unreadable value). Then the caller stores nothing over it, and a
  // line names the key; a plain choice (a toggle, a selection) is simply set and replaces it.
  std::optional<int> IntToChange(std::string_view key, int fallback = 0) const;
  std::optional<float> FloatToChange(std::string_view key, float fallback = 0) const;

  // [SECTION] grouped sets
  //
  //   {
  //     SavedPrefs::Batch purchase(prefs);
  //     prefs.SetInt("SavedCoins", coins - price);
  //     prefs.SetInt("Vehicle_2", 1);
  //   }  // both committed here, in one transaction
  //
  // Sets and deletes made while a Batch lives are committed together when the outermost batch
  // ends; reads see them at once. A batch opened inside another joins it. When the group cannot be
  // stored (a set refused, the file locked or failing, the store closed meanwhile), or a batch is
  // left by an exception, nothing of it reaches the file, every key it touched is back at its value
  // from before the group, in memory too, and an error line is logged. A batch must end before its
  // store is destroyed. On a memory-only store a batch simply applies its sets.
  class Batch {
   public:
    explicit Batch(SavedPrefs& prefs);   // opens a group, or joins the open one
    ~Batch();                            // Commit(), unless an exception is leaving the scope
    Batch(const Batch&) = delete;
    Batch& operator=(const Batch&) = delete;
    // Ends this batch now (once; later calls repeat the answer). The outermost batch commits and
    // answers whether the group was stored; an inner one answers whether the group is still whole.
    bool Commit();

   private:
    SavedPrefs& prefs_;
    int exceptions_;
    bool open_ = true, stored_ = false;
  };
  bool InBatch() const { return batchDepth_ > 0; }  // a group is open

  // [SECTION] best runs
  //
  // The ten best runs, best first (BestRuns::Ahead). Both changes join an open Batch, or commit at
  // once; a group that cannot be stored leaves the table as it was before it, in memory too.
  const std::vector<BestRun>& BestRunRows() const { return runs_.Table().Rows(); }
  // Enters a finished run, or updates its row in place when run.id names one already entered (a
  // revived run over again). A new run (id 0) is given its id here. Its place 1 … 10, or 0 when it
  // is not among the ten (or was refused: a distance that is no finite number of 0 or more).
  int RecordRun(BestRun& run);
  int BestRunPlace(std::int64_t id) const { return runs_.Table().PlaceOf(id); }  // 1 … 10, 0 when not there
  // Every row replaced by rows (ranked, ids given anew in their order; rows the game could not
  // read go too). False, changing nothing, when a row is unfit or the group cannot be stored.
  bool ReplaceBestRuns(std::vector<BestRun> rows);

  // [SECTION] for testers' tools
  void DeleteKey(std::string_view key);
  std::size_t Count() const { return values_.size(); }
  std::uint64_t Commits() const { return commits_; }  // transactions committed to the file since Open
  // Each key in key order, with its type and its value as text (for an unreadable value: what the
  // file holds).
  void ForEach(const std::function<void(const std::string& key, Type type, const std::string& text)>& visit) const;
  static const char* TypeName(Type t);

  // [SECTION] the whole store at once (backup and restore)
  using Stored = std::variant<int, float, std::string>;  // a value the game can read
  struct Entry {
    std::string key;
    Stored value;
  };
  // Every readable value, in key order; the keys of unreadable ones go to unreadable, with what
  // the file holds there.
  std::vector<Entry> Values(std::vector<std::pair<std::string, std::string>>* unreadable = nullptr) const;
  // Replaces every stored value with entries (keys unique) as one commit: keys not among them are
  // deleted, unreadable ones too. False, with nothing changed, when the group could not be stored.
  bool ReplaceAll(const std::vector<Entry>& entries);
  // A copy of the store file beside it, "<file>.<label>-<UTC time>" (with "-2", "-3" … when that
  // name is taken), made through a read-only connection of its own and synced to the disk: a
  // consistent copy even while another connection writes, so it may run on a worker thread while
  // the game holds the store. The copy's path, or none with the reason in error.
  static std::optional<std::filesystem::path> KeepCopy(const std::filesystem::path& file, std::string_view label,
                                                       std::string& error);

 private:
  struct Unreadable {
    std::string what;  // what the file holds there, for the log and the testers' list
  };
  using Value = std::variant<int, float, std::string, Unreadable>;
  const SavedKeyRules* rules_ = nullptr;
  static Value ValueOfRow(sqlite3_stmt* row);
  template <class T> std::optional<T> ToChange(std::string_view key, T fallback) const;
  bool OpenFile();
  bool ReadWithoutWriting(const std::string& why);
  bool PrepareStatements();
  bool LoadAll();
  void Write(std::string_view key, const Value& v);
  void WriteRuns();
  bool Writing() const { return file_.Connected() && !batchBroken_; }  // a broken group writes nothing more
  void CloseDb();
  void BeginBatch();
  bool EndBatch(bool abandon);
  void KeepForUndo(std::string_view key);
  void Undo();

  PrefsStoreFile file_;
  sqlite3_stmt* upsert_ = nullptr;  // the values' statements
  sqlite3_stmt* remove_ = nullptr;
  std::map<std::string, Value, std::less<>> values_;
  StoredBestRuns runs_;
  bool inUse_ = false;
  bool loaded_ = false;
  std::string unwritable_;  // why nothing may be written; empty when it may
  std::uint64_t commits_ = 0;
  int batchDepth_ = 0;
  bool batchBroken_ = false;  // something of the open group failed: it will be rolled back
  // Each key the open group touched, with its value before the group (none: absent).
  std::map<std::string, std::optional<Value>, std::less<>> batchUndo_;
};
