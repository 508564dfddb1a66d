// Saved progress survives a process killed at any moment: a child sets values and purchases (one
// commit of several values), reports each one through a pipe once its set has returned, and is
// killed with SIGKILL at a random moment; the store must then pass SQLite's integrity check, hold
// everything reported, and hold each purchase whole or not at all. The copy of the store kept aside
// before a restore is whole or absent under its name, however its making ends, and what killed
// writers leave under their temporary names goes when the game starts next.
#include "tests/test_support.h"
#include "tests/store_file.h"
#include "core/prefs_backup.h"
#include "core/saved_prefs.h"
#include "core/whole_file.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr int kTrials = 240;
constexpr int kCounters = 4;
constexpr int kPrice = 7;
constexpr int kStartBalance = 1000000000;

// What the child reports after a set has returned: counter n reached value, or purchase n is stored.
struct Report {
  std::int32_t counter;  // -1: a purchase
  std::int32_t value;
};

std::string CounterKey(int n) { return "Counter_" + std::to_string(n); }
std::string ItemKey(int n) { return "Item_" + std::to_string(n); }

// The child: goes on from what the store holds, forever, until it is killed.
[[noreturn]] void SetUntilKilled(const std::filesystem::path& dir, int out, std::uint32_t seed) {
  Log::SetEcho(false);
  SavedPrefs p;
  if (!p.Open(dir)) _exit(3);
  std::mt19937 rng(seed);
  for (;;) {
    Report r{};
    if (rng() % 3 == 0) {
      const int n = p.GetInt("Purchases", 0) + 1;
      SavedPrefs::Batch purchase(p);
      p.SetInt("Balance", kStartBalance - n * kPrice);
      p.SetInt(ItemKey(n), 1);
      p.SetInt("Purchases", n);
      if (!purchase.Commit()) _exit(4);
      r = {-1, n};
    } else {
      const int n = static_cast<int>(rng() % kCounters);
      r = {n, p.GetInt(CounterKey(n), 0) + 1};
      p.SetInt(CounterKey(n), r.value);
    }
    if (write(out, &r, sizeof r) != static_cast<ssize_t>(sizeof r)) _exit(5);
  }
}

std::string IntegrityOf(const std::filesystem::path& file) {
  sqlite3* db = nullptr;
  std::string result = "cannot open";
  if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
    sqlite3_stmt* s = nullptr;
    if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &s, nullptr) == SQLITE_OK && sqlite3_step(s) == SQLITE_ROW)
      result = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
    sqlite3_finalize(s);
  }
  sqlite3_close(db);
  return result;
}

TEST(StoreCrashSafetyTest, KilledAtRandomMomentsTheStoreIsWholeAndHoldsEveryReportedSet) {
  TempDir dir;
  const auto file = dir.Path() / SavedPrefs::kFileName;
  std::mt19937 rng(20261223);
  int reportedCounter[kCounters] = {};
  int reportedPurchases = 0;
  int killedInsideWork = 0;
  for (int trial = 0; trial < kTrials; ++trial) {
    int pipeEnds[2];
    ASSERT_EQ(pipe(pipeEnds), 0);
    const std::uint32_t seed = rng();
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      close(pipeEnds[0]);
      SetUntilKilled(dir.Path(), pipeEnds[1], seed);
    }
    close(pipeEnds[1]);
    auto take = [&](const Report& r) {
      if (r.counter < 0)
        reportedPurchases = std::max(reportedPurchases, r.value);
      else
        reportedCounter[r.counter] = std::max(reportedCounter[r.counter], r.value);
    };
    // A quarter of the kills land anywhere from the start-up on; the rest after a few reported
    // sets, a random fraction of a set later.
    Report r;
    int reports = 0;
    if (trial % 4 != 0) {
      const int wanted = std::uniform_int_distribution<int>(1, 6)(rng);
      pollfd wait{pipeEnds[0], POLLIN, 0};
      while (reports < wanted && poll(&wait, 1, 5000) == 1 && read(pipeEnds[0], &r, sizeof r) == sizeof r) {
        take(r);
        ++reports;
      }
    }
    usleep(std::uniform_int_distribution<useconds_t>(0, trial % 4 != 0 ? 1500 : 8000)(rng));
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status)) << "trial " << trial << ": the child stopped on its own, code "
                                     << (WIFEXITED(status) ? WEXITSTATUS(status) : -1);
    while (read(pipeEnds[0], &r, sizeof r) == static_cast<ssize_t>(sizeof r)) {
      take(r);
      ++reports;
    }
    close(pipeEnds[0]);
    killedInsideWork += reports > 0;

    // Killed before the store file was made (a slow start-up): nothing was set, nothing to check.
    if (!std::filesystem::exists(file)) {
      ASSERT_EQ(reports, 0) << "trial " << trial << ": sets reported, yet no store file";
      continue;
    }
    ASSERT_EQ(IntegrityOf(file), "ok") << "trial " << trial;
    Log::Capture log;
    SavedPrefs p;
    ASSERT_TRUE(p.Open(dir.Path())) << "trial " << trial;
    EXPECT_FALSE(log.Contains("damaged")) << "trial " << trial;
    // A set that returned is there; one made after the last report may be there too.
    for (int n = 0; n < kCounters; ++n)
      ASSERT_GE(p.GetInt(CounterKey(n), 0), reportedCounter[n]) << "trial " << trial << ", counter " << n;
    const int purchases = p.GetInt("Purchases", 0);
    ASSERT_GE(purchases, reportedPurchases) << "trial " << trial;
    ASSERT_LE(purchases, reportedPurchases + 1) << "trial " << trial;
    // The purchase is whole: its balance and its item came with its count, and nothing of the next.
    if (purchases > 0) {
      ASSERT_EQ(p.GetInt("Balance"), kStartBalance - purchases * kPrice) << "trial " << trial;
      ASSERT_EQ(p.GetInt(ItemKey(purchases)), 1) << "trial " << trial;
    }
    ASSERT_FALSE(p.HasKey(ItemKey(purchases + 1))) << "trial " << trial;
    reportedPurchases = purchases;  // the next child goes on from what is stored
    for (int n = 0; n < kCounters; ++n) reportedCounter[n] = p.GetInt(CounterKey(n), 0);
  }
  // The random moments reached into the sets, not only the start-up.
  EXPECT_GT(killedInsideWork, kTrials / 2);
  for (const auto& e : std::filesystem::directory_iterator(dir.Path()))
    EXPECT_EQ(e.path().filename().string().find(".damaged-"), std::string::npos) << e.path();
}

// A store of a few megabytes, so that its copy takes long enough to be killed in the middle.
constexpr int kNotes = 2000;
std::string NoteKey(int n) { return "Note_" + std::to_string(n); }

int NotesIn(const std::filesystem::path& file) {
  sqlite3* db = nullptr;
  int count = -1;
  if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_stmt* s = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT count(*) FROM prefs WHERE key LIKE 'Note!_%' ESCAPE '!'", -1, &s, nullptr) == SQLITE_OK &&
        sqlite3_step(s) == SQLITE_ROW)
      count = sqlite3_column_int(s, 0);
    sqlite3_finalize(s);
  }
  sqlite3_close(db);
  return count;
}

std::vector<std::filesystem::path> Named(const std::filesystem::path& dir, const std::string& part) {
  std::vector<std::filesystem::path> found;
  for (const auto& e : std::filesystem::directory_iterator(dir))
    if (e.path().filename().string().find(part) != std::string::npos) found.push_back(e.path());
  return found;
}

TEST(StoreCrashSafetyTest, KilledWhileCopyingTheStoreAsideTheCopyIsWholeOrAbsent) {
  TempDir dir;
  const auto file = dir.Path() / SavedPrefs::kFileName;
  {
    SavedPrefs p;
    ASSERT_TRUE(p.Open(dir.Path()));
    SavedPrefs::Batch all(p);
    for (int n = 0; n < kNotes; ++n) p.SetString(NoteKey(n), std::string(2000, static_cast<char>('a' + n % 26)));
  }
  const std::string copyName = std::string(SavedPrefs::kFileName) + "." + PrefsBackup::kCopyLabel + "-";
  std::mt19937 rng(20261224);
  int killedInside = 0;  // trials that left a copy under way, never named
  for (int trial = 0; trial < 40; ++trial) {
    int pipeEnds[2];
    ASSERT_EQ(pipe(pipeEnds), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      close(pipeEnds[0]);
      Log::SetEcho(false);
      const char started = 1;
      if (write(pipeEnds[1], &started, 1) != 1) _exit(5);
      std::string error;
      _exit(PrefsBackup::KeepCurrent(file, error) ? 0 : 4);
    }
    close(pipeEnds[1]);
    char started = 0;
    ASSERT_EQ(read(pipeEnds[0], &started, 1), 1);
    close(pipeEnds[0]);
    usleep(std::uniform_int_distribution<useconds_t>(0, 80000)(rng));
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status) || (WIFEXITED(status) && WEXITSTATUS(status) == 0)) << "trial " << trial;
    const auto temps = Named(dir.Path(), ".writing-");
    killedInside += !temps.empty();
    for (const auto& copy : Named(dir.Path(), copyName)) {
      if (copy.filename().string().find(".writing-") != std::string::npos) continue;
      EXPECT_EQ(IntegrityOf(copy), "ok") << "trial " << trial << ": " << copy;
      EXPECT_EQ(NotesIn(copy), kNotes) << "trial " << trial << ": " << copy;
      std::filesystem::remove(copy);
    }
    // The next start finds the dead copier's leftover, and takes it away.
    WholeFile::RemoveLeftovers(dir.Path());
    for (const auto& left : Named(dir.Path(), ".writing-")) ADD_FAILURE() << "trial " << trial << ": " << left;
  }
  EXPECT_GT(killedInside, 0);  // the kills reached into the copying
}

TEST(StoreCrashSafetyTest, TheGameRemovesWhatKilledWritersLeftAtItsStart) {
  namespace fs = std::filesystem;
  TempDir save, documents;
  const pid_t ended = fork();  // a writer that is gone: its number names no process now
  ASSERT_GE(ended, 0);
  if (ended == 0) _exit(0);
  ASSERT_EQ(waitpid(ended, nullptr, 0), ended);
  const std::string dead = ".writing-" + std::to_string(ended), running = ".writing-" + std::to_string(getpid());
  fs::create_directories(save.Path() / "replays");
  const fs::path leftovers[] = {save.Path() / (std::string(SavedPrefs::kFileName) + ".before-restore-20261223-100431" + dead),
                                save.Path() / "replays" / ("last" + dead),
                                documents.Path() / (std::string(PrefsBackup::kFileName) + dead)};
  const fs::path kept[] = {save.Path() / "replays" / ("best" + running),  // a writer still at work
                           save.Path() / "replays" / "last",
                           documents.Path() / ("thesis.odt" + dead)};  // the player's folder: not the game's file
  for (const auto& list : {std::begin(leftovers), std::begin(kept)})
    for (auto p = list; p != list + 3; ++p) std::ofstream(*p) << "half";
  const std::string command = "XDG_DOCUMENTS_DIR='" + documents.Path().string() + "' " + BRX_BINARY +
                              " --headless --seconds 0.1 --verbose --save-dir '" + save.Path().string() + "' 2>&1";
  const auto [code, out] = RunCommand(command);
  EXPECT_EQ(code, 0) << out;
  for (const auto& p : leftovers) {
    EXPECT_FALSE(fs::exists(p)) << p;
    EXPECT_NE(out.find("removed " + p.string() + ", left half-written by a process that ended"), std::string::npos) << out;
  }
  for (const auto& p : kept) EXPECT_TRUE(fs::exists(p)) << p;
}

}  // namespace
