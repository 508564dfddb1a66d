// Saved progress damaged in every way we know of: the store opens as the game opens it at start-up
// (the game starts), every damaged file is kept aside byte for byte, and one log line says what
// happened.
#include "tests/test_support.h"
#include "tests/store_file.h"
#include "core/saved_prefs.h"

#include <fstream>
#include <functional>
#include <iterator>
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

}  // namespace
