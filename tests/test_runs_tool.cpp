// `brixvale runs`: the best runs as testers read them, after the bot's seeded headless runs.
#include "tests/test_support.h"

#include <sys/wait.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

namespace {

using Result = CommandResult;

// Runs brixvale with args; its output is stdout alone (the table), or with stderr folded in.
Result Brixvale(const std::string& args, bool withErrors = false) {
  return RunCommand(std::string(BRX_BINARY) + " " + args + (withErrors ? " 2>&1" : " 2>/dev/null"));
}

// An empty cell between two tabs is kept, but one after a row's last tab is dropped, leaving that
// row a field short.
std::vector<std::vector<std::string>> Lines(const std::string& table) {
  std::vector<std::vector<std::string>> lines;
  std::istringstream in(table);
  for (std::string line; std::getline(in, line);) {
    std::vector<std::string> fields;
    std::istringstream cells(line);
    for (std::string f; std::getline(cells, f, '\t');) fields.push_back(f);
    lines.push_back(fields);
  }
  return lines;
}

TEST(RunsToolTest, ListsTheBotsRunsBestFirstAsTheReportHasThem) {
  TempDir dir;
  const std::string at = " --save-dir " + dir.Path().string();
  EXPECT_EQ(Brixvale("runs" + at).out, "");
  Result r = Brixvale("runs" + at, true);
  EXPECT_EQ(r.code, 0);
  EXPECT_NE(r.out.find("no runs yet"), std::string::npos) << r.out;
  EXPECT_EQ(Brixvale("runs everything" + at).code, 2);

  const auto report = dir.Path() / "report.json";
  ASSERT_EQ(Brixvale("--headless --autoplay --seed 12 --seconds 600 --report " + report.string() + at).code, 0);
  std::ifstream in(report);
  const auto runs = nlohmann::json::parse(in)["runs"];
  // Each run of the report, as its row holds it: a run the time limit cut off was left, so quit.
  std::vector<std::pair<int, std::string>> expected;
  for (const auto& run : runs)
    expected.emplace_back(run["score"].get<int>(),
                          run["game_over_cause"].is_null() ? "quit" : run["game_over_cause"].get<std::string>());
  std::stable_sort(expected.begin(), expected.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
  if (expected.size() > 10) expected.resize(10);
  ASSERT_GE(expected.size(), 2u);

  r = Brixvale("runs" + at);
  EXPECT_EQ(r.code, 0);
  const auto lines = Lines(r.out);
  ASSERT_EQ(lines.size(), expected.size()) << r.out;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    ASSERT_EQ(lines[i].size(), 8u) << r.out;
    EXPECT_EQ(lines[i][0], std::to_string(i + 1));
    EXPECT_EQ(lines[i][1].size(), 19u) << lines[i][1];  // "2026-12-23 10:04:31"
    EXPECT_EQ(std::stoi(lines[i][3]), expected[i].first) << r.out;
    EXPECT_EQ(lines[i][7], expected[i].second) << r.out;
  }
}

}  // namespace
