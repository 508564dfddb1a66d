// DateTime — a count of 100-nanosecond ticks since 0001-01-01 00:00 and its kind.
//
// For a Local date-time the ticks are the local wall clock's; converting between kinds, and the
// packed 64-bit form, need a TimeZone. Packed form: the kind in the top two bits (01 UTC,
// 10 local), the ticks of the UTC instant in the low 62 bits; read as a signed 64-bit number.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

class TimeZone;

enum class DateTimeKind : std::uint8_t { Unspecified, Utc, Local };

class DateTime {
 public:
  static constexpr std::int64_t kTicksPerMillisecond = 10'000;
  static constexpr std::int64_t kTicksPerSecond = 10'000'000;
  static constexpr std::int64_t kTicksPerMinute = 60 * kTicksPerSecond;
  static constexpr std::int64_t kTicksPerHour = 60 * kTicksPerMinute;
  static constexpr std::int64_t kTicksPerDay = 24 * kTicksPerHour;
  static constexpr std::int64_t kUnixEpochTicks = 621'355'968'000'000'000;  // 1970-01-01
  static constexpr std::int64_t kMaxTicks = 3'155'378'975'999'999'999;      // 9999-12-31 23:59:59.9999999

  DateTime() = default;
  DateTime(std::int64_t ticks, DateTimeKind kind);
  // From calendar fields; fields out of range give nullopt.
  static std::optional<DateTime> FromCivil(int year, int month, int day, int hour = 0, int minute = 0,
                                           int second = 0, int millisecond = 0,
                                           DateTimeKind kind = DateTimeKind::Unspecified);
  // "2026-12-22T20:07:40.123456+01:00" (or Z, or no offset = UTC) → the UTC instant.
  static std::optional<DateTime> ParseIso8601(std::string_view text);

  std::int64_t Ticks() const { return ticks_; }
  DateTimeKind Kind() const { return kind_; }
  int Year() const;
  int Month() const;          // 1 … 12
  int Day() const;            // 1 … 31
  int Hour() const;           // 0 … 23
  int Minute() const;         // 0 … 59
  int Second() const;         // 0 … 59
  int Millisecond() const;    // 0 … 999
  int DayOfWeek() const;      // 0 = Sunday
  bool SameDate(const DateTime& other) const;   // same year, month and day (of each one's own kind)
  DateTime AddTicks(std::int64_t ticks) const;  // clamped to the valid range
  DateTime AddSeconds(double seconds) const;

  DateTime ToLocal(const TimeZone& zone) const;      // Utc/Unspecified → Local
  DateTime ToUniversal(const TimeZone& zone) const;  // Local → Utc
  std::int64_t ToBinary(const TimeZone& zone) const;
  static DateTime FromBinary(std::int64_t packed, const TimeZone& zone);
  std::string ToIso8601() const;                     // "2026-12-22T20:07:40.1234567", Z for Utc

  auto operator<=>(const DateTime& o) const { return ticks_ <=> o.ticks_; }
  bool operator==(const DateTime& o) const { return ticks_ == o.ticks_ && kind_ == o.kind_; }

 private:
  std::int64_t ticks_ = 0;
  DateTimeKind kind_ = DateTimeKind::Unspecified;
};
