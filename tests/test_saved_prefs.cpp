// The persistent store: types, fallbacks, durability, grouped sets and recovery from a damaged file.
#include "tests/test_support.h"
#include "core/saved_prefs.h"

#include <sqlite3.h>

#include <csignal>
#include <fstream>
#include <stdexcept>
#include <sys/wait.h>
#include <unistd.h>

namespace {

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
  EXPECT_EQ(p.GetString("SavedCoins", "x"), "x");
  p.SetString("SavedCoins", "lots");
  EXPECT_EQ(p.GetInt("SavedCoins", 7), 7);
}

TEST(SavedPrefsTest, ValuesSurviveReopeningWithTheirTypes) {
  TempDir dir;
  {
    SavedPrefs p;
    ASSERT_TRUE(p.Open(dir.Path()));
    p.SetInt("Vehicle_5", 1);
    p.SetInt("Min", -2147483647 - 1);
    p.SetFloat("MStowait", 39600000.0f);
    p.SetString("Utcdatetime", "-8585032479305875808");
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
  EXPECT_EQ(lines.front(), "MStowait float 39600000");
  EXPECT_EQ(lines.size(), 5u);
}

TEST(SavedPrefsTest, ValueSetJustBeforeTheProcessIsKilledIsKept) {
  TempDir dir;
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    SavedPrefs p;
    p.Open(dir.Path());
    p.SetInt("SavedCoins", 4321);
    p.SetString("GamerID", "last words");
    raise(SIGKILL);  // no close, no checkpoint
    _exit(0);
  }
  int status = 0;
  waitpid(child, &status, 0);
  ASSERT_TRUE(WIFSIGNALED(status));
  SavedPrefs p;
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
      p.SetInt("SavedCoins", 150000);
      {
        SavedPrefs::Batch purchase(p);
        p.SetInt("SavedCoins", 50000);
        if (c.at == KillAt::BetweenTheTwoSets) raise(SIGKILL);
        {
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
    EXPECT_EQ(p.GetInt("SavedCoins"), 400);
    {
      SavedPrefs::Batch inner(p);
      p.SetInt("Weapon_1", 1);
      p.DeleteKey("WeaponSelected");
      EXPECT_TRUE(inner.Commit());  // leaves the group; nothing is written yet
      EXPECT_TRUE(inner.Commit());
    }
    EXPECT_TRUE(p.InBatch());
    EXPECT_EQ(p.GetInt("Weapon_1"), 1);
    EXPECT_TRUE(outer.Commit());
    EXPECT_FALSE(p.InBatch());
  }
  p.SetInt("SelectedWeapon", 1);  // plain sets commit on their own again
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
    p.SetInt("Vehicle_2", 0);
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(p.FilePath().c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, c.otherConnection, nullptr, nullptr, nullptr), SQLITE_OK) << c.name;
    Log::Capture log;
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
    SavedPrefs::Batch purchase(p);
    p.SetInt("SavedCoins", 0);
    SavedPrefs::Batch inner(p);
    p.SetInt("Envi_0", 1);
    throw std::runtime_error("price table missing");
  } catch (const std::runtime_error&) {
  }
  EXPECT_FALSE(p.InBatch());
  EXPECT_EQ(p.GetInt("SavedCoins"), 1000);
  EXPECT_FALSE(p.HasKey("Envi_0"));
  EXPECT_TRUE(log.Contains("left by an exception"));
  {
    SavedPrefs::Batch purchase(p);
    p.SetInt("SavedCoins", 0);
    p.Close();
    p.SetInt("Envi_0", 1);
    EXPECT_FALSE(purchase.Commit());
  }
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
    for (int i = 0; i < 512; ++i) junk << "this is not a database ";
  }
  Log::Capture log;
  SavedPrefs p;
  EXPECT_TRUE(p.Open(dir.Path()));
  EXPECT_TRUE(log.Contains("saved progress was damaged"));
  EXPECT_EQ(p.Count(), 0u);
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

TEST(SavedPrefsTest, UnwritableLocationKeepsWorkingInMemory) {
  if (geteuid() == 0) GTEST_SKIP() << "root writes anywhere";
  Log::Capture log;
  SavedPrefs p;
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
  EXPECT_TRUE(std::filesystem::is_regular_file(dir.Path() / "file"));  // nothing moved aside
}

}  // namespace
