// TimeZone — a zone of the system's time-zone database (IANA name), for local date-times.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

class TimeZone {
 public:
  static std::unique_ptr<TimeZone> Named(std::string_view name);  // none when unknown
  static std::unique_ptr<TimeZone> Utc();
  static std::unique_ptr<TimeZone> System();  // $TZ, else the system's zone, else UTC

  const std::string& Name() const { return name_; }
  std::int64_t OffsetAtUtc(std::int64_t utcTicks) const;      // local − UTC, ticks
  std::int64_t OffsetAtLocal(std::int64_t localTicks) const;  // for a wall-clock time (earliest if ambiguous)

 private:
  TimeZone(std::string name, const void* zone) : name_(std::move(name)), zone_(zone) {}
  std::string name_;
  const void* zone_;  // the database's zone; none = UTC
};
