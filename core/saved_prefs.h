// SavedPrefs — the persistent store of ints, floats and strings by key (SQLite, WAL journal).
//
// Reads come from memory; every set is committed to the file at once, in its own transaction,
// so a value set just before the process is killed is there at the next start. A damaged file is
// moved aside (with a log line) and a fresh store begins, so the game always starts. A store
// that cannot be opened at all keeps working in memory only, with a log line.
//
// Reading a key under another type than it was stored gives the fallback, like an absent key.
#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <variant>

class SavedPrefs {
 public:
  enum class Type { Int, Float, String };

  SavedPrefs();                       // memory only
  ~SavedPrefs();
  SavedPrefs(const SavedPrefs&) = delete;
  SavedPrefs& operator=(const SavedPrefs&) = delete;

  // Opens (or creates) the store file in dir, creating dir. False when only memory is left.
  bool Open(const std::filesystem::path& dir);
  void Close();
  bool Persistent() const { return db_ != nullptr; }
  const std::filesystem::path& FilePath() const { return path_; }
  static std::filesystem::path DefaultDir();  // $XDG_DATA_HOME/brixvale or ~/.local/share/brixvale
  static constexpr const char* kFileName = "prefs.sqlite";

  // [SECTION] the game's operations
  int GetInt(std::string_view key, int fallback = 0) const;
  float GetFloat(std::string_view key, float fallback = 0) const;
  std::string GetString(std::string_view key, std::string_view fallback = {}) const;
  void SetInt(std::string_view key, int value);
  void SetFloat(std::string_view key, float value);
  void SetString(std::string_view key, std::string_view value);
  bool HasKey(std::string_view key) const;

  // [SECTION] for testers' tools
  void DeleteKey(std::string_view key);
  std::size_t Count() const { return values_.size(); }
  // Each key in key order, with its type and its value as text.
  void ForEach(const std::function<void(const std::string& key, Type type, const std::string& text)>& visit) const;
  static const char* TypeName(Type t);

 private:
  using Value = std::variant<int, float, std::string>;
  bool OpenFile();
  bool Failed();  // classifies the last error; always false
  bool LoadAll();
  void MoveAside();
  void Write(std::string_view key, const Value& v);
  void CloseDb();

  std::map<std::string, Value, std::less<>> values_;
  std::filesystem::path path_;
  struct Db;
  Db* db_ = nullptr;
  bool damaged_ = false;
};
