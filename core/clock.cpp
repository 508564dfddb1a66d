/*
 * Reads the time from fixed_ when it is set and from the system clock otherwise; fixing,
 * simulating and advancing work by writing fixed_, and local time is derived through zone_ on
 * demand.
 */
#include "core/clock.h"

#include <chrono>

#include "core/log.h"

Clock::Clock() : zone_(TimeZone::System()) {}
Clock::~Clock() = default;

DateTime Clock::UtcNow() const {
  if (fixed_) return *fixed_;
  using namespace std::chrono;
  const auto since = duration_cast<duration<std::int64_t, std::ratio<1, 10'000'000>>>(system_clock::now().time_since_epoch());
  return DateTime(since.count() + DateTime::kUnixEpochTicks, DateTimeKind::Utc);
}

DateTime Clock::Now() const { return UtcNow().ToLocal(*zone_); }

void Clock::SetFixed(DateTime utc) {
  // An Unspecified value is kept as given, and Now treats its ticks as UTC.
  fixed_ = utc.Kind() == DateTimeKind::Local ? utc.ToUniversal(*zone_) : utc;
  simulated_ = false;
}

void Clock::SetSimulated(DateTime start) {
  // SetFixed clears simulated_, so the flag must be set after it.
  SetFixed(start);
  simulated_ = true;
}

void Clock::OnFrame(double realSeconds) {
  if (simulated_ && realSeconds > 0) fixed_ = fixed_->AddSeconds(realSeconds);
}

void Clock::Advance(double seconds) {
  // Advancing the system clock first freezes it at the present instant.
  if (!fixed_) fixed_ = UtcNow();
  fixed_ = fixed_->AddSeconds(seconds);
}

void Clock::UseSystem() {
  fixed_.reset();
  simulated_ = false;
}

bool Clock::SetTimeZone(std::string_view ianaName) {
  auto z = TimeZone::Named(ianaName);
  if (!z) {
    Log::Error("unknown time zone '", ianaName, "'");
    return false;
  }
  zone_ = std::move(z);
  return true;
}
