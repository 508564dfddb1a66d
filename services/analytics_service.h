// AnalyticsService — the client of the analytics service: initialise, pause a named timer.
#pragma once

#include <string>

class AnalyticsService {
 public:
  virtual ~AnalyticsService() = default;
  virtual void Initialize() = 0;
  virtual void PauseTimer(const std::string& name) = 0;
};
