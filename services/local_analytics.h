// LocalAnalytics — the analytics service on the desktop: events stay on this machine.
//
// Each event is one JSON object on a line of "analytics.jsonl" in the save folder, with the time
// (UTC, ISO 8601) and the event: {"time": "…", "event": "initialize"}, {"time": "…", "event":
// "pause_timer", "timer": "<name>"}. The file is written by a LineAppender, off the frame. With no
// save folder (tests, a store in memory) the lines are kept in memory only.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "services/analytics_service.h"

class Engine;
class LineAppender;

class LocalAnalytics : public AnalyticsService {
 public:
  static constexpr const char* kFileName = "analytics.jsonl";
  static constexpr std::size_t kLinesKept = 256;  // in memory, the latest

  LocalAnalytics(Engine& engine, const std::filesystem::path& saveDir);  // empty: memory only
  ~LocalAnalytics() override;

  void Initialize() override;
  void PauseTimer(const std::string& name) override;

  const std::vector<std::string>& Lines() const { return lines_; }
  void Flush();  // waits until the file holds every line so far
  std::filesystem::path FilePath() const;  // empty in memory

 private:
  void Write(const char* event, const std::string* timer);

  Engine& engine_;
  std::unique_ptr<LineAppender> file_;
  std::vector<std::string> lines_;
};
