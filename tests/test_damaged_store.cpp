// Saved progress damaged in every way we know of: the store opens as the game opens it at start-up
// (the game starts), every damaged file is kept aside byte for byte, and one log line says what
// happened. A save folder that cannot be written (its lock not to be had, read-only, a full disk)
// is read, nothing is written to it, and the game and the prefs tool say so.
#include "tests/test_support.h"
#include "tests/store_file.h"
#include "core/saved_prefs.h"

#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <random>

namespace {

namespace fs = std::filesystem;

// Reads in binary mode so that no byte is translated on the way; the later comparison is byte for
// byte. A file that can't be opened gives an empty string.
std::string Bytes(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The unnamed stream lives only until the end of the statement, so the bytes are flushed and the
// file closed before the store is opened on it. What the file held before is replaced.
void WriteBytes(const fs::path& p, const std::string& bytes) { std::ofstream(p, std::ios::binary) << bytes; }

// A fixed seed makes mt19937 give the same sequence in each run, so a failing case can be
// repeated. Each byte keeps the low eight bits of one draw.
std::string RandomBytes(std::size_t n, unsigned seed) {
  std::mt19937 rng(seed);
  std::string b(n, '\0');
  for (char& c : b) c = static_cast<char>(rng());
  return b;
}

// Over the bytes of p from at on.
void Overwrite(const fs::path& p, std::size_t at, const std::string& bytes) {
  // Opening with both in and out leaves the rest of the file as it was; with out alone the stream
  // would empty it first. The file must already exist.
  std::fstream f(p, std::ios::binary | std::ios::in | std::ios::out);
  f.seekp(static_cast<std::streamoff>(at));
  f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// A played profile, closed cleanly: its pages are all in the store file.
void PlayedStore(const fs::path& dir) {
  SavedPrefs p;
  ASSERT_TRUE(p.Open(dir));
  // Declared after p, the batch is destroyed before it, so it ends while the store is still open.
  SavedPrefs::Batch all(p);
  p.SetInt("SavedCoins", 123456);
  p.SetString("GamerID", "Driver");
  // 400 notes of 40 letters make 16,000 characters, enough to spread the table over several pages,
  // so that halving the file or writing into its middle meets real data.
  for (int n = 0; n < 400; ++n) p.SetString("Note_" + std::to_string(n), std::string(40, static_cast<char>('a' + n % 26)));
}

// Each comparison adds 0 or 1, so lines of other levels don't count.
int Errors(const Log::Capture& log) {
  int n = 0;
  for (const auto& line : log.Lines()) n += line.level == Log::Level::Error;
  return n;
}

// Nothing covers two outcomes: an emptied file, which has no bytes to keep, and a single bad
// value, for which the store stays in place.
enum class Kept { Store, Wal, Shm, Nothing };

struct Case {
  const char* name;
  // Gets the path of the store file; the cases for the two side files append "-wal" or "-shm" to
  // it.
  std::function<void(const fs::path& file)> damage;
  Kept kept;          // which file is moved aside
  const char* says;   // in the one error line (none: no error line)
  bool progressKept;  // the played profile is still there
};

TEST(DamagedStoreTest, TheGameStartsKeepsTheDamagedFileAsideAndSaysWhatHappened) {
  // The middle case rounds half the size down to a multiple of 4096, so the damage starts on a
  // page boundary: 45056 / 2 is 22528, which gives 5 * 4096 = 20480.
  const Case cases[] = {
      {"truncated to nothing", [](const fs::path& f) { fs::resize_file(f, 0); }, Kept::Nothing, nullptr, false},
      {"truncated to half", [](const fs::path& f) { fs::resize_file(f, fs::file_size(f) / 2); }, Kept::Store,
       "saved progress was damaged", false},
      {"random bytes over the header", [](const fs::path& f) { Overwrite(f, 0, RandomBytes(100, 1)); }, Kept::Store,
       "saved progress was damaged (file is not a database)", false},
      {"random bytes in the middle",
       [](const fs::path& f) { Overwrite(f, fs::file_size(f) / 2 / 4096 * 4096, RandomBytes(600, 2)); }, Kept::Store,
       "saved progress was damaged", false},
      {"a directory in its place",
       [](const fs::path& f) {
         // The file has to go first, as a directory can't be created where a file stands. The
         // nested directory later shows that the contents moved along with it.
         fs::remove(f);
         fs::create_directories(f / "inside");
       },
       Kept::Store, "saved progress was damaged (a directory stands in its place)", false},
      {"a garbage write-ahead log", [](const fs::path& f) { WriteBytes(fs::path(f.string() + "-wal"), RandomBytes(5000, 3)); },
       Kept::Wal, "write-ahead log was unreadable (its header is not a write-ahead log's)", true},
      {"a garbage shared-memory file",
       [](const fs::path& f) { WriteBytes(fs::path(f.string() + "-shm"), RandomBytes(32768, 4)); }, Kept::Shm,
       "shared-memory file was unreadable (its header is not a shared-memory index's)", true},
      {"a foreign SQLite file",
       [](const fs::path& f) {
         fs::remove(f);
         ASSERT_TRUE(store_file::Exec(f, "CREATE TABLE moz_places (id INTEGER PRIMARY KEY, url TEXT);"
                                         "INSERT INTO moz_places(url) VALUES('https://example.org')"));
       },
       Kept::Store, "it is another program's file (it holds 'moz_places')", false},
      {"a table of another shape",
       [](const fs::path& f) {
         // The played file already has a prefs table, so without this removal the CREATE TABLE
         // would fail.
         fs::remove(f);
         ASSERT_TRUE(store_file::Exec(f, "CREATE TABLE prefs (key TEXT, value TEXT); INSERT INTO prefs VALUES('SavedCoins', '9')"));
       },
       Kept::Store, "its table has another shape than the game's", false},
      {"a best-runs table of another shape",
       [](const fs::path& f) {
         // Only this one table is replaced and prefs stays sound, yet the whole store is expected
         // to go aside and the progress with it.
         ASSERT_TRUE(store_file::Exec(f, "DROP TABLE best_runs; CREATE TABLE best_runs (id INTEGER PRIMARY KEY, score TEXT)"));
       },
       Kept::Store, "its best-runs table has another shape than the game's", false},
      {"a value of the wrong type",
       [](const fs::path& f) { ASSERT_TRUE(store_file::Exec(f, "UPDATE prefs SET value = 'lots' WHERE key = 'SavedCoins'")); },
       Kept::Nothing, "'SavedCoins' holds an int that is the text 'lots'", true},
      {"a value out of range",
       [](const fs::path& f) { ASSERT_TRUE(store_file::Exec(f, "UPDATE prefs SET value = 4294967301 WHERE key = 'SavedCoins'")); },
       Kept::Nothing, "'SavedCoins' holds the int 4294967301, outside 32 bits", true},
  };
  // In the last case 4294967301 is 2^32 + 5: cut to 32 bits it would pass for 5 coins, which is
  // why it must be reported instead.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new directory for each case keeps files set aside by an earlier one out of the count
    // below.
    TempDir dir;
    const fs::path file = dir.Path() / SavedPrefs::kFileName;
    PlayedStore(dir.Path());
    c.damage(file);
    const fs::path damaged = c.kept == Kept::Wal ? fs::path(file.string() + "-wal")
                             : c.kept == Kept::Shm ? fs::path(file.string() + "-shm")
                                                   : file;
    // Taken before the store is opened, since opening moves the damaged file away. A directory has
    // no bytes to read, so it is checked by its contents instead.
    const bool wasDirectory = fs::is_directory(damaged);
    const std::string before = wasDirectory ? "" : Bytes(damaged);

    // Starts after the store was played and damaged, so the error count belongs to the opening and
    // what follows it.
    Log::Capture log;
    SavedPrefs p;
    ASSERT_TRUE(p.Open(dir.Path()));  // the game starts, on a store it can write
    EXPECT_TRUE(p.Persistent());
    EXPECT_EQ(Errors(log), c.says ? 1 : 0);
    if (c.says) {
      EXPECT_TRUE(log.Contains(c.says)) << (log.Lines().empty() ? "" : log.Lines().back().text);
    }
    // An emptied file is no error, but the loss of progress must still leave a line in the log.
    if (c.kept == Kept::Nothing && !c.progressKept) {
      EXPECT_TRUE(log.Contains("is empty; a fresh store begins"));
    }
    EXPECT_EQ(p.GetString("GamerID"), c.progressKept ? "Driver" : "");
    // The value is read back from the file at the store's usual path, which shows that a working
    // store stands there again, even where a directory stood.
    p.SetInt("SavedCoins", 77);
    EXPECT_EQ(store_file::Value(file, "SavedCoins"), "77");

    std::vector<fs::path> aside;
    for (const auto& e : fs::directory_iterator(dir.Path())) {
      const std::string name = e.path().filename().string();
      // A store set aside may have side files of its own, named like "x.damaged-1-wal"; they are
      // not counted. A log set aside itself is named "x-wal.damaged-1", doesn't end in "-wal" and
      // so counts.
      const bool sideOfAside = name.size() > 4 && (name.ends_with("-wal") || name.ends_with("-shm"));
      if (name.find(".damaged-") != std::string::npos && !sideOfAside) aside.push_back(e.path());
    }
    if (c.kept == Kept::Nothing) {
      EXPECT_TRUE(aside.empty());
      continue;
    }
    ASSERT_EQ(aside.size(), 1u);
    // rfind with position 0 can match only at the start, so this tests for a prefix: the new name
    // must begin with the damaged file's own name.
    EXPECT_EQ(aside[0].filename().string().rfind(damaged.filename().string() + ".damaged-", 0), 0u) << aside[0];
    if (wasDirectory)
      EXPECT_TRUE(fs::is_directory(aside[0] / "inside"));
    else
      EXPECT_EQ(Bytes(aside[0]), before);
  }
}

// [SECTION] a save folder that cannot be written

using Result = CommandResult;  // stdout and stderr

std::string ReadAll(FILE* from) {
  std::string out;
  std::array<char, 4096> buf;
  std::size_t n;
  while ((n = fread(buf.data(), 1, buf.size(), from)) > 0) out.append(buf.data(), n);
  return out;
}

Result Brixvale(const std::string& args) { return RunCommand(std::string(BRX_BINARY) + " " + args + " 2>&1"); }

// Every file under dir with its bytes (a directory as itself).
std::map<std::string, std::string> Listing(const fs::path& dir) {
  std::map<std::string, std::string> files;
  for (const auto& e : fs::recursive_directory_iterator(dir))
    files[fs::relative(e.path(), dir).string()] = e.is_directory() ? "(directory)" : Bytes(e.path());
  return files;
}

// A played profile with a best run, closed cleanly.
void PlayedStoreWithARun(const fs::path& dir) {
  PlayedStore(dir);
  SavedPrefs p;
  ASSERT_TRUE(p.Open(dir));
  BestRun run{0, "2026-12-23 10:04:31", 4120.5f, 9300, "Hot Rod", "", "Docks", "damage"};
  ASSERT_EQ(p.RecordRun(run), 1);
}

TEST(DamagedStoreTest, WithoutItsLockTheStoreIsReadAndNothingIsWritten) {
  TempDir dir;
  PlayedStoreWithARun(dir.Path());
  fs::remove(dir.Path() / SavedPrefs::kLockName);
  fs::create_directories(dir.Path() / SavedPrefs::kLockName);  // no copy of the game can lock it
  const auto before = Listing(dir.Path());
  {
    Log::Capture log;
    SavedPrefs first, second;  // two copies on one folder
    EXPECT_FALSE(first.Open(dir.Path()));
    EXPECT_FALSE(second.Open(dir.Path()));
    for (SavedPrefs* p : {&first, &second}) {
      EXPECT_FALSE(p->Persistent());
      EXPECT_TRUE(p->ReadOnly());
      EXPECT_TRUE(p->Loaded());
      EXPECT_EQ(p->Unwritable(), "a directory stands in the place of prefs.lock");
      EXPECT_EQ(p->GetInt("SavedCoins"), 123456);  // the progress is played on, not a first start
      EXPECT_EQ(p->GetString("GamerID"), "Driver");
      ASSERT_EQ(p->BestRunRows().size(), 1u);
      EXPECT_EQ(p->BestRunRows()[0].score, 9300);
      p->SetInt("SavedCoins", 5);
      BestRun run{0, "2026-12-24 09:00:00", 9000, 20000, "Hot Rod", "", "Docks", "fuel"};
      p->RecordRun(run);
      EXPECT_EQ(p->GetInt("SavedCoins"), 5);  // in memory
    }
    EXPECT_EQ(log.Count("a directory stands in the place of prefs.lock): the progress stored there is read, but "
                        "nothing of this session will be saved"), 2);
  }
  EXPECT_EQ(Listing(dir.Path()), before);  // nothing written, made or moved

  // The prefs tool reads it and refuses to store, with the reason and an exit code that says so.
  const std::string at = " --save-dir " + dir.Path().string();
  Result r = Brixvale("prefs get SavedCoins" + at);
  EXPECT_EQ(r.code, 0) << r.out;
  EXPECT_NE(r.out.find("123456\n"), std::string::npos) << r.out;
  r = Brixvale("prefs set SavedCoins int 1" + at);
  EXPECT_EQ(r.code, 1) << r.out;
  EXPECT_NE(r.out.find("cannot be written: a directory stands in the place of prefs.lock; nothing was stored"),
            std::string::npos) << r.out;
  r = Brixvale("prefs import " + (dir.Path() / "nothing.json").string() + at);
  EXPECT_EQ(r.code, 1) << r.out;
  EXPECT_EQ(Listing(dir.Path()), before);

  // A store it can neither move aside nor read: no listing, and an exit code that says so.
  WriteBytes(dir.Path() / SavedPrefs::kFileName, RandomBytes(8192, 5));
  for (const char* verb : {"prefs list", "prefs get SavedCoins"}) {
    r = Brixvale(verb + at);
    EXPECT_EQ(r.code, 1) << verb << ":\n" << r.out;
    EXPECT_NE(r.out.find("the saved progress could not be read"), std::string::npos) << verb << ":\n" << r.out;
  }
}

TEST(DamagedStoreTest, AFolderThatIsAFileIsNoStoreToList) {
  TempDir dir;
  WriteBytes(dir.Path() / "file", "x");
  for (const char* tool : {"prefs list", "runs"}) {
    const Result r = Brixvale(std::string(tool) + " --save-dir " + (dir.Path() / "file").string());
    EXPECT_EQ(r.code, 1) << tool << ": " << r.out;
    EXPECT_NE(r.out.find("is not a folder"), std::string::npos) << tool << ": " << r.out;
  }
}

// Runs script under sh, in a mount namespace of its own where mount has made the folder the way a
// case needs it (read-only, a small disk): root writes to a folder it may not write, so file modes
// cannot make one. Code 77 and no output when the machine allows no such namespace.
Result InMountNamespace(const std::function<bool()>& mount, const std::string& script) {
  int ends[2];
  if (pipe(ends) != 0) return {};
  const pid_t child = fork();
  if (child == 0) {
    close(ends[0]);
    if (unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 || !mount())
      _exit(77);
    dup2(ends[1], 1);
    dup2(ends[1], 2);
    execl("/bin/sh", "sh", "-c", script.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  close(ends[1]);
  Result r;
  if (child < 0) {
    close(ends[0]);
    return r;
  }
  FILE* from = fdopen(ends[0], "r");
  r.out = ReadAll(from);
  fclose(from);
  int status = 0;
  waitpid(child, &status, 0);
  r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return r;
}

bool ReadOnlyBind(const fs::path& p) {
  return ::mount(p.c_str(), p.c_str(), nullptr, MS_BIND, nullptr) == 0 &&
         ::mount(nullptr, p.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) == 0;
}

bool SmallDisk(const fs::path& p) { return ::mount("brx-test", p.c_str(), "tmpfs", 0, "size=256k") == 0; }

TEST(DamagedStoreTest, AReadOnlyOrFullFolderIsReadAndNothingIsWritten) {
  TempDir dir;
  const fs::path played = dir.Path() / "played";    // a store closed cleanly: no log beside it
  const fs::path playing = dir.Path() / "playing";  // one still open: its log and the log's index beside it
  PlayedStoreWithARun(played);
  SavedPrefs open;
  PlayedStoreWithARun(playing);
  ASSERT_TRUE(open.Open(playing));
  const fs::path save = dir.Path() / "save";
  fs::create_directories(save);
  const std::string brixvale = BRX_BINARY, at = " --save-dir " + save.string();
  // The filling is done once the disk is: dd stops there.
  const std::string fill = "dd if=/dev/zero of=" + save.string() + "/fill bs=4096 2>/dev/null; ";
  struct Case {
    const char* name;
    std::function<bool()> mount;
    std::string before;  // in the namespace, before the checks
    const char* says;    // why nothing is stored
    bool readOnly;       // the store opens only to read (else it opens, and its sets fail)
  };
  const Case cases[] = {
      {"a read-only folder", [&] { return ReadOnlyBind(save); }, "", "cannot be written (the folder is read-only)", true},
      {"a read-only store file", [&] { return ReadOnlyBind(save / SavedPrefs::kFileName); }, "",
       "cannot be written (the store file is read-only)", true},
      {"a full disk", [&] { return SmallDisk(save); }, "cp " + played.string() + "/* " + save.string() + " && " + fill,
       "cannot be written (the disk is full)", true},
      {"a full disk, the log's index made before", [&] { return SmallDisk(save); },
       "cp " + playing.string() + "/* " + save.string() + " && " + fill, "could not store 'SavedCoins'", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (const auto& e : fs::directory_iterator(save)) fs::remove_all(e.path());
    for (const auto& e : fs::directory_iterator(played)) fs::copy(e.path(), save / e.path().filename());
    const std::string script = c.before + brixvale + " prefs list" + at + "; echo \"list: $?\"; " + brixvale +
                               " prefs set SavedCoins int 1" + at + "; echo \"set: $?\"; " + brixvale +
                               " --headless --seconds 2" + at + " >/dev/null 2>&1; echo \"game: $?\"; " + brixvale +
                               " --headless --seconds 2" + at + " 2>&1 | grep 'saved progress in'; " + brixvale +
                               " prefs list" + at + "; echo \"list again: $?\"";
    const Result r = InMountNamespace(c.mount, script);
    if (r.code == 77 && r.out.empty()) GTEST_SKIP() << "no mount namespace can be made here";
    // The progress is read, and still there after a refused set and a game played on it.
    const std::string listed = "GamerID string Driver\n";
    EXPECT_NE(r.out.find(listed + std::string("Note_0 string")), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("SavedCoins int 123456\n"), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("SavedCoins int 1\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("list: 0\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("list again: 0\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("set: 1\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find(c.says), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("game: 0\n"), std::string::npos) << r.out;
    if (c.readOnly) {
      EXPECT_NE(r.out.find("nothing was stored"), std::string::npos) << r.out;
      EXPECT_NE(r.out.find("the progress stored there is read, but nothing of this session will be saved"),
                std::string::npos) << r.out;
    }
  }
}

}  // namespace
