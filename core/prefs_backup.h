// PrefsBackup — saved progress to a file of its own and back: the backup behind
// `brixvale prefs export/import` and the settings' "Back up progress" and "Restore".
//
// The file is JSON:
//
//   {"format": "brixvale-progress", "version": 1,
//    "values": [{"key": "SavedCoins", "type": "int", "value": 1000}, …],   (types: int, float, string)
//    "bestRuns": [{"date": "2026-12-23 10:04:31", "distance": 4120.5, "score": 9300, "vehicle": "Hot Rod",
//                  "weapon": "Minigun", "district": "Docks", "cause": "damage"}, …],   (best first)
//    "checksum": "sha256:<64 hex digits>"}
//
// The checksum is SHA-256 over the canonical form of everything else in the file: that object
// without "checksum", written compactly with its members in name order (nlohmann-json's dump()).
// Members a later version adds beside "values" are covered by it too. Floats are written with
// every digit their bits need, so they come back bit for bit.
//
// Restoring checks the whole file before anything changes: the format name, the version (a newer
// one is refused), the checksum (a changed file is refused), every value's type, and the values of
// the game's own keys against the rules the game gives (SavedKeyRules). Keys the game does not know are kept,
// as the file has them: a later build's settings survive a round trip through this one. Then the
// store is copied aside ("prefs.sqlite.before-restore-<UTC time>") and every saved value and the
// best-runs table replaced by the file's in one commit (a file without "bestRuns" leaves the table
// empty).
//
// Threads: Take and Apply on the main thread (they use the store); the rest touch only files and
// text, and may run on a worker.
#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/best_runs.h"
#include "core/saved_prefs.h"

class SavedKeyRules;

class PrefsBackup {
 public:
  static constexpr const char* kFormat = "brixvale-progress";
  static constexpr int kVersion = 1;
  static constexpr const char* kFileName = "brixvale-progress.json";  // in the documents folder
  static constexpr const char* kCopyLabel = "before-restore";         // the copy aside of the store
  static constexpr std::size_t kMaxFileBytes = 16u << 20;             // far above any real progress

  // [SECTION] back up
  struct Snapshot {
    std::vector<SavedPrefs::Entry> values;  // what goes into the file
    std::vector<BestRun> bestRuns;          // best first
    std::vector<std::string> leftOut;       // a line for each value that cannot go in, and why
  };
  static Snapshot Take(const SavedPrefs& prefs);
  static std::string Encode(const std::vector<SavedPrefs::Entry>& values, const std::vector<BestRun>& bestRuns = {});
  static std::string Encode(const Snapshot& s) { return Encode(s.values, s.bestRuns); }  // the file's text

  // [SECTION] restore
  struct Checked {
    std::vector<SavedPrefs::Entry> values;  // keys unique, types and the game's ranges checked
    std::vector<BestRun> bestRuns;          // each one a row the table can hold
    std::string problem;                    // why the file is refused; empty when it may be restored
  };
  static Checked Decode(std::string_view text, const SavedKeyRules& rules);
  static Checked Read(const std::filesystem::path& file, const SavedKeyRules& rules);
  // The copy aside of the store file before a restore; its path, or none with the reason in error.
  static std::optional<std::filesystem::path> KeepCurrent(const std::filesystem::path& storeFile, std::string& error);
  // Every saved value replaced by values and the best runs by bestRuns, as one commit; false
  // (nothing changed) when it failed.
  static bool Apply(SavedPrefs& prefs, const std::vector<SavedPrefs::Entry>& values,
                    const std::vector<BestRun>& bestRuns = {});
  static bool Apply(SavedPrefs& prefs, const Checked& c) { return Apply(prefs, c.values, c.bestRuns); }

  // [SECTION] where the player's copy goes
  // $XDG_DOCUMENTS_DIR, else the DOCUMENTS entry of the user's user-dirs.dirs, else ~/Documents.
  static std::filesystem::path DocumentsDir();
};
