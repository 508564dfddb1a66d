// A second copy of the game on a save folder another copy is using refuses to start, says why,
// and leaves the first copy's progress alone.
#include "tests/test_support.h"
#include "tests/store_file.h"
#include "core/saved_prefs.h"

#include <sys/wait.h>

#include <array>
#include <cstdio>

namespace {

TEST(SecondCopyTest, TheGameRefusesToStartOnASaveFolderInUse) {
  TempDir dir;
  SavedPrefs running;  // the first copy's store
  ASSERT_TRUE(running.Open(dir.Path()));
  running.SetInt("SavedCoins", 4321);
  const std::string command = std::string(BRX_BINARY) + " --headless --autoplay --seed 7 --seconds 5 --save-dir '" +
                              dir.Path().string() + "' 2>&1";
  const auto [code, out] = RunCommand(command);
  ASSERT_NE(code, -1);
  EXPECT_NE(code, 0) << out;
  EXPECT_NE(out.find("already running with this save folder"), std::string::npos) << out;
  EXPECT_EQ(out.find("run 1:"), std::string::npos) << out;  // it played nothing
  EXPECT_EQ(running.GetInt("SavedCoins"), 4321);
  EXPECT_EQ(store_file::Value(running.FilePath(), "SavedCoins"), "4321");
}

}  // namespace
