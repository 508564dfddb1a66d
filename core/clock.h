// Clock — the device's wall clock and time zone; tests can fix it, move it and pick the zone.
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

  void SetFixed(DateTime utc);                // stands still at this instant until moved
  void Advance(double seconds);               // moves a fixed clock
  void UseSystem();                           // back to the real clock
  bool SetTimeZone(std::string_view ianaName);  // false, with a log line, when unknown

 private:
  std::optional<DateTime> fixed_;
  std::unique_ptr<TimeZone> zone_;
};
