// The saved best runs: the ten best in order across restarts, one row for a revived run, stored in
// one commit with the values set beside them, an older store upgraded in place, a newer one left
// as it was, rows the game cannot read left alone.
#include "tests/test_support.h"
#include "tests/store_file.h"
#include "core/saved_prefs.h"

#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <fstream>
#include <iterator>

namespace {

namespace fs = std::filesystem;

BestRun ARun(int score, float distance, const char* cause = "damage") {
  BestRun r;
  r.date = "2026-12-23 10:00:00";
  r.score = score;
  r.distance = distance;
  r.vehicle = "SUV";
  r.weapon = "MG42";
  r.district = "Suburbs";
  r.cause = cause;
  return r;
}

// Score and distance of each row, best first.
std::vector<std::pair<int, float>> Order(const SavedPrefs& p) {
  std::vector<std::pair<int, float>> out;
  for (const BestRun& r : p.BestRunRows()) out.emplace_back(r.score, r.distance);
  return out;
}

std::string Bytes(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

long long Scalar(const fs::path& file, const char* sql) {
  sqlite3* db = nullptr;
  long long v = -1;
  if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_stmt* s = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &s, nullptr) == SQLITE_OK && sqlite3_step(s) == SQLITE_ROW) v = sqlite3_column_int64(s, 0);
    sqlite3_finalize(s);
  }
  sqlite3_close(db);
  return v;
}

TEST(BestRunsTest, TheTenBestStayInOrderAcrossRestarts) {
  struct Entry {
    int score;
    float distance;
    int place;  // what recording it answers, with the runs before it in the table
  };
  const Entry entries[] = {
      {500, 300, 1},   {900, 100, 1},  {500, 350, 2},   // equal score: the longer run goes ahead
      {500, 350, 3},                                    // all equal: the earlier run stays ahead
      {100, 900, 5},   {700, 10, 2},   {300, 40, 6},   {200, 50, 7},  {800, 5, 2}, {50, 5000, 10},
      {10, 99999, 0},                                   // an eleventh, worse than all ten: not kept
      {1000, 1, 1},                                     // an eleventh, the best: the tenth falls out
  };
  TempDir dir;
  {
    SavedPrefs p;
    ASSERT_TRUE(p.Open(dir.Path()));
    for (const Entry& e : entries) {
      BestRun r = ARun(e.score, e.distance);
      EXPECT_EQ(p.RecordRun(r), e.place) << e.score << " over " << e.distance;
      EXPECT_GT(r.id, 0);
    }
  }
  const std::vector<std::pair<int, float>> expected = {{1000, 1}, {900, 100}, {800, 5},  {700, 10}, {500, 350},
                                                       {500, 350}, {500, 300}, {300, 40}, {200, 50}, {100, 900}};
  SavedPrefs again;
  ASSERT_TRUE(again.Open(dir.Path()));
  EXPECT_EQ(Order(again), expected);
  EXPECT_EQ(Scalar(again.FilePath(), "SELECT count(*) FROM best_runs"), 10);
  // The two equal runs keep the order they were driven in, after the restart too.
  EXPECT_LT(again.BestRunRows()[4].id, again.BestRunRows()[5].id);
  const BestRun& best = again.BestRunRows()[0];
  EXPECT_EQ(best.date, "2026-12-23 10:00:00");
  EXPECT_EQ(best.vehicle, "SUV");
  EXPECT_EQ(best.weapon, "MG42");
  EXPECT_EQ(best.district, "Suburbs");
  EXPECT_EQ(best.cause, "damage");
  // A new run after the restart gets an id of its own, never one of the kept rows'.
  BestRun next = ARun(1, 1);
  again.RecordRun(next);
  for (const BestRun& r : again.BestRunRows()) EXPECT_NE(r.id, next.id);
}

TEST(BestRunsTest, ARevivedRunOverAgainKeepsItsOneRowUpdatedInPlace) {
  TempDir dir;
  SavedPrefs p;
  ASSERT_TRUE(p.Open(dir.Path()));
  BestRun other = ARun(600, 400);
  p.RecordRun(other);
  BestRun run = ARun(500, 300, "fuel");
  EXPECT_EQ(p.RecordRun(run), 2);
  // Revived (paid with score), driven on, over again: the same row, re-ranked.
  run.score = 800;
  run.distance = 700;
  run.cause = "roadblock";
  EXPECT_EQ(p.RecordRun(run), 1);
  p.Close();
  ASSERT_TRUE(p.Open(dir.Path()));
  ASSERT_EQ(p.BestRunRows().size(), 2u);
  EXPECT_EQ(p.BestRunRows()[0].id, run.id);
  EXPECT_EQ(p.BestRunRows()[0].score, 800);
  EXPECT_EQ(p.BestRunRows()[0].cause, "roadblock");
  EXPECT_EQ(Scalar(p.FilePath(), "SELECT count(*) FROM best_runs"), 2);
}

// The game over's results: the best distance and the run's row, in one batch.
TEST(BestRunsTest, TheBestDistanceAndTheRowAreStoredTogetherOrNotAtAll) {
  struct Case {
    const char* name;
    const char* trigger;  // planted in the file: refuses one of the two
  };
  const Case cases[] = {
      {"the row is refused", "CREATE TRIGGER refuse BEFORE INSERT ON best_runs BEGIN SELECT RAISE(ABORT, 'no'); END"},
      {"the distance is refused",
       "CREATE TRIGGER refuse BEFORE UPDATE ON prefs WHEN NEW.key = 'HighestDistance' BEGIN SELECT RAISE(ABORT, 'no'); END"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    SavedPrefs p;
    ASSERT_TRUE(p.Open(dir.Path()));
    p.SetFloat("HighestDistance", 100);
    ASSERT_TRUE(store_file::Exec(p.FilePath(), c.trigger));
    Log::Capture log;
    BestRun run = ARun(500, 300);
    bool stored = true;
    {
      SavedPrefs::Batch results(p);
      p.SetFloat("HighestDistance", 300);
      p.RecordRun(run);
      stored = results.Commit();
    }
    EXPECT_FALSE(stored);
    EXPECT_TRUE(log.Contains("was not stored"));
    EXPECT_EQ(p.GetFloat("HighestDistance"), 100);
    EXPECT_TRUE(p.BestRunRows().empty());
    EXPECT_EQ(p.BestRunPlace(run.id), 0);
    p.Close();
    ASSERT_TRUE(p.Open(dir.Path()));
    EXPECT_EQ(p.GetFloat("HighestDistance"), 100);
    EXPECT_TRUE(p.BestRunRows().empty());
  }
}

TEST(BestRunsTest, AProcessKilledInsideTheGameOverStoresBothOrNeither) {
  struct Case {
    const char* name;
    bool killInside;
  };
  for (const Case& c : {Case{"killed between the two", true}, Case{"killed after the group", false}}) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      Log::SetEcho(false);
      SavedPrefs p;
      p.Open(dir.Path());
      p.SetFloat("HighestDistance", 100);
      {
        SavedPrefs::Batch results(p);
        p.SetFloat("HighestDistance", 300);
        if (c.killInside) raise(SIGKILL);
        BestRun run = ARun(500, 300);
        p.RecordRun(run);
      }
      raise(SIGKILL);  // no close, no checkpoint
      _exit(0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status));
    SavedPrefs p;
    ASSERT_TRUE(p.Open(dir.Path()));
    EXPECT_EQ(p.GetFloat("HighestDistance"), c.killInside ? 100 : 300);
    EXPECT_EQ(p.BestRunRows().size(), c.killInside ? 0u : 1u);
  }
}

// Today's files: the key-value table alone, no version.
TEST(BestRunsTest, AnOlderStoreIsUpgradedInPlaceKeepingEveryValue) {
  TempDir dir;
  const fs::path file = dir.Path() / SavedPrefs::kFileName;
  ASSERT_TRUE(store_file::Exec(file,
                               "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value);"
                               "INSERT INTO prefs VALUES('SavedCoins', 0, 123456), ('HighestDistance', 1, 5120.5),"
                               " ('GamerID', 2, 'Dana'), ('Broken', 0, 'lots')"));
  ASSERT_EQ(Scalar(file, "PRAGMA user_version"), 0);
  Log::Capture log;
  SavedPrefs p;
  ASSERT_TRUE(p.Open(dir.Path()));
  EXPECT_TRUE(log.Contains("upgraded the store from version 0 to 1"));
  EXPECT_FALSE(log.Contains("damaged"));
  EXPECT_EQ(p.GetInt("SavedCoins"), 123456);
  EXPECT_EQ(p.GetFloat("HighestDistance"), 5120.5f);
  EXPECT_EQ(p.GetString("GamerID"), "Dana");
  EXPECT_TRUE(p.HasKey("Broken"));  // a value it cannot read stays as it was, upgrade or not
  EXPECT_EQ(store_file::Value(file, "Broken"), "lots");
  EXPECT_TRUE(p.BestRunRows().empty());
  BestRun run = ARun(500, 300);
  EXPECT_EQ(p.RecordRun(run), 1);
  p.Close();
  EXPECT_EQ(Scalar(file, "PRAGMA user_version"), SavedPrefs::kSchemaVersion);
  Log::Capture second;
  ASSERT_TRUE(p.Open(dir.Path()));
  EXPECT_FALSE(second.Contains("upgraded"));  // once
  EXPECT_EQ(p.GetInt("SavedCoins"), 123456);
  EXPECT_EQ(p.BestRunRows().size(), 1u);
}

// A file a later game wrote (a version past ours, a table we do not know): read, never written to.
TEST(BestRunsTest, ANewerStoreIsReadButLeftAsItWas) {
  TempDir dir;
  const fs::path file = dir.Path() / SavedPrefs::kFileName;
  {
    SavedPrefs p;
    ASSERT_TRUE(p.Open(dir.Path()));
    p.SetInt("SavedCoins", 4200);
    BestRun run = ARun(500, 300);
    p.RecordRun(run);
  }
  ASSERT_TRUE(store_file::Exec(file, "PRAGMA user_version = 7; CREATE TABLE replays (id INTEGER PRIMARY KEY, data BLOB)"));
  const std::string before = Bytes(file);
  Log::Capture log;
  SavedPrefs p;
  EXPECT_FALSE(p.Open(dir.Path()));
  EXPECT_TRUE(p.Newer());
  EXPECT_FALSE(p.Persistent());
  EXPECT_TRUE(log.Contains("written by a newer version of the game (store version 7, this one knows 1)"));
  EXPECT_FALSE(log.Contains("damaged"));
  EXPECT_EQ(p.GetInt("SavedCoins"), 4200);  // the player drives with what they have
  EXPECT_EQ(p.BestRunRows().size(), 1u);
  p.SetInt("SavedCoins", 1);  // kept in memory only
  BestRun run = ARun(900, 900);
  p.RecordRun(run);
  EXPECT_EQ(p.BestRunPlace(run.id), 1);
  p.Close();
  EXPECT_EQ(Bytes(file), before);
  for (const auto& e : fs::directory_iterator(dir.Path()))
    EXPECT_EQ(e.path().filename().string().find(".damaged-"), std::string::npos) << e.path();
  EXPECT_EQ(store_file::Value(file, "SavedCoins"), "4200");
}

TEST(BestRunsTest, ARowTheGameCannotReadIsLeftAsItIs) {
  TempDir dir;
  const fs::path file = dir.Path() / SavedPrefs::kFileName;
  {
    SavedPrefs p;
    ASSERT_TRUE(p.Open(dir.Path()));
    for (int score : {300, 200}) {
      BestRun run = ARun(score, 10);
      p.RecordRun(run);
    }
  }
  ASSERT_TRUE(store_file::Exec(file, "INSERT INTO best_runs VALUES(40, '2026-12-24 09:00:00', 5.0, 'lots', 'VAN', '', "
                                     "'Docks', 'fuel'), (41, 'x', 1e300, 9, 'VAN', '', 'Docks', 'fuel')"));
  Log::Capture log;
  SavedPrefs p;
  ASSERT_TRUE(p.Open(dir.Path()));
  EXPECT_TRUE(log.Contains("best run 40 holds a score that is the text 'lots'"));
  EXPECT_TRUE(log.Contains("best run 41 holds the distance"));
  EXPECT_FALSE(log.Contains("damaged"));
  EXPECT_EQ(p.BestRunRows().size(), 2u);
  BestRun run = ARun(900, 10);
  EXPECT_EQ(p.RecordRun(run), 1);
  EXPECT_GT(run.id, 41);  // past the unreadable rows' ids: they are never written over
  EXPECT_EQ(Scalar(file, "SELECT count(*) FROM best_runs WHERE id IN (40, 41)"), 2);
}

TEST(BestRunsTest, ReplacingTheRowsTakesAllOfThemOrNone) {
  TempDir dir;
  SavedPrefs p;
  ASSERT_TRUE(p.Open(dir.Path()));
  BestRun old = ARun(5, 5);
  p.RecordRun(old);
  Log::Capture log;
  EXPECT_FALSE(p.ReplaceBestRuns({ARun(100, 10), ARun(200, -1)}));
  EXPECT_TRUE(log.Contains("were not replaced: run 2 of 2: its distance is not a finite number of 0 or more"));
  ASSERT_EQ(p.BestRunRows().size(), 1u);
  EXPECT_EQ(p.BestRunRows()[0].score, 5);

  std::vector<BestRun> rows;
  for (int i = 0; i < 12; ++i) rows.push_back(ARun(i % 3 * 100, 50, i == 1 ? "first of its kind" : "damage"));
  EXPECT_TRUE(p.ReplaceBestRuns(rows));
  p.Close();
  ASSERT_TRUE(p.Open(dir.Path()));
  ASSERT_EQ(p.BestRunRows().size(), 10u);
  EXPECT_EQ(p.BestRunRows()[0].score, 200);
  EXPECT_EQ(p.BestRunRows()[4].score, 100);
  EXPECT_EQ(p.BestRunRows()[4].cause, "first of its kind");  // equal runs keep the order they came in
  EXPECT_EQ(Scalar(p.FilePath(), "SELECT count(*) FROM best_runs WHERE score = 5"), 0);
}

TEST(BestRunsTest, AMemoryOnlyStoreKeepsTheTableForTheSession) {
  SavedPrefs memory;
  BestRun a = ARun(100, 10), b = ARun(300, 10);
  EXPECT_EQ(memory.RecordRun(a), 1);
  EXPECT_EQ(memory.RecordRun(b), 1);
  EXPECT_EQ(memory.BestRunPlace(a.id), 2);
  BestRun broken = ARun(1, std::numeric_limits<float>::infinity());
  Log::Capture log;
  EXPECT_EQ(memory.RecordRun(broken), 0);
  EXPECT_TRUE(log.Contains("not entered among the best runs"));
  EXPECT_EQ(memory.BestRunRows().size(), 2u);
}

}  // namespace
