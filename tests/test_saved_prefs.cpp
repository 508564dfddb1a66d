// The persistent store: types, fallbacks, durability, grouped sets and recovery from a damaged file.
#include "tests/test_support.h"
#include "tests/store_file.h"
#include "core/saved_prefs.h"
#include "progress/saved_keys.h"

#include <sqlite3.h>

#include <algorithm>
#include <csignal>
#include <limits>
#include <fstream>
#include <stdexcept>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Exercises the store through its public calls and, where that is not enough, through the file
// itself: child processes are killed in mid-write, bytes are overwritten, and rows are planted
// over a separate connection. Most persistence checks share one path: write in an inner scope or
// child, let that store close or die, then open a new one on the same folder and read. The closing
// matters, because a folder admits one open store at a time. Log::Capture is set up before the
// step under test, so that its messages can be checked as well.
TEST(SavedPrefsTest, TypesAndFallbacks) {
  SavedPrefs p;  // memory only
  EXPECT_EQ(p.GetInt("SavedCoins"), 0);
  EXPECT_EQ(p.GetInt("SavedCoins", 1000), 1000);
  EXPECT_EQ(p.GetFloat("HighestDistance", 2.5f), 2.5f);
  EXPECT_EQ(p.GetString("GamerID"), "");
  EXPECT_FALSE(p.HasKey("SavedCoins"));
  p.SetInt("SavedCoins", 1000);
  p.SetFloat("HighestDistance", 123.25f);
  p.SetString("GamerID", "Zoë");
  EXPECT_TRUE(p.HasKey("SavedCoins"));
  EXPECT_EQ(p.GetInt("SavedCoins", 5), 1000);
  EXPECT_EQ(p.GetFloat("HighestDistance"), 123.25f);
  EXPECT_EQ(p.GetString("GamerID"), "Zoë");
  // Another type than stored reads as absent; setting another type replaces it.
  EXPECT_EQ(p.GetFloat("SavedCoins", -1), -1);
  // A stored int is not converted to text: the caller gets its own fallback, not "1000".
  EXPECT_EQ(p.GetString("SavedCoins", "x"), "x");
  p.SetString("SavedCoins", "lots");
  EXPECT_EQ(p.GetInt("SavedCoins", 7), 7);
}

TEST(SavedPrefsTest, ValuesSurviveReopeningWithTheirTypes) {
  TempDir dir;
  {
    // This store closes at the end of the scope, which frees the folder for the second one below.
    SavedPrefs p;
    ASSERT_TRUE(p.Open(dir.Path()));
    p.SetInt("Vehicle_5", 1);
    // Written as a subtraction because 2147483648 does not fit an int, so negating that literal
    // would give a wider type.
    p.SetInt("Min", -2147483647 - 1);
    // Floats of this size are 4 apart and 39600000 is a multiple of 4, so it is held exactly and
    // can be compared with ==.
    p.SetFloat("MStowait", 39600000.0f);
    p.SetString("Utcdatetime", "-8585032479305875808");
    // Quotes and a semicolon would break or end a statement built by pasting the value into SQL.
    p.SetString("Quote", "it's \"quoted\"; DROP TABLE prefs; --");
  }
  SavedPrefs p;
  ASSERT_TRUE(p.Open(dir.Path()));
  EXPECT_EQ(p.GetInt("Vehicle_5"), 1);
  EXPECT_EQ(p.GetInt("Min"), -2147483647 - 1);
  EXPECT_EQ(p.GetFloat("MStowait"), 39600000.0f);
  EXPECT_EQ(p.GetString("Utcdatetime"), "-8585032479305875808");
  EXPECT_EQ(p.GetString("Quote"), "it's \"quoted\"; DROP TABLE prefs; --");
  std::vector<std::string> lines;
  p.ForEach([&](const std::string& k, SavedPrefs::Type t, const std::string& v) {
    lines.push_back(k + " " + SavedPrefs::TypeName(t) + " " + v);
  });
  // Keys are visited in byte order, where capital S sorts before small i, so MStowait comes ahead
  // of Min. A whole float is printed without a decimal point.
  EXPECT_EQ(lines.front(), "MStowait float 39600000");
  EXPECT_EQ(lines.size(), 5u);
}

TEST(SavedPrefsTest, ValueSetJustBeforeTheProcessIsKilledIsKept) {
  TempDir dir;
  // The fork comes before any store is opened, since an SQLite connection must not be carried
  // across a fork.
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    SavedPrefs p;
    p.Open(dir.Path());
    p.SetInt("SavedCoins", 4321);
    p.SetString("GamerID", "last words");
    // SIGKILL cannot be caught, so no destructor runs and no buffer is flushed; what the parent
    // finds was already handed to the system by the sets.
    raise(SIGKILL);  // no close, no checkpoint
    // Reached only if the signal could not be raised. It ends the child without running the rest
    // of the test program, and the parent then fails on WIFSIGNALED.
    _exit(0);
  }
  int status = 0;
  waitpid(child, &status, 0);
  ASSERT_TRUE(WIFSIGNALED(status));
  SavedPrefs p;
  // Opening also shows that the dead child's hold on the folder went with it.
  ASSERT_TRUE(p.Open(dir.Path()));
  EXPECT_EQ(p.GetInt("SavedCoins"), 4321);
  EXPECT_EQ(p.GetString("GamerID"), "last words");
}

// A purchase in a child process that is killed at some point of it: the store holds all of the
// purchase or none of it.
TEST(SavedPrefsBatchTest, ProcessKilledInsideAGroupStoresNoneOfIt) {
  enum class KillAt { BetweenTheTwoSets, AfterAnInnerBatchEnded, AfterTheGroup };
  struct Case {
    const char* name;
    KillAt at;
    bool stored;
  };
  // The purchase takes SavedCoins from 150000 to 50000 and adds Vehicle_1. A store holding only
  // one of the two changes would mean coins lost or a vehicle for free.
  const Case cases[] = {
      {"between the two sets", KillAt::BetweenTheTwoSets, false},
      {"after an inner batch, inside the outer", KillAt::AfterAnInnerBatchEnded, false},
      {"after the group", KillAt::AfterTheGroup, true},
  };
  for (const Case& c : cases) {
    TempDir dir;
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      SavedPrefs p;
      p.Open(dir.Path());
      // Set outside the group, so it is committed at once and is the value an unfinished purchase
      // falls back to.
      p.SetInt("SavedCoins", 150000);
      {
        // Commit is not called in this test: the group is stored when the outer batch goes out of
        // scope, as the third case shows.
        SavedPrefs::Batch purchase(p);
        p.SetInt("SavedCoins", 50000);
        if (c.at == KillAt::BetweenTheTwoSets) raise(SIGKILL);
        {
          // Ending the inner batch only leaves one level of the group. If it wrote the sets, the
          // second case would find 50000 in the file.
          SavedPrefs::Batch inner(p);
          p.SetInt("Vehicle_1", 1);
        }
        if (c.at == KillAt::AfterAnInnerBatchEnded) raise(SIGKILL);
      }
      raise(SIGKILL);  // no close, no checkpoint
      _exit(0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    // An exit by any other route would mean the child missed its kill point, and the values below
    // would prove nothing.
    ASSERT_TRUE(WIFSIGNALED(status)) << c.name;
    SavedPrefs p;
    ASSERT_TRUE(p.Open(dir.Path())) << c.name;
    EXPECT_EQ(p.GetInt("SavedCoins"), c.stored ? 50000 : 150000) << c.name;
    EXPECT_EQ(p.HasKey("Vehicle_1"), c.stored) << c.name;
  }
}

TEST(SavedPrefsBatchTest, ReadsInsideAGroupSeeItsValuesAndNestedBatchesJoinIt) {
  TempDir dir;
  SavedPrefs p;
  ASSERT_TRUE(p.Open(dir.Path()));
  p.SetInt("SavedCoins", 1000);
  {
    SavedPrefs::Batch outer(p);
    EXPECT_TRUE(p.InBatch());
    p.SetInt("SavedCoins", 400);
    // The read sees 400 although the file still holds 1000 until the outer commit.
    EXPECT_EQ(p.GetInt("SavedCoins"), 400);
    {
      SavedPrefs::Batch inner(p);
      p.SetInt("Weapon_1", 1);
      p.DeleteKey("WeaponSelected");
      EXPECT_TRUE(inner.Commit());  // leaves the group; nothing is written yet
      // A repeated Commit must not leave the group a second time, or the outer batch would be over
      // too early and InBatch would be false below.
      EXPECT_TRUE(inner.Commit());
    }
    EXPECT_TRUE(p.InBatch());
    EXPECT_EQ(p.GetInt("Weapon_1"), 1);
    EXPECT_TRUE(outer.Commit());
    // The group is over at Commit, although the outer object lives on to the end of the scope.
    EXPECT_FALSE(p.InBatch());
  }
  p.SetInt("SelectedWeapon", 1);  // plain sets commit on their own again
  // The store has to be closed before another one can open the folder.
  p.Close();
  SavedPrefs again;
  ASSERT_TRUE(again.Open(dir.Path()));
  EXPECT_EQ(again.GetInt("SavedCoins"), 400);
  EXPECT_EQ(again.GetInt("Weapon_1"), 1);
  EXPECT_EQ(again.GetInt("SelectedWeapon"), 1);

  SavedPrefs memory;  // no file: a group just applies its sets
  {
    SavedPrefs::Batch b(memory);
    memory.SetString("GamerID", "Ζωή");
    EXPECT_TRUE(b.Commit());
  }
  EXPECT_EQ(memory.GetString("GamerID"), "Ζωή");
}

// A group the store cannot take leaves every key as it was before the group, in memory and in the
// file, and says so; plain sets go on working afterwards.
TEST(SavedPrefsBatchTest, AGroupThatCannotBeStoredLeavesNothingOfIt) {
  struct Case {
    const char* name;
    const char* otherConnection;  // run on a second connection, kept open during the group
  };
  // The trigger lets the sets of SavedCoins and Vehicle_2 through and aborts at Vehicle_1, so
  // changes already made have to be undone. BEGIN IMMEDIATE takes the write lock instead, so the
  // group cannot write at all.
  const Case cases[] = {
      {"the second set is refused",
       "CREATE TRIGGER refuse BEFORE INSERT ON prefs WHEN NEW.key = 'Vehicle_1' BEGIN SELECT RAISE(ABORT, 'no'); END"},
      {"another writer holds the store", "BEGIN IMMEDIATE"},
  };
  for (const Case& c : cases) {
    TempDir dir;
    SavedPrefs p;
    ASSERT_TRUE(p.Open(dir.Path()));
    p.SetInt("SavedCoins", 150000);
    // Vehicle_2 exists beforehand and Vehicle_1 does not, so undoing the group must both restore
    // an old value and remove a new key.
    p.SetInt("Vehicle_2", 0);
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(p.FilePath().c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, c.otherConnection, nullptr, nullptr, nullptr), SQLITE_OK) << c.name;
    Log::Capture log;
    // Starts as true, so that only a Commit reporting failure can satisfy the check below.
    bool stored = true;
    {
      SavedPrefs::Batch purchase(p);
      p.SetInt("SavedCoins", 50000);
      p.SetInt("Vehicle_2", 1);
      p.SetInt("Vehicle_1", 1);
      stored = purchase.Commit();
    }
    sqlite3_close(other);  // ends the other writer's transaction
    EXPECT_FALSE(stored) << c.name;
    EXPECT_TRUE(log.Contains("was not stored")) << c.name;
    EXPECT_EQ(p.GetInt("SavedCoins"), 150000) << c.name;
    EXPECT_EQ(p.GetInt("Vehicle_2"), 0) << c.name;
    EXPECT_FALSE(p.HasKey("Vehicle_1")) << c.name;
    // The trigger is still in the file but matches only Vehicle_1, so this set goes through in
    // both cases.
    p.SetInt("SelectedVehicle", 2);
    p.Close();
    SavedPrefs again;
    ASSERT_TRUE(again.Open(dir.Path())) << c.name;
    EXPECT_EQ(again.GetInt("SavedCoins"), 150000) << c.name;
    EXPECT_EQ(again.GetInt("Vehicle_2"), 0) << c.name;
    EXPECT_FALSE(again.HasKey("Vehicle_1")) << c.name;
    EXPECT_EQ(again.GetInt("SelectedVehicle"), 2) << c.name;
  }
}

TEST(SavedPrefsBatchTest, AGroupLeftByAnExceptionOrCutByClosingIsDropped) {
  TempDir dir;
  SavedPrefs p;
  ASSERT_TRUE(p.Open(dir.Path()));
  p.SetInt("SavedCoins", 1000);
  Log::Capture log;
  try {
    // The throw unwinds both batches, the inner one first, and neither may store its sets on the
    // way out, although leaving a scope normally does store them.
    SavedPrefs::Batch purchase(p);
    p.SetInt("SavedCoins", 0);
    SavedPrefs::Batch inner(p);
    p.SetInt("Envi_0", 1);
    throw std::runtime_error("price table missing");
  } catch (const std::runtime_error&) {
  }
  // Both levels have to be gone; a leftover one would hold back every later set.
  EXPECT_FALSE(p.InBatch());
  EXPECT_EQ(p.GetInt("SavedCoins"), 1000);
  EXPECT_FALSE(p.HasKey("Envi_0"));
  EXPECT_TRUE(log.Contains("left by an exception"));
  {
    SavedPrefs::Batch purchase(p);
    p.SetInt("SavedCoins", 0);
    p.Close();
    // The store is closed but the batch is still alive, so this set belongs to the dropped group
    // and goes with it.
    p.SetInt("Envi_0", 1);
    EXPECT_FALSE(purchase.Commit());
  }
  // The store is closed by now, so 1000 is the value put back in memory; the reopened store below
  // checks the file.
  EXPECT_EQ(p.GetInt("SavedCoins"), 1000);
  EXPECT_FALSE(p.HasKey("Envi_0"));
  EXPECT_TRUE(log.Contains("closed inside a group"));
  SavedPrefs again;
  ASSERT_TRUE(again.Open(dir.Path()));
  EXPECT_EQ(again.GetInt("SavedCoins"), 1000);
  EXPECT_FALSE(again.HasKey("Envi_0"));
}

TEST(SavedPrefsTest, DamagedFileIsMovedAsideAndAFreshStoreStarts) {
  TempDir dir;
  {
    std::ofstream junk(dir.Path() / SavedPrefs::kFileName, std::ios::binary);
    // 512 times 23 characters make 11776 bytes, well past SQLite's 100-byte header. An empty file
    // would not do, since SQLite takes it as a new database.
    for (int i = 0; i < 512; ++i) junk << "this is not a database ";
  }
  Log::Capture log;
  SavedPrefs p;
  EXPECT_TRUE(p.Open(dir.Path()));
  EXPECT_TRUE(log.Contains("saved progress was damaged"));
  EXPECT_EQ(p.Count(), 0u);
  // Reading this back after reopening shows that the fresh store is a real file, not a fallback to
  // memory.
  p.SetInt("SavedCoins", 1000);
  int asideFiles = 0;
  for (const auto& e : std::filesystem::directory_iterator(dir.Path()))
    if (e.path().filename().string().find(".damaged-") != std::string::npos) ++asideFiles;
  EXPECT_EQ(asideFiles, 1);
  p.Close();
  SavedPrefs again;
  ASSERT_TRUE(again.Open(dir.Path()));
  EXPECT_EQ(again.GetInt("SavedCoins"), 1000);
}

// A key changed in the table but not in its index: the quick check passed it, and a later set
// of the key the index still named overwrote another key's row, so that set was lost.
TEST(SavedPrefsTest, AStoreWhoseIndexDisagreesWithItsTableIsDamaged) {
  TempDir dir;
  {
    // Closing moves the rows from the write-ahead log into the main file, where the byte search
    // below looks for them.
    SavedPrefs p;
    ASSERT_TRUE(p.Open(dir.Path()));
    p.SetInt("SavedCoins", 180000);
    p.SetString("Utcdatetime", "5249492880000000000");
  }
  const auto file = dir.Path() / SavedPrefs::kFileName;
  std::string bytes;
  {
    std::ifstream in(file, std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(in), {});
  }
  const auto inTable = bytes.find("Utcdatetime");  // the table's page comes before its index's
  ASSERT_NE(inTable, std::string::npos);
  // The second occurrence is the index's copy, which is left alone so that the two disagree.
  ASSERT_NE(bytes.find("Utcdatetime", inTable + 1), std::string::npos);
  // Both names are 11 bytes long, so record sizes and offsets still fit and only the key's content
  // is wrong.
  bytes.replace(inTable, 11, "Vehicle_2me");
  {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << bytes;
  }
  Log::Capture log;
  {
    SavedPrefs p;
    ASSERT_TRUE(p.Open(dir.Path()));
    EXPECT_TRUE(log.Contains("saved progress was damaged"));
    p.SetString("Utcdatetime", "5249492890000000000");
  }
  SavedPrefs again;
  ASSERT_TRUE(again.Open(dir.Path()));
  EXPECT_EQ(again.GetString("Utcdatetime"), "5249492890000000000");
  // The altered key is gone because the damaged store was replaced by a fresh one, not repaired in
  // place.
  EXPECT_FALSE(again.HasKey("Vehicle_2me"));
}

TEST(SavedPrefsTest, UnwritableLocationKeepsWorkingInMemory) {
  if (geteuid() == 0) GTEST_SKIP() << "root writes anywhere";
  Log::Capture log;
  SavedPrefs p;
  // A failed Open is no dead end: the same object goes on taking and returning values.
  EXPECT_FALSE(p.Open("/proc/brixvale-cannot-be-here"));
  p.SetInt("SavedCoins", 5);
  EXPECT_EQ(p.GetInt("SavedCoins"), 5);
  EXPECT_TRUE(log.Contains("memory only"));
}

TEST(SavedPrefsTest, ALocationThatIsNotADirectoryKeepsWorkingInMemory) {
  TempDir dir;
  { std::ofstream(dir.Path() / "file") << "x"; }
  Log::Capture log;
  SavedPrefs p;
  EXPECT_FALSE(p.Open(dir.Path() / "file"));
  p.SetInt("SavedCoins", 5);
  EXPECT_EQ(p.GetInt("SavedCoins"), 5);
  // The path names the player's own file, not a store, so it must be neither renamed nor replaced.
  EXPECT_TRUE(std::filesystem::is_regular_file(dir.Path() / "file"));  // nothing moved aside
}

// A store file holding one planted row beside a few values the game wrote.
std::filesystem::path StoreWithRow(const TempDir& dir, const std::string& insert) {
  {
    // The store makes the table and is closed by the end of the scope, before the row is planted
    // from outside.
    SavedPrefs p;
    // The ASSERT macros return without a value, so a helper that returns a path has to use EXPECT.
    EXPECT_TRUE(p.Open(dir.Path()));
    p.SetInt("Vehicle_0", 1);
  }
  const auto file = dir.Path() / SavedPrefs::kFileName;
  EXPECT_TRUE(store_file::Exec(file, insert)) << insert;
  return file;
}

// Counts error lines only, each comparison adding 0 or 1, so lines at other levels do not disturb
// the expected number.
int Errors(const Log::Capture& log) {
  int n = 0;
  for (const auto& line : log.Lines()) n += line.level == Log::Level::Error;
  return n;
}

// A value no reader can take (the wrong kind, outside 32 bits, an unknown type) is logged once,
// stays in the file as it was, counts as present and reads as the fallback; a set replaces it.
TEST(SavedPrefsUnreadableTest, AValueTheGameCannotReadStaysAsItIsAndReadsAsTheFallback) {
  struct Case {
    const char* row;  // type, value
    const char* says;
  };
  // 4294967301 is 2^32 + 5, so cutting it to 32 bits would give a believable 5. -2147483649 is one
  // below the smallest int, and 1e39 is past the largest float, about 3.4e38.
  const Case cases[] = {
      {"0, 4294967301", "the int 4294967301, outside 32 bits"},
      {"0, -2147483649", "the int -2147483649, outside 32 bits"},
      {"1, 1e39", "the float 1.0e+39, outside 32 bits"},
      {"1, -1e39", "the float -1.0e+39, outside 32 bits"},
      {"1, 9e999", "the float Inf, outside 32 bits"},  // SQLite's infinity
      {"0, 'lots'", "an int that is the text 'lots'"},
      {"0, 2.5", "an int that is the number 2.5"},
      {"1, 'far'", "a float that is the text 'far'"},
      {"2, 17", "a string that is the integer 17"},
      {"0, NULL", "an int that is no value"},
      {"2, x'00ff'", "a string that is 2 bytes of binary data"},
      {"7, 5000", "the unknown type 7"},
      {"'int', 5000", "a type that is the text 'int'"},
  };
  for (const Case& c : cases) {
    TempDir dir;
    const auto file = StoreWithRow(dir, std::string("INSERT INTO prefs VALUES('SavedCoins', ") + c.row + ")");
    // Taken before the store opens the file, so that a rewrite during Open would show up in the
    // comparison below.
    const auto before = store_file::Read(file, "SavedCoins");
    ASSERT_TRUE(before) << c.row;
    Log::Capture log;
    SavedPrefs p;
    ASSERT_TRUE(p.Open(dir.Path())) << c.row;
    EXPECT_EQ(Errors(log), 1) << c.row;
    EXPECT_TRUE(log.Contains(std::string("'SavedCoins' holds ") + c.says)) << c.row;
    EXPECT_TRUE(p.HasKey("SavedCoins")) << c.row;
    // Each of the three readers is tried, since none may convert the value, not even the one whose
    // type matches the row's.
    EXPECT_EQ(p.GetInt("SavedCoins", -1), -1) << c.row;
    EXPECT_EQ(p.GetFloat("SavedCoins", -1), -1) << c.row;
    EXPECT_EQ(p.GetString("SavedCoins", "none"), "none") << c.row;
    // One unreadable row must not cost the player the values around it.
    EXPECT_EQ(p.GetInt("Vehicle_0"), 1) << c.row;
    p.Close();
    const auto after = store_file::Read(file, "SavedCoins");
    ASSERT_TRUE(after) << c.row;
    EXPECT_EQ(after->type, before->type) << c.row;
    // The storage kind is compared as well, so a rewrite that kept the value but changed its kind
    // would also be noticed.
    EXPECT_EQ(after->storage, before->storage) << c.row;
    EXPECT_EQ(after->value, before->value) << c.row;
    ASSERT_TRUE(p.Open(dir.Path()));
    p.SetInt("SavedCoins", 1200);
    EXPECT_EQ(p.GetInt("SavedCoins"), 1200) << c.row;
    p.Close();
    // Checked in the file, since the read above could have been answered from memory alone.
    EXPECT_EQ(store_file::Value(file, "SavedCoins"), "1200") << c.row;
  }
}

// A value of the wrong kind under one of the game's keys is named as the store opens; the same
// under a key the game does not keep is no fault. Both stay as they are.
TEST(SavedPrefsUnreadableTest, AGameKeyOfAnotherTypeIsNamedAndLeftAsItIs) {
  TempDir dir;
  {
    SavedPrefs p;
    ASSERT_TRUE(p.Open(dir.Path()));
    p.SetFloat("SavedCoins", 250000);
    p.SetFloat("SomeoneElses", 2);
    p.SetString("TextSize", "150");
  }
  for (const bool rules : {false, true}) {
    Log::Capture log;
    SavedPrefs p;
    if (rules) p.SetKeyRules(&SavedKeys::Rules());
    ASSERT_TRUE(p.Open(dir.Path()));
    EXPECT_EQ(Errors(log), rules ? 2 : 0);
    EXPECT_EQ(log.Contains("'SavedCoins' holds a float where the game keeps an int"), rules);
    EXPECT_EQ(log.Contains("'TextSize' holds a string where the game keeps an int"), rules);
    EXPECT_EQ(p.GetInt("SavedCoins", -1), -1);
    EXPECT_EQ(p.GetFloat("SavedCoins"), 250000);
    p.Close();
  }
}

// The counterpart of the refused values: the range checks must let the limits themselves through,
// so an off-by-one or a strict comparison would show here as an error or a fallback.
TEST(SavedPrefsUnreadableTest, NumbersAtTheEdgesOfTheirTypesLoadAsStored) {
  TempDir dir;
  {
    SavedPrefs p;
    ASSERT_TRUE(p.Open(dir.Path()));
    p.SetInt("Max", std::numeric_limits<int>::max());
    p.SetFloat("Far", std::numeric_limits<float>::max());
    p.SetFloat("Near", -std::numeric_limits<float>::max());
    // The smallest positive float, which would come back as 0 if it were rounded away on the path
    // through SQLite.
    p.SetFloat("Tiny", std::numeric_limits<float>::denorm_min());
  }
  // Type 1 with an integer value is accepted because 60000 is still a number a float can hold,
  // whereas the 2.5 under type 0 above is refused.
  ASSERT_TRUE(store_file::Exec(dir.Path() / SavedPrefs::kFileName, "INSERT INTO prefs VALUES('Whole', 1, 60000)"));
  Log::Capture log;
  SavedPrefs p;
  ASSERT_TRUE(p.Open(dir.Path()));
  EXPECT_EQ(Errors(log), 0);
  EXPECT_EQ(p.GetInt("Max"), std::numeric_limits<int>::max());
  EXPECT_EQ(p.GetFloat("Far"), std::numeric_limits<float>::max());
  EXPECT_EQ(p.GetFloat("Near"), -std::numeric_limits<float>::max());
  EXPECT_EQ(p.GetFloat("Tiny"), std::numeric_limits<float>::denorm_min());
  EXPECT_EQ(p.GetFloat("Whole"), 60000.0f);  // a tester's sqlite3 edit stores a whole number
}

// Damage twice within one second: both copies are kept, under names of their own.
TEST(SavedPrefsTest, EveryDamagedStoreIsKeptEvenTwoInOneSecond) {
  TempDir dir;
  const auto file = dir.Path() / SavedPrefs::kFileName;
  // Each round writes junk over the store the round before left behind. The texts differ only
  // after the first 4096 bytes, which is enough to tell the copies apart.
  for (const char* junk : {"first damaged store", "second damaged store", "third damaged store"}) {
    { std::ofstream(file, std::ios::binary) << std::string(4096, '#') << junk; }
    SavedPrefs p;
    ASSERT_TRUE(p.Open(dir.Path()));
  }
  std::vector<std::string> kept;
  for (const auto& e : std::filesystem::directory_iterator(dir.Path()))
    if (e.path().filename().string().find(".damaged-") != std::string::npos) {
      std::ifstream in(e.path(), std::ios::binary);
      kept.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
  ASSERT_EQ(kept.size(), 3u);
  // Sorting puts equal contents side by side, so two comparisons are enough to prove all three
  // different.
  std::sort(kept.begin(), kept.end());
  EXPECT_NE(kept[0], kept[1]);
  EXPECT_NE(kept[1], kept[2]);
}

// A store whose structure is whole but whose check finds a fault says which fault.
TEST(SavedPrefsTest, AFailedIntegrityCheckSaysWhatFailed) {
  TempDir dir;
  const auto file = dir.Path() / SavedPrefs::kFileName;
  {
    SavedPrefs p;
    ASSERT_TRUE(p.Open(dir.Path()));
    p.SetInt("SavedCoins", 1000);
  }
  const std::string loose = "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, type INTEGER, value)";
  const std::string strict = "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value)";
  // The loose definition lets a NULL type in, and the strict one is then put back over it. The
  // pages stay well formed, and only the row breaks its table's NOT NULL rule.
  ASSERT_TRUE(store_file::Exec(file, "PRAGMA writable_schema=ON; UPDATE sqlite_schema SET sql='" + loose + "' WHERE name='prefs'"));
  ASSERT_TRUE(store_file::Exec(file, "INSERT INTO prefs VALUES('Vehicle_1', NULL, 1)"));
  ASSERT_TRUE(store_file::Exec(file, "PRAGMA writable_schema=ON; UPDATE sqlite_schema SET sql='" + strict + "' WHERE name='prefs'"));
  Log::Capture log;
  SavedPrefs p;
  ASSERT_TRUE(p.Open(dir.Path()));
  EXPECT_EQ(Errors(log), 1);
  EXPECT_TRUE(log.Contains("failed its integrity check: NULL value in prefs.type"));
  // "not an error" is SQLite's text for a successful result code. It would appear if the message
  // quoted the last call instead of what the check found.
  EXPECT_FALSE(log.Contains("not an error"));
}

// Sets all session long: the write-ahead log is checkpointed into the store as it fills.
TEST(SavedPrefsTest, TheLogStaysSmallOverALongSession) {
  TempDir dir;
  SavedPrefs p;
  ASSERT_TRUE(p.Open(dir.Path()));
  std::uintmax_t largest = 0;
  // Each set is a commit of its own. At SQLite's default page of 4096 bytes, 1500 of them would
  // add over 6 MB to a log that is not checkpointed.
  for (int i = 0; i < 1500; ++i) {
    p.SetInt("SavedCoins", i);
    std::error_code ec;
    // On failure file_size returns the largest possible value, so a missing log file fails the
    // limit below instead of passing as empty.
    largest = std::max(largest, std::filesystem::file_size(dir.Path() / "prefs.sqlite-wal", ec));
  }
  EXPECT_LT(largest, 1024u * 1024u);
  EXPECT_EQ(p.Commits(), 1500u);
}

// Two copies of the game on one folder would each overwrite the other's progress: the second
// store is kept out, reads nothing and says why; once the first closes (or dies) it opens.
TEST(SavedPrefsTest, ASecondStoreOnTheSameFolderIsKeptOut) {
  TempDir dir;
  SavedPrefs first;
  ASSERT_TRUE(first.Open(dir.Path()));
  first.SetInt("SavedCoins", 4321);
  Log::Capture log;
  SavedPrefs second;
  EXPECT_FALSE(second.Open(dir.Path()));
  // InUse tells this refusal apart from a folder that cannot be written.
  EXPECT_TRUE(second.InUse());
  EXPECT_FALSE(second.Persistent());
  EXPECT_FALSE(second.HasKey("SavedCoins"));
  EXPECT_TRUE(log.Contains("in use by another running copy of the game"));
  second.SetInt("SavedCoins", 1000);  // kept in memory only
  // Read from the file while the first store is open: the hold keeps out a second store, not a
  // plain reader.
  EXPECT_EQ(store_file::Value(first.FilePath(), "SavedCoins"), "4321");
  first.Close();
  ASSERT_TRUE(second.Open(dir.Path()));
  EXPECT_FALSE(second.InUse());
  // Opening drops the 1000 set while the store was kept out, so the refused copy cannot overwrite
  // the first one's progress later.
  EXPECT_EQ(second.GetInt("SavedCoins"), 4321);
}

}  // namespace
