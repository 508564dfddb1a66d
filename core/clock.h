// Clock — the device's wall clock and time zone; tests can fix it, move it and pick the zone.
// A simulated clock (testers' --clock) starts at a given instant and moves on with each frame's
// real time (the engine calls OnFrame in step 0), so a headless run sees the same hours each time.
#pragma once

#include <memory>
#include <optional>
#include <string_view>

#include "core/date_time.h"
#include "core/time_zone.h"

class Clock {
 public:
  Clock();
  ~Clock();

  DateTime UtcNow() const;
  DateTime Now() const;                       // local
  const TimeZone& Zone() const { return *zone_; }

  void SetFixed(DateTime utc);                // stands still at this instant until moved (a Local one is converted)
  void Advance(double seconds);               // moves a fixed clock
  void SetSimulated(DateTime start);          // from this instant on, moved by every frame's real time
  void UseSystem();                           // back to the real clock
  bool Simulated() const { return simulated_; }
  void OnFrame(double realSeconds);           // engine use: moves a simulated clock
  bool SetTimeZone(std::string_view ianaName);  // false, with a log line, when unknown

 private:
  std::optional<DateTime> fixed_;
  bool simulated_ = false;
  std::unique_ptr<TimeZone> zone_;
};
