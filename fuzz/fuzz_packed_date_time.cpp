// The packed 64-bit date-time form (as "Utcdatetime" stores it) back into a date-time, and what
// the calendar then asks of it.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "core/date_time.h"
#include "core/log.h"
#include "core/time_zone.h"

namespace {
std::unique_ptr<TimeZone> gZones[3];
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  Log::SetEcho(false);
  gZones[0] = TimeZone::Utc();
  gZones[1] = TimeZone::Named("Europe/Berlin");
  gZones[2] = TimeZone::Named("Pacific/Kiritimati");  // UTC+14: local days run far ahead
  for (auto& zone : gZones)
    if (!zone) zone = TimeZone::Utc();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::int64_t packed = 0;
  double seconds = 0;
  std::memcpy(&packed, data, size < 8 ? size : 8);
  if (size >= 16) std::memcpy(&seconds, data + 8, 8);
  for (const auto& zone : gZones) {
    const DateTime d = DateTime::FromBinary(packed, *zone);
    if (d.Ticks() < 0 || d.Ticks() > DateTime::kMaxTicks) std::abort();
    if (d.Year() < 1 || d.Year() > 9999 || d.Month() < 1 || d.Month() > 12 || d.Day() < 1 || d.Day() > 31) std::abort();
    if (d.DayOfWeek() < 0 || d.DayOfWeek() > 6) std::abort();
    // The text form reads back as the same instant.
    const auto reread = DateTime::ParseIso8601(d.ToIso8601());
    if (!reread || reread->Ticks() != d.Ticks()) std::abort();
    // A UTC date-time packs back to what it was read from.
    if (d.Kind() == DateTimeKind::Utc && DateTime::FromBinary(d.ToBinary(*zone), *zone) != d) std::abort();
    const DateTime universal = d.ToUniversal(*zone);
    (void)DateTime::FromBinary(universal.ToLocal(*zone).ToBinary(*zone), *zone);
    const DateTime later = d.AddSeconds(seconds);
    if (later.Ticks() < 0 || later.Ticks() > DateTime::kMaxTicks) std::abort();
    (void)later.SameDate(d);
  }
  return 0;
}
