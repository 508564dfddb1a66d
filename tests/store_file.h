// What the saved-progress file itself holds, read with SQLite beside a SavedPrefs that has it open
// (its lock keeps a second store out, not a plain reader), and a way to plant rows the game would
// never write.
#pragma once

#include <sqlite3.h>

#include <filesystem>
#include <optional>
#include <string>

namespace store_file {

// The row of key: its type code and its value as text; none when the key has no row.
struct Row {
  long long type = 0;
  int storage = SQLITE_NULL;  // SQLite's kind of the stored value
  std::string value;
};

inline std::optional<Row> Read(const std::filesystem::path& file, const std::string& key) {
  sqlite3* db = nullptr;
  std::optional<Row> row;
  if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_stmt* s = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT type, value FROM prefs WHERE key = ?1", -1, &s, nullptr) == SQLITE_OK) {
      sqlite3_bind_text(s, 1, key.c_str(), -1, SQLITE_TRANSIENT);
      if (sqlite3_step(s) == SQLITE_ROW) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s, 1));
        row = Row{sqlite3_column_int64(s, 0), sqlite3_column_type(s, 1), text ? text : ""};
      }
    }
    sqlite3_finalize(s);
  }
  sqlite3_close(db);
  return row;
}

inline bool Has(const std::filesystem::path& file, const std::string& key) { return Read(file, key).has_value(); }

// The stored int of key (its value as text when it is no int); none when the key has no row.
inline std::optional<std::string> Value(const std::filesystem::path& file, const std::string& key) {
  const auto row = Read(file, key);
  return row ? std::optional<std::string>(row->value) : std::nullopt;
}

// Runs sql on the file (creating it); false when SQLite refuses.
inline bool Exec(const std::filesystem::path& file, const std::string& sql) {
  sqlite3* db = nullptr;
  const bool ok = sqlite3_open(file.c_str(), &db) == SQLITE_OK &&
                  sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
  sqlite3_close(db);
  return ok;
}

}  // namespace store_file
