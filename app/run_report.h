// RunReport — watches headless play frame by frame and writes what happened as JSON: each run's
// distance, score, end and payout, and the counts of spawns, pickups, kills, bounces, level-ups.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class Engine;

class RunReport {
 public:
  struct Run {
    float distance = 0;
    int score = 0;
    std::optional<std::string> gameOverCause;  // "damage", "fuel", "roadblock"; none while going on
    long long revives = 0;
    long long coinsPaid = 0;
  };

  explicit RunReport(Engine& engine);
  void Observe();  // after every frame
  std::string Json(std::uint64_t seed, double seconds) const;
  const std::vector<Run>& Runs() const { return runs_; }

 private:
  Engine& engine_;
  std::vector<Run> runs_;
  const void* controller_ = nullptr;  // the run being watched (identity only)
  static const char* const kCauses[3];
  long long causesSeen_[3] = {0, 0, 0};
  long long revivesSeen_ = 0, coinsSeen_ = 0;
  std::uint64_t errorsAtStart_;
};
