/*
 * Tells how far a zone's clock is from UTC, in ticks of 100 nanoseconds, using the date library's
 * zone database. The factories look a zone up once and keep a pointer to the database's entry;
 * both offset methods shift the ticks to the Unix epoch and ask that entry. Library exceptions
 * stop here: a failed lookup gives null or UTC, a failed offset gives 0.
 */
#include "core/time_zone.h"

#include <date/tz.h>

#include <cstdlib>

#include "core/date_time.h"
#include "core/log.h"

namespace {
using TickDuration = std::chrono::duration<std::int64_t, std::ratio<1, 10'000'000>>;

const date::time_zone* Zone(const void* z) { return static_cast<const date::time_zone*>(z); }

date::sys_time<TickDuration> SysOf(std::int64_t ticks) {
  return date::sys_time<TickDuration>{TickDuration{ticks - DateTime::kUnixEpochTicks}};
}
}  // namespace

std::unique_ptr<TimeZone> TimeZone::Named(std::string_view name) {
  // These two names skip the database, so UTC works even where the zone data cannot be loaded.
  if (name == "UTC" || name == "Etc/UTC") return Utc();
  try {
    const date::time_zone* z = date::locate_zone(std::string(name));
    return std::unique_ptr<TimeZone>(new TimeZone(std::string(name), z));
  } catch (const std::exception&) {
    return nullptr;
  }
}

std::unique_ptr<TimeZone> TimeZone::Utc() { return std::unique_ptr<TimeZone>(new TimeZone("UTC", nullptr)); }

std::unique_ptr<TimeZone> TimeZone::System() {
  if (const char* tz = std::getenv("TZ"); tz && *tz) {
    // POSIX lets TZ start with a colon, so ":Europe/Paris" is looked up as "Europe/Paris".
    const char* name = *tz == ':' ? tz + 1 : tz;
    if (auto z = Named(name)) return z;
    Log::Error("time zone '", name, "' from TZ is unknown; using the system zone");
  }
  try {
    const date::time_zone* z = date::current_zone();
    return std::unique_ptr<TimeZone>(new TimeZone(std::string(z->name()), z));
  } catch (const std::exception&) {
    return Utc();
  }
}

std::int64_t TimeZone::OffsetAtUtc(std::int64_t utcTicks) const {
  if (!zone_) return 0;
  try {
    const auto info = Zone(zone_)->get_info(SysOf(utcTicks));
    return std::chrono::duration_cast<TickDuration>(info.offset).count();
  } catch (const std::exception&) {
    return 0;
  }
}

std::int64_t TimeZone::OffsetAtLocal(std::int64_t localTicks) const {
  if (!zone_) return 0;
  try {
    const date::local_time<TickDuration> lt{TickDuration{localTicks - DateTime::kUnixEpochTicks}};
    // If clocks jump from 02:00 to 03:00 as the offset goes from +1 h to +2 h, 02:30 does not
    // exist; it gets +1 h, which is 36,000,000,000 ticks.
    const auto info = Zone(zone_)->get_info(lt);
    // In a gap (clocks jumped forward) take the offset before it; when ambiguous, the earliest.
    return std::chrono::duration_cast<TickDuration>(info.first.offset).count();
  } catch (const std::exception&) {
    return 0;
  }
}
