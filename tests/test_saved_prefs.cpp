// The persistent store: types, fallbacks, durability and recovery from a damaged file.
#include "tests/test_support.h"
#include "core/saved_prefs.h"

#include <csignal>
#include <fstream>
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
