// The progress backup: export → import gives back every value bit for bit, a file that is damaged,
// changed, of another version or holding values the game cannot have changes nothing, the store
// before an import is kept aside, and a store in use is left alone.
#include "core/prefs_backup.h"
#include "core/saved_prefs.h"
#include "core/whole_file.h"
#include "progress/saved_keys.h"
#include "tests/store_file.h"
#include "tests/test_support.h"

#include <openssl/evp.h>
#include <sys/wait.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <limits>
#include <nlohmann/json.hpp>

namespace {

using Json = nlohmann::json;
using Entry = SavedPrefs::Entry;

// Exercises backup and restore of the saved progress at three levels: the PrefsBackup and
// WholeFile calls, the rules for each saved key, and the game binary run as a command. The fixture
// fills a store in a temporary folder and remembers its values in `before`. An import then goes
// through file, check, copy aside and replacement, and a refusal at the check ends it there. Tests
// that alter a file usually sign it again, so that the altered field is what gets refused and not
// the checksum.
std::string ReadText(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The stream is a temporary, so the file is flushed and closed when the statement ends and can be
// read straight away. Old contents are replaced.
void WriteText(const std::filesystem::path& p, const std::string& text) { std::ofstream(p, std::ios::binary) << text; }

// The file's checksum made again over what a test changed: the change itself is what is judged.
std::string Signed(Json file) {
  // The sum cannot cover itself, so the field goes before hashing. `file` is a copy, and the
  // caller's JSON keeps its own checksum.
  file.erase("checksum");
  // Hashed in compact form, with the object keys in the sorted order nlohmann::json keeps by
  // default. The two-space indent of the returned text therefore plays no part in the sum.
  const std::string canonical = file.dump();
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int size = 0;
  EVP_Digest(canonical.data(), canonical.size(), digest, &size, EVP_sha256(), nullptr);
  std::string hex = "sha256:";
  // Two hex digits and the closing null. The %02x below keeps a leading zero, so byte 10 gives
  // "0a" and the 32 bytes of SHA-256 give 64 digits.
  char two[3];
  for (unsigned int i = 0; i < size; ++i) {
    std::snprintf(two, sizeof two, "%02x", digest[i]);
    hex += two;
  }
  file["checksum"] = hex;
  return file.dump(2);
}

// Bits and all: 0.0f and -0.0f differ, and so do the types.
bool SameValues(const std::vector<Entry>& a, const std::vector<Entry>& b) {
  // Entries are compared by position, so the same values in another order count as different. The
  // size check also keeps b[i] within range.
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    // The types must match before the values are read: std::get<float> on b below would throw if b
    // held another type.
    if (a[i].key != b[i].key || a[i].value.index() != b[i].value.index()) return false;
    if (const float* f = std::get_if<float>(&a[i].value)) {
      // Comparing with == would take 0.0f and -0.0f for equal and a NaN for different from itself;
      // the bytes settle both.
      if (std::memcmp(f, &std::get<float>(b[i].value), sizeof(float)) != 0) return false;
    } else if (a[i].value != b[i].value) {
      return false;
    }
  }
  return true;
}

// Finds the copies by the start of their names: rfind with position 0 can match only at the front.
// They come in directory order, which is unspecified, so callers count them or use the only one.
std::vector<std::filesystem::path> CopiesAside(const std::filesystem::path& dir) {
  std::vector<std::filesystem::path> copies;
  for (const auto& e : std::filesystem::directory_iterator(dir))
    if (e.path().filename().string().rfind("prefs.sqlite.before-restore-", 0) == 0) copies.push_back(e.path());
  return copies;
}

// Every kind of value the store holds, with the awkward ones, and game keys at the edges of their
// ranges.
void FillWithAwkwardValues(SavedPrefs& p) {
  p.SetInt("SavedCoins", INT_MAX);
  // -1 is the lowest value the rules allow here; the refused files below try -2.
  p.SetInt("claimed_days", -1);
  p.SetInt("Completed_days", 30);
  p.SetInt("Vehicle_5", 1);
  p.SetInt("SoundVolume", INT_MIN);
  // The smallest positive float there is. It is still not below 0, so the distance rule accepts
  // it, but it turns into 0 if denormals are lost on the way.
  p.SetFloat("HighestDistance", std::numeric_limits<float>::denorm_min());
  p.SetFloat("MStowait", -0.0f);
  p.SetFloat("AFloatNegative", -FLT_MAX);
  p.SetFloat("AFloatSmallest", FLT_MIN);
  p.SetFloat("AFloatNearlySmallest", std::nextafter(FLT_MIN, 0.0f));  // a denormal
  // 0.1 has no exact binary form, so the text in the file needs enough digits to lead back to the
  // same float.
  p.SetFloat("AFloatTenth", 0.1f);
  // Multi-byte UTF-8 together with a quote and a backslash, both of which JSON has to escape.
  p.SetString("GamerID", "Zoë 🚗 \"Road\" \\ Hog");
  // JSON allows no raw control characters inside a string, so the newline, the tab and byte 1 all
  // have to be escaped and restored.
  p.SetString("NewHighScore", "line one\nline two\ttab\x01");
  p.SetString("LastSpinTime", "");
  p.SetString("Utcdatetime", "-8585032479305875808");
  p.SetString("Weird key \"with\" quotes\n", "{\"json\": [1, 2]}");
  // Vehicle_5 above is an int flag, yet this string under a similar name must import too. It
  // passes only if the rules leave the name alone.
  p.SetString("Vehicle_9", "a later build's key");
}

// Holds a store with three values and one best run, and takes imports through the same steps as
// the command. `dir` is the store's folder and `files` is for backups, so a search for copies
// aside never meets a backup file.
class PrefsBackupTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(store.Open(dir.Path()));
    // The refused files address these entries by index and need GamerID at 0 and SavedCoins at 1
    // in the export, which is not the order of writing here. A new key that lands before them
    // shifts those cases.
    store.SetInt("SavedCoins", 5000);
    store.SetInt("Vehicle_2", 1);
    store.SetString("GamerID", "Dana");
    BestRun mine = Run(700, 1234.5f, "damage");
    store.RecordRun(mine);
    // Taken after the seeding, as the yardstick for "nothing changed". The best run is not part of
    // it, which is why ExpectUnchanged looks at that separately.
    before = store.Values();
    backup = files.Path() / "brixvale-progress.json";
  }
  std::string Exported(const SavedPrefs& from) { return PrefsBackup::Encode(PrefsBackup::Take(from)); }
  // An import as the command does it: checked whole, the store kept aside, then replaced.
  std::string Import(const std::string& text) {
    WriteText(backup, text);
    const PrefsBackup::Checked checked = PrefsBackup::Read(backup, SavedKeys::Rules());
    // A refused file returns here, before KeepCurrent, so it leaves no copy behind. The text is
    // the reason, and an empty result from Import means success.
    if (!checked.problem.empty()) return checked.problem;
    std::string error;
    // Has to come before Apply: afterwards the copy would hold the imported progress instead of
    // the one it replaces.
    if (!PrefsBackup::KeepCurrent(store.FilePath(), error)) return error;
    return PrefsBackup::Apply(store, checked) ? "" : "not stored";
  }
  // The store, in memory and in its file, still holds what it held before.
  void ExpectUnchanged() {
    EXPECT_TRUE(SameValues(store.Values(), before));
    SavedPrefs reopened;
    // Closed so that the second store reads what is really in the file. It stays closed, so this
    // helper belongs at the end of a test.
    store.Close();
    ASSERT_TRUE(reopened.Open(dir.Path()));
    EXPECT_TRUE(SameValues(reopened.Values(), before));
    // An assertion, because the next line reads row 0 and must not do so on an empty list.
    ASSERT_EQ(reopened.BestRunRows().size(), 1u);
    EXPECT_EQ(reopened.BestRunRows()[0].score, 700);
  }
  // Runs differ only in the three arguments; the date and the rest are fixed. The quotes and
  // newline in the district make each run test the escaping of text as well.
  static BestRun Run(int score, float distance, const char* cause) {
    BestRun r;
    r.date = "2026-12-23 10:04:31";
    r.score = score;
    r.distance = distance;
    r.vehicle = "Hot Rod";
    r.weapon = "Minigun";
    r.district = "Docks \"east\"\n";
    r.cause = cause;
    return r;
  }

  // Members are destroyed in reverse order, so the store goes before the folder that holds its
  // file.
  TempDir dir, files;
  SavedPrefs store;
  std::vector<Entry> before;
  std::filesystem::path backup;
};

TEST_F(PrefsBackupTest, ExportThenImportGivesBackEveryValueBitForBit) {
  TempDir otherDir;
  SavedPrefs other;
  ASSERT_TRUE(other.Open(otherDir.Path()));
  FillWithAwkwardValues(other);
  // Two runs tie at score 300 and distance 0.1 and differ only in their cause, so the order of
  // equals has to survive too. 1e-40 is a denormal as a float.
  for (BestRun r : {Run(300, 0.1f, "fuel"), Run(900, 1e-40f, "quit"), Run(300, 0.1f, "roadblock")}) other.RecordRun(r);
  const std::vector<Entry> exported = other.Values();
  const std::vector<BestRun> runs = other.BestRunRows();
  std::string error;
  ASSERT_TRUE(WholeFile::Write(backup, Exported(other), error)) << error;
  EXPECT_EQ(Import(ReadText(backup)), "");
  EXPECT_TRUE(SameValues(store.Values(), exported));
  EXPECT_FALSE(store.HasKey("Vehicle_2"));  // the file lacks it: gone
  // Closed first, so the values checked next come from the file and not from this store's memory.
  store.Close();
  SavedPrefs reopened;
  ASSERT_TRUE(reopened.Open(dir.Path()));
  EXPECT_TRUE(SameValues(reopened.Values(), exported));
  ASSERT_EQ(reopened.BestRunRows().size(), runs.size()) << "the best runs replace the store's own";
  for (std::size_t i = 0; i < runs.size(); ++i) {
    EXPECT_TRUE(reopened.BestRunRows()[i].SameResult(runs[i])) << "run " << i + 1 << ", in its place";
    // Compared as bytes, so the 1e-40 run cannot pass after being rounded to 0.
    EXPECT_EQ(std::memcmp(&reopened.BestRunRows()[i].distance, &runs[i].distance, sizeof(float)), 0) << "bit for bit";
  }
  // The same values write the same file.
  EXPECT_EQ(Exported(reopened), ReadText(backup));
}

TEST_F(PrefsBackupTest, RefusedFilesChangeNothingAndKeepNoCopy) {
  const Json good = Json::parse(Exported(store));
  // Each change starts from a fresh copy of the good file and is signed again, so one case cannot
  // leak into the next and the checksum is right for the altered contents.
  auto with = [&](const std::function<void(Json&)>& change) {
    Json file = good;
    change(file);
    return Signed(file);
  };
  // Appends one entry to the good list. The three name and value pairs become a JSON object
  // because each is a two-element list that starts with a string. With a key already in the file,
  // such as SavedCoins, this makes a duplicate.
  auto value = [&](const char* key, const char* type, Json v) {
    return with([=](Json& f) { f["values"].push_back({{"key", key}, {"type", type}, {"value", v}}); });
  };
  const std::string text = good.dump(2);
  Json unsigned_ = good;
  unsigned_.erase("checksum");
  std::string tampered = text;
  // Swaps in the same number of characters and does not sign again, so the file stays valid JSON
  // and only the sum gives it away. The text must contain "5000", or replace throws on the failed
  // search.
  tampered.replace(tampered.find("5000"), 4, "9999");
  struct Case {
    const char* what;
    std::string file;
    const char* problem;  // a piece of the line that says why
  };
  // Many numbers sit one step past a bound: 2147483648 is INT_MAX + 1, -2147483649 is INT_MIN - 1,
  // and vehicle 6 follows the last one, 5. Version 18446744073709551615 is 2^64 - 1, which would
  // become -1 in a signed 64-bit integer and look old instead of new. The 100000 nested brackets
  // must be refused for their depth, not followed down.
  const Case cases[] = {
      {"cut short", text.substr(0, text.size() / 2), "not JSON"},
      {"empty", "", "not JSON"},
      {"not JSON at all", "SQLite format 3", "not JSON"},
      {"a JSON list", "[1, 2, 3]", "no format name"},
      {"values nested deep", std::string("{\"format\": \"brixvale-progress\", \"version\": 1, \"values\": ") +
                                 std::string(100000, '[') + std::string(100000, ']') + "}",
       "levels deep"},
      {"another format", with([](Json& f) { f["format"] = "someone-elses-save"; }), "not a Brixvale progress file"},
      {"a newer version", with([](Json& f) { f["version"] = 2; }), "newer version of the game"},
      {"a far newer version", with([](Json& f) { f["version"] = 18446744073709551615ull; }), "newer version"},
      {"version 0", with([](Json& f) { f["version"] = 0; }), "not one the game ever wrote"},
      {"no version", with([](Json& f) { f.erase("version"); }), "version is missing"},
      {"a value changed, its checksum kept", tampered, "checksum does not match"},
      {"no checksum", unsigned_.dump(), "no checksum"},
      {"no values", with([](Json& f) { f.erase("values"); }), "no list of values"},
      {"an entry without a value", with([](Json& f) { f["values"].push_back({{"key", "K"}, {"type", "int"}}); }),
       "not a key, a type and a value"},
      {"an empty key", value("", "int", 1), "empty key"},
      {"a key twice", value("SavedCoins", "int", 1), "'SavedCoins' appears twice"},
      {"an unknown type", value("K", "bool", true), "unknown type 'bool'"},
      {"an int holding a fraction", value("K", "int", 1.5), "is an int but holds 1.5"},
      {"an int holding text", value("K", "int", "5"), "is an int but holds \"5\""},
      {"an int beyond 32 bits", value("K", "int", 2147483648ll), "outside 32 bits"},
      {"an int below 32 bits", value("K", "int", -2147483649ll), "outside 32 bits"},
      {"a float beyond the float range", value("K", "float", 1e39), "outside the float range"},
      {"a float holding text", value("K", "float", "0.5"), "is a float but holds"},
      {"a string holding a number", value("K", "string", 5), "is a string but holds 5"},
      {"negative coins", with([](Json& f) { f["values"][1]["value"] = -1; }), "'SavedCoins' holds -1: it must not be below 0"},
      {"coins as a float", with([](Json& f) { f["values"][1] = {{"key", "SavedCoins"}, {"type", "float"}, {"value", 5.0}}; }),
       "must be an int"},
      {"a flag of 2", value("Vehicle_3", "int", 2), "must be 0 or 1"},
      {"a vehicle past the garage", value("SelectedVehicle", "int", 6), "must be from 0 to 5"},
      {"a weapon past the garage", value("SelectedWeapon", "int", -1), "must be from 0 to 4"},
      {"claims below none", value("claimed_days", "int", -2), "must be from -1 to 29"},
      {"a claimed slot past the calendar's flag", value("Claimed29", "int", 7), "must be 0 or 1"},
      {"a negative distance", value("HighestDistance", "float", -1.0), "must not be below 0"},
      {"a day that is no date", value("Utcdatetime", "string", "yesterday"), "packed date-time"},
      {"a negative spin time", value("LastSpinTime", "string", "-5"), "tick count"},
      {"a fire mode of 7", value("FireToggle", "int", 7), "'FireToggle' holds 7: it must be 0 or 1"},
      {"a text size the switch never steps to", value("TextSize", "int", 110), "must be 100, 125 or 150"},
      {"a key the game does not know", value("Bind_Fire_Key", "string", "Nope"), "name of a key the game knows"},
      {"a pad button the game does not know", value("Bind_Pause_Pad", "string", "Paddle"), "gamepad button"},
      {"best runs that are no list", with([](Json& f) { f["bestRuns"] = 5; }), "best runs are not a list"},
      {"a best run without a score", with([](Json& f) { f["bestRuns"][0].erase("score"); }), "best run 1 has no score"},
      {"a best run's score beyond 32 bits", with([](Json& f) { f["bestRuns"][0]["score"] = 1ll << 40; }), "not a 32-bit"},
      {"a best run driven backwards", with([](Json& f) { f["bestRuns"][0]["distance"] = -3; }), "best run 1:"},
      {"a best run's vehicle a number", with([](Json& f) { f["bestRuns"][0]["vehicle"] = 2; }), "no text for its vehicle"},
      {"a name that is a number", with([](Json& f) { f["values"][0] = {{"key", "GamerID"}, {"type", "int"}, {"value", 7}}; }),
       "must be a string"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string problem = Import(c.file);
    // Looks for a piece of the message, so a file refused for the wrong reason fails too. The
    // piece must not be empty, since an empty one is found in any text.
    EXPECT_NE(problem.find(c.problem), std::string::npos) << problem;
    EXPECT_TRUE(SameValues(store.Values(), before));
  }
  EXPECT_TRUE(CopiesAside(dir.Path()).empty());
  // Comes last because it closes the store; the loop above compares only the values in memory.
  ExpectUnchanged();
}

TEST_F(PrefsBackupTest, TheStoreBeforeAnImportIsKeptAsideAndTheImportIsOneCommit) {
  TempDir otherDir;
  SavedPrefs other;
  ASSERT_TRUE(other.Open(otherDir.Path()));
  other.SetInt("SavedCoins", 70);
  other.SetInt("Weapon_1", 1);
  const std::string file = Exported(other);
  // Read just before the import, so the difference counts only its own commits. With more than
  // one, an interruption between them could leave half of the old progress and half of the new.
  const std::uint64_t commits = store.Commits();
  ASSERT_EQ(Import(file), "");
  EXPECT_EQ(store.Commits(), commits + 1);
  EXPECT_EQ(store.GetInt("SavedCoins"), 70);
  EXPECT_EQ(store.GetInt("Weapon_1"), 1);
  EXPECT_FALSE(store.HasKey("GamerID"));
  // The copy is a whole store of its own, holding the progress from before.
  const auto copies = CopiesAside(dir.Path());
  ASSERT_EQ(copies.size(), 1u);
  TempDir opened;
  // Open takes a folder and looks for the store under its fixed name, so the copy is renamed to
  // that. Only this one file is copied: anything left in a side file of the store would be missing
  // and show up in the comparison.
  std::filesystem::copy_file(copies[0], opened.Path() / SavedPrefs::kFileName);
  SavedPrefs aside;
  ASSERT_TRUE(aside.Open(opened.Path()));
  EXPECT_TRUE(SameValues(aside.Values(), before));
  // A second import in the same second gets a name of its own.
  ASSERT_EQ(Import(file), "");
  // Two files mean the second copy did not overwrite the first.
  EXPECT_EQ(CopiesAside(dir.Path()).size(), 2u);
}

TEST_F(PrefsBackupTest, AnImportTheStoreCannotTakeChangesNothing) {
  // Another writer holds the store's write lock for the whole import.
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(store.FilePath().c_str(), &other), SQLITE_OK);
  // IMMEDIATE takes the write lock at once, without a write. A plain BEGIN would lock nothing yet,
  // and the import would go through.
  ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
  TempDir otherDir;
  SavedPrefs source;
  ASSERT_TRUE(source.Open(otherDir.Path()));
  source.SetInt("SavedCoins", 6000);
  // Has to exist before Apply, so that the message about the failure is caught.
  Log::Capture log;
  EXPECT_FALSE(PrefsBackup::Apply(store, PrefsBackup::Decode(Exported(source), SavedKeys::Rules()).values));
  // The lock is released before ExpectUnchanged opens the same file again.
  sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(other);
  EXPECT_TRUE(log.Contains("was not stored"));
  ExpectUnchanged();
}

TEST_F(PrefsBackupTest, UnreadableValuesAreNamedAndLeftOutOfTheFile) {
  // Written with SQL behind the store's back, since SetInt could not put text under an int's type.
  ASSERT_TRUE(store_file::Exec(store.FilePath(), "INSERT INTO prefs VALUES('Broken', 0, 'not a number')"));
  // The open store has not seen the new row; closing and opening makes it read the file again.
  store.Close();
  ASSERT_TRUE(store.Open(dir.Path()));
  const PrefsBackup::Snapshot s = PrefsBackup::Take(store);
  ASSERT_EQ(s.leftOut.size(), 1u);
  EXPECT_NE(s.leftOut[0].find("'Broken' is unreadable"), std::string::npos) << s.leftOut[0];
  // One unreadable row costs only itself: the three good values are still taken.
  EXPECT_TRUE(SameValues(s.values, before));
  // Text that is not UTF-8 cannot be written as JSON: named, not mangled.
  store.SetString("Bytes", std::string("\xff\xfe", 2));
  // The line for 'Broken' is still in this list, so the new line is searched for and not expected
  // at a fixed place.
  const auto lines = PrefsBackup::Take(store).leftOut;
  EXPECT_TRUE(std::any_of(lines.begin(), lines.end(),
                          [](const std::string& l) { return l.find("'Bytes' holds text that is not UTF-8") != std::string::npos; }));
}

TEST_F(PrefsBackupTest, AFailedWriteLeavesTheOldBackupWhole) {
  const std::string old = Exported(store);
  std::string error;
  ASSERT_TRUE(WholeFile::Write(backup, old, error)) << error;
  EXPECT_FALSE(WholeFile::Write(files.Path() / "no such folder" / "b.json", old, error));
  EXPECT_NE(error.find("cannot write"), std::string::npos) << error;
  // A folder standing where the file goes: the rename fails and the temporary file goes.
  std::filesystem::create_directory(files.Path() / "taken.json");
  // A file cannot be renamed over a folder, so this attempt fails at its last step, after the
  // temporary file was written.
  EXPECT_FALSE(WholeFile::Write(files.Path() / "taken.json", "{}", error));
  EXPECT_EQ(ReadText(backup), old);
  // Neither failure may leave a ".writing-" file beside the backups.
  for (const auto& e : std::filesystem::directory_iterator(files.Path()))
    EXPECT_EQ(e.path().filename().string().find(".writing-"), std::string::npos) << e.path();
}

// Every declared key, given a value the game cannot make of it, refuses the file with the key named.
TEST(SavedKeyRulesTest, EveryKeyRefusesAValueOutsideItsDeclaredRange) {
  using K = SavedKey::Kind;
  for (const SavedKey* k : SavedKeys::All()) {
    // Builds a full key for each kind of declaration: with a suffix, "Fire" goes in the middle, as
    // in Bind_Fire_Key; a family gives its first member; any other key is its name as it stands.
    const std::string key = *k->suffix ? std::string(k->name) + "Fire" + k->suffix : k->Family() ? (*k)(k->first) : k->name;
    SavedPrefs::Stored bad;
    switch (k->kind) {
      case K::Int:
        // One above the first choice, as 101 for a text size of 100. This is wrong only while the
        // choices are not neighbours: with 0 and 1 as choices it would give the valid 1. The
        // branch below checks for INT_MIN first because subtracting 1 from it would overflow.
        if (!k->choices.empty()) bad = k->choices[0] + 1;
        else if (k->min > INT_MIN) bad = k->min - 1;
        else bad = 1.5f;  // any int goes: only the type can be wrong
        break;
      case K::Float: bad = static_cast<float>(k->min) - 1; break;
      // No text is out of range for this kind, so the wrong type is what gets refused.
      case K::Text: bad = 7; break;
      case K::TickCount:
      case K::PackedDay:
      case K::KeyName:
      case K::PadName: bad = std::string("x y"); break;
    }
    SCOPED_TRACE(key);
    // A key that Find does not know is passed without judgement, so this makes sure the rules
    // really apply to the key built above.
    ASSERT_NE(SavedKeys::Find(key), nullptr);
    const std::string problem = PrefsBackup::Decode(PrefsBackup::Encode({{key, bad}}), SavedKeys::Rules()).problem;
    EXPECT_NE(problem.find("'" + key + "'"), std::string::npos) << problem;
    // The value the key takes when absent, stored, passes.
    SavedPrefs::Stored fine = k->Type() == SavedPrefs::Type::Int ? SavedPrefs::Stored(k->choices.empty() ? k->min : k->choices[0])
                            : k->Type() == SavedPrefs::Type::Float ? SavedPrefs::Stored(static_cast<float>(k->min))
                            : k->kind == K::KeyName ? SavedPrefs::Stored(std::string("G"))
                            : k->kind == K::PadName ? SavedPrefs::Stored(std::string("Start"))
                            : SavedPrefs::Stored(std::string("1"));
    EXPECT_EQ(SavedKeys::Rules().Problem(key, fine), "");
  }
}

TEST(SavedKeyRulesTest, OnlyTheGamesOwnKeysAreJudged) {
  EXPECT_TRUE(SavedKeys::Find("Claimed0"));
  EXPECT_TRUE(SavedKeys::Find("Weapon_4"));
  EXPECT_TRUE(SavedKeys::Find("Bind_EquipLauncher_Pad"));
  // Near misses: one past the last slot (Claimed30), a leading zero (Claimed07), other letter
  // case, a missing number, and a Bind_ key without its suffix or action.
  for (const char* other : {"Claimed30", "Claimed07", "Weapon_5", "Vehicle_", "savedcoins", "SavedCoins2", "Bind_Jump_Key",
                            "Bind_Fire", "Bind__Key"}) {
    EXPECT_FALSE(SavedKeys::Find(other)) << other;
    // -7 would be refused for a known key such as SavedCoins, so an empty answer shows the name
    // was not judged at all.
    EXPECT_EQ(SavedKeys::Rules().Problem(other, -7), "") << other;
  }
}

TEST(PrefsBackupDocumentsTest, TheDocumentsFolderFollowsTheDesktop) {
  TempDir home;
  // Copied into strings before anything is set, because setenv can invalidate the pointers getenv
  // returned.
  const std::string saved[] = {std::getenv("HOME") ? std::getenv("HOME") : "",
                               std::getenv("XDG_CONFIG_HOME") ? std::getenv("XDG_CONFIG_HOME") : ""};
  ::setenv("HOME", home.Path().c_str(), 1);
  ::unsetenv("XDG_CONFIG_HOME");
  ::unsetenv("XDG_DOCUMENTS_DIR");
  // With no settings file the answer is Documents under HOME, and the folder need not exist. The
  // checks here are EXPECT, so a failure still reaches the lines that restore the environment.
  EXPECT_EQ(PrefsBackup::DocumentsDir(), home.Path() / "Documents");
  std::filesystem::create_directories(home.Path() / ".config");
  WriteText(home.Path() / ".config" / "user-dirs.dirs",
            "# written by xdg-user-dirs-update\nXDG_DESKTOP_DIR=\"$HOME/Desktop\"\nXDG_DOCUMENTS_DIR=\"$HOME/Papiere\"\n");
  // The comment and the desktop line are passed over, and $HOME is replaced by the home folder.
  EXPECT_EQ(PrefsBackup::DocumentsDir(), home.Path() / "Papiere");
  WriteText(home.Path() / ".config" / "user-dirs.dirs", "XDG_DOCUMENTS_DIR=\"/srv/docs\"\n");
  EXPECT_EQ(PrefsBackup::DocumentsDir(), std::filesystem::path("/srv/docs"));
  ::setenv("XDG_DOCUMENTS_DIR", "/data/mine", 1);
  // The variable wins over the file, which still says /srv/docs.
  EXPECT_EQ(PrefsBackup::DocumentsDir(), std::filesystem::path("/data/mine"));
  ::unsetenv("XDG_DOCUMENTS_DIR");
  ::setenv("HOME", saved[0].c_str(), 1);
  // An unset and an empty variable were both saved as "", and both end up unset.
  if (!saved[1].empty()) ::setenv("XDG_CONFIG_HOME", saved[1].c_str(), 1);
}

// [SECTION] the command

struct Command {
  int status = -1;
  std::string out;
};

// Runs the real binary and folds stderr into the output, so refusals can be checked in `out` as
// well.
Command RunGame(const std::string& args) {
  const CommandResult r = RunCommand(std::string(BRX_BINARY) + " " + args + " 2>&1");
  return {r.code, r.out};
}

TEST(PrefsBackupCommandTest, ExportAndImportThroughTheCommandLine) {
  TempDir from, to, files;
  // The single quotes are for the shell that runs the command, so the path arrives as one
  // argument.
  const std::string file = "'" + (files.Path() / "p.json").string() + "'";
  const std::string fromDir = " --save-dir '" + from.Path().string() + "'", toDir = " --save-dir '" + to.Path().string() + "'";
  ASSERT_EQ(RunGame("prefs set SavedCoins int 4321" + fromDir).status, 0);
  ASSERT_EQ(RunGame("prefs set GamerID string 'Zoë'" + fromDir).status, 0);
  Command c = RunGame("prefs export " + file + fromDir);
  ASSERT_EQ(c.status, 0) << c.out;
  EXPECT_NE(c.out.find("exported 2 values"), std::string::npos) << c.out;
  c = RunGame("prefs import " + file + toDir);
  ASSERT_EQ(c.status, 0) << c.out;
  EXPECT_NE(c.out.find("the progress before is kept in"), std::string::npos) << c.out;
  // The whole output is compared, so `prefs get` may print the value and a newline and nothing
  // more.
  EXPECT_EQ(RunGame("prefs get SavedCoins" + toDir).out, "4321\n");
  EXPECT_EQ(RunGame("prefs get GamerID" + toDir).out, "Zoë\n");

  // A refusal is one line, and a non-zero exit.
  WriteText(files.Path() / "p.json", "{");
  c = RunGame("prefs import " + file + toDir);
  EXPECT_EQ(c.status, 1);
  EXPECT_NE(c.out.find("not JSON (damaged or cut short); nothing was changed\n"), std::string::npos) << c.out;
  // Counts the newlines of stdout and stderr together, so an extra log line would fail here too.
  EXPECT_EQ(std::count(c.out.begin(), c.out.end(), '\n'), 1) << c.out;
}

TEST(PrefsBackupCommandTest, AStoreInUseByARunningGameIsNotImportedInto) {
  TempDir dir, files;
  const std::filesystem::path file = files.Path() / "p.json";
  {
    // The block closes the source store and removes its folder; only the exported file goes on.
    SavedPrefs source;
    TempDir sourceDir;
    ASSERT_TRUE(source.Open(sourceDir.Path()));
    source.SetInt("SavedCoins", 1);
    std::string error;
    ASSERT_TRUE(WholeFile::Write(file, PrefsBackup::Encode(source.Values()), error)) << error;
  }
  // Stays open until the test ends, which is what the command has to notice.
  SavedPrefs running;  // the game's own store
  ASSERT_TRUE(running.Open(dir.Path()));
  running.SetInt("SavedCoins", 4321);
  const Command c = RunGame("prefs import '" + file.string() + "' --save-dir '" + dir.Path().string() + "'");
  EXPECT_NE(c.status, 0);
  EXPECT_NE(c.out.find("in use by another running copy"), std::string::npos) << c.out;
  // Read from the file itself: the running store's memory would say 4321 even if the command had
  // written over it.
  EXPECT_EQ(store_file::Value(running.FilePath(), "SavedCoins"), "4321");
  EXPECT_TRUE(CopiesAside(dir.Path()).empty());
}

}  // namespace
