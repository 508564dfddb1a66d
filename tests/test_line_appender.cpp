// LineAppender: lines written in order off the frame, all of them by the time it goes.
#include "tests/test_support.h"

#include <fstream>
#include <string>
#include <vector>

#include "core/line_appender.h"

namespace {

std::vector<std::string> LinesOf(const std::filesystem::path& file) {
  std::ifstream in(file);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

TEST(LineAppenderTest, AppendsInOrderAndWritesEverythingBeforeItGoes) {
  TempDir dir;
  const auto file = dir.Path() / "new" / "folder" / "log.jsonl";
  {
    LineAppender out(file);
    out.Append("one");
    out.Flush();
    EXPECT_EQ(LinesOf(file), std::vector<std::string>{"one"});
    for (int i = 0; i < 500; ++i) out.Append(std::to_string(i));
  }  // still queued lines are written here
  const auto lines = LinesOf(file);
  ASSERT_EQ(lines.size(), 501u);
  EXPECT_EQ(lines[1], "0");
  EXPECT_EQ(lines.back(), "499");
  LineAppender again(file);  // appends, never truncates
  again.Append("two");
  again.Flush();
  EXPECT_EQ(LinesOf(file).back(), "two");
  EXPECT_EQ(LinesOf(file).size(), 502u);
}

TEST(LineAppenderTest, AFileThatCannotBeWrittenCostsOneLogLine) {
  TempDir dir;
  std::ofstream(dir.Path() / "plain-file") << "x";
  Log::Capture log;
  {
    LineAppender out(dir.Path() / "plain-file" / "log.jsonl");  // under a file: no folder can be made
    out.Append("lost");
    out.Append("lost too");
    out.Flush();
  }
  EXPECT_EQ(log.Count("cannot open"), 1);
}

}  // namespace
