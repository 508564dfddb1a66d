#include "app/runs_tool.h"

#include <charconv>
#include <cstdio>
#include <string>

#include "app/prefs_tool.h"
#include "core/saved_prefs.h"

namespace {
// A field as one piece of its line (an edited store may hold control characters).
std::string Field(const std::string& text) { return text.empty() ? "-" : PrefsTool::OneLine(text); }
}  // namespace

int RunsTool::Run(const AppOptions& options) {
  if (options.command.size() != 1) {
    std::fprintf(stderr, "brixvale runs: it takes no words after it\n\n%s", AppOptions::Usage());
    return 2;
  }
  SavedPrefs prefs;
  prefs.Open(options.saveDir.empty() ? SavedPrefs::DefaultDir() : std::filesystem::path(options.saveDir));
  if (prefs.InUse()) return 1;  // the store said why: the game is running on it
  if (!prefs.Loaded()) {
    std::fprintf(stderr, "brixvale runs: the saved progress could not be read\n");
    return 1;
  }
  const auto& rows = prefs.BestRunRows();
  if (rows.empty()) std::fprintf(stderr, "brixvale runs: no runs yet\n");
  int place = 0;
  for (const BestRun& r : rows) {
    char distance[32];
    const auto end = std::to_chars(distance, distance + sizeof distance, r.distance).ptr;
    std::printf("%d\t%s\t%s\t%d\t%s\t%s\t%s\t%s\n", ++place, Field(r.date).c_str(), std::string(distance, end).c_str(),
                r.score, Field(r.vehicle).c_str(), Field(r.weapon).c_str(), Field(r.district).c_str(),
                Field(r.cause).c_str());
  }
  return 0;
}
