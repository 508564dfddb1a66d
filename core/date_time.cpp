/*
 * Converts a tick count to and from calendar fields, ISO 8601 text, zone times and a packed 64-bit
 * number. Ticks and kind are the whole state: date parts are worked out anew through CivilOf, and
 * the time of day by division and remainder. The constructor clamps out-of-range ticks, whereas
 * ParseIso8601 tests the range itself and returns nullopt. Zone offsets are in ticks, added on the
 * way from UTC to local and subtracted on the way back.
 */
#include "core/date_time.h"

// date's parser trips a false maybe-uninitialized warning in GCC 12.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
#include <date/date.h>
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif

#include <algorithm>
#include <cctype>
#include <cmath>
#include <sstream>

#include "core/time_zone.h"

namespace {
using TickDuration = std::chrono::duration<std::int64_t, std::ratio<1, 10'000'000>>;
// The shift between this class's day count and the date library's, which starts in 1970; times
// kTicksPerDay it equals kUnixEpochTicks.
constexpr std::int64_t kDaysTo1970 = 719'162;  // 0001-01-01 … 1970-01-01
constexpr std::uint64_t kKindUtc = 0x4000000000000000ull;
constexpr std::uint64_t kKindLocal = 0x8000000000000000ull;
constexpr std::uint64_t kTicksMask = 0x3FFFFFFFFFFFFFFFull;
// One past the largest value the low 62 bits hold: added to wrap a negative tick count, subtracted
// to restore it.
constexpr std::int64_t kTicksCeiling = 0x4000000000000000ll;

bool Digits(std::string_view s, std::size_t from, std::size_t count) {
  if (from + count > s.size()) return false;
  for (std::size_t i = from; i < from + count; ++i)
    if (!std::isdigit(static_cast<unsigned char>(s[i]))) return false;
  return true;
}

// "YYYY-MM-DDTHH:MM:SS", an optional fraction, then nothing, Z or ±HH:MM. Checked before
// date's parser sees the text: it turns some malformed times into a NaN that it then converts to
// an integer, which is undefined.
bool HasIsoShape(std::string_view s) {
  // The separators are indexed directly, so the text must have at least 19 characters;
  // ParseIso8601 checks that before calling.
  if (!(Digits(s, 0, 4) && s[4] == '-' && Digits(s, 5, 2) && s[7] == '-' && Digits(s, 8, 2) && s[10] == 'T' &&
        Digits(s, 11, 2) && s[13] == ':' && Digits(s, 14, 2) && s[16] == ':' && Digits(s, 17, 2)))
    return false;
  std::size_t i = 19;
  if (i < s.size() && s[i] == '.') {
    const std::size_t first = ++i;
    while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) ++i;
    if (i == first) return false;
  }
  const std::string_view zone = s.substr(i);
  if (zone.empty() || zone == "Z" || zone == "z") return true;
  if (zone[0] != '+' && zone[0] != '-') return false;
  return zone.size() == 6 && Digits(s, i + 1, 2) && zone[3] == ':' && Digits(s, i + 4, 2);
}

// Division rounds toward zero, which is the right day because ticks are not negative. At
// kUnixEpochTicks it gives 719'162 days, less kDaysTo1970 is 0, hence 1970-01-01.
date::year_month_day CivilOf(std::int64_t ticks) {
  const std::int64_t days = ticks / DateTime::kTicksPerDay;
  return date::year_month_day{date::sys_days{date::days{days - kDaysTo1970}}};
}
}  // namespace

DateTime::DateTime(std::int64_t ticks, DateTimeKind kind) : ticks_(std::clamp<std::int64_t>(ticks, 0, kMaxTicks)), kind_(kind) {}

std::optional<DateTime> DateTime::FromCivil(int year, int month, int day, int hour, int minute, int second,
                                            int millisecond, DateTimeKind kind) {
  if (year < 1 || year > 9999 || hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59 ||
      millisecond < 0 || millisecond > 999)
    return std::nullopt;
  const date::year_month_day ymd{date::year{year}, date::month{static_cast<unsigned>(month)},
                                 date::day{static_cast<unsigned>(day)}};
  // Checks the day against the month's length and leap years, so 29 February passes in 2028 and
  // fails in 2026. It has to precede the conversion to sys_days, which needs a valid date.
  if (!ymd.ok()) return std::nullopt;
  const std::int64_t days = date::sys_days{ymd}.time_since_epoch().count() + kDaysTo1970;
  return DateTime(days * kTicksPerDay + hour * kTicksPerHour + minute * kTicksPerMinute + second * kTicksPerSecond +
                      millisecond * kTicksPerMillisecond,
                  kind);
}

std::optional<DateTime> DateTime::ParseIso8601(std::string_view text) {
  std::string s(text);
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.pop_back();
  if (s.size() < 19 || s.size() > 128 || !HasIsoShape(s)) return std::nullopt;
  // A fraction of any length: the parser reads at most the seven digits of a tick, so the finer
  // ones are dropped (truncation, like the ticks themselves); a '.' needs at least one digit.
  if (s.size() > 19 && s[19] == '.') {
    std::size_t end = 20;
    while (end < s.size() && std::isdigit(static_cast<unsigned char>(s[end]))) ++end;
    if (end == 20) return std::nullopt;
    // The fraction starts at index 20, so seven digits end at 27; nine digits put end at 29 and
    // the last two go.
    if (end > 27) s.erase(27, end - 27);
  }
  // Z becomes a numeric offset so that one format string reads both forms.
  if (s.back() == 'Z' || s.back() == 'z') {
    s.pop_back();
    s += "+00:00";
  }
  date::sys_time<TickDuration> tp;
  // With an offset (the time service's form), or without one (taken as UTC).
  const bool hasOffset = s.size() > 19 && (s[s.size() - 6] == '+' || s[s.size() - 6] == '-');
  std::istringstream in(s);
  // %Ez takes the offset off the time read: 20:07:40+01:00 is stored as 19:07:40 UTC.
  if (hasOffset)
    in >> date::parse("%FT%T%Ez", tp);
  else
    in >> date::parse("%FT%T", tp);
  if (in.fail()) return std::nullopt;
  // Parsing can stop right after the last character without noticing the end; peek forces the
  // end-of-file flag. It must follow the fail test, since on a stream already at its end it sets
  // the fail flag itself.
  in.peek();
  if (!in.eof()) return std::nullopt;  // trailing junk
  const std::int64_t ticks = tp.time_since_epoch().count() + kUnixEpochTicks;
  // An offset can push a valid local time out of range: 0001-01-01T00:00:00+01:00 lies an hour
  // before tick 0.
  if (ticks < 0 || ticks > kMaxTicks) return std::nullopt;
  return DateTime(ticks, DateTimeKind::Utc);
}

int DateTime::Year() const { return static_cast<int>(CivilOf(ticks_).year()); }
int DateTime::Month() const { return static_cast<int>(static_cast<unsigned>(CivilOf(ticks_).month())); }
int DateTime::Day() const { return static_cast<int>(static_cast<unsigned>(CivilOf(ticks_).day())); }
int DateTime::Hour() const { return static_cast<int>(ticks_ / kTicksPerHour % 24); }
int DateTime::Minute() const { return static_cast<int>(ticks_ / kTicksPerMinute % 60); }
int DateTime::Second() const { return static_cast<int>(ticks_ / kTicksPerSecond % 60); }
int DateTime::Millisecond() const { return static_cast<int>(ticks_ / kTicksPerMillisecond % 1000); }
// The 1 makes day 0 a Monday, with Sunday as 0: 1970-01-01 is day 719'162, and 719'163 % 7 is 4, a
// Thursday.
int DateTime::DayOfWeek() const { return static_cast<int>((ticks_ / kTicksPerDay + 1) % 7); }  // 0001-01-01 was a Monday

bool DateTime::SameDate(const DateTime& other) const { return ticks_ / kTicksPerDay == other.ticks_ / kTicksPerDay; }

DateTime DateTime::AddTicks(std::int64_t ticks) const {
  // The step is cut to the room left before it is added, because a large one could overflow the
  // signed sum. From tick 100, adding -500 has room for -100 and ends at 0.
  const std::int64_t room = ticks >= 0 ? kMaxTicks - ticks_ : -ticks_;
  return DateTime(ticks >= 0 ? ticks_ + std::min(ticks, room) : ticks_ + std::max(ticks, room), kind_);
}

DateTime DateTime::AddSeconds(double seconds) const {
  // 9.2e18 lies just inside the 64-bit range, so llround gets a value it can represent; AddTicks
  // then cuts it to the valid dates.
  const double t = std::clamp(seconds * static_cast<double>(kTicksPerSecond), -9.2e18, 9.2e18);
  return AddTicks(static_cast<std::int64_t>(std::llround(t)));
}

DateTime DateTime::ToLocal(const TimeZone& zone) const {
  if (kind_ == DateTimeKind::Local) return *this;
  return DateTime(ticks_ + zone.OffsetAtUtc(ticks_), DateTimeKind::Local);
}

DateTime DateTime::ToUniversal(const TimeZone& zone) const {
  // Unspecified ticks are taken as UTC already and just relabelled, matching ToLocal, which adds
  // the offset to them.
  if (kind_ != DateTimeKind::Local) return DateTime(ticks_, DateTimeKind::Utc);
  return DateTime(ticks_ - zone.OffsetAtLocal(ticks_), DateTimeKind::Utc);
}

std::int64_t DateTime::ToBinary(const TimeZone& zone) const {
  switch (kind_) {
    case DateTimeKind::Unspecified: return ticks_;
    case DateTimeKind::Utc: return static_cast<std::int64_t>(static_cast<std::uint64_t>(ticks_) | kKindUtc);
    case DateTimeKind::Local: {
      std::int64_t utc = ticks_ - zone.OffsetAtLocal(ticks_);
      // A negative number has its top bits set and would spoil the kind. Midnight of 0001-01-01 at
      // +01:00 gives -36'000'000'000, stored as kTicksCeiling less that amount.
      if (utc < 0) utc += kTicksCeiling;  // an instant before year 1 in UTC wraps
      return static_cast<std::int64_t>(static_cast<std::uint64_t>(utc) | kKindLocal);
    }
  }
  return ticks_;
}

DateTime DateTime::FromBinary(std::int64_t packed, const TimeZone& zone) {
  const std::uint64_t bits = static_cast<std::uint64_t>(packed);
  std::int64_t ticks = static_cast<std::int64_t>(bits & kTicksMask);
  // Tested before the UTC bit, so a value with both bits set reads as Local.
  if (bits & kKindLocal) {
    // Undoes the wrap made by ToBinary. Values within a day of the ceiling must be wrapped ones,
    // since kMaxTicks is far below it.
    if (ticks > kTicksCeiling - DateTime::kTicksPerDay) ticks -= kTicksCeiling;
    // The zone is asked about tick 0 at the earliest, but the sum keeps the negative ticks:
    // -36'000'000'000 plus an hour's offset returns to 0.
    return DateTime(ticks + zone.OffsetAtUtc(std::max<std::int64_t>(ticks, 0)), DateTimeKind::Local);
  }
  if (bits & kKindUtc) return DateTime(ticks, DateTimeKind::Utc);
  return DateTime(ticks, DateTimeKind::Unspecified);
}

// The fraction is padded to seven digits, so 1'234 ticks print as .0001234. Local and Unspecified
// values carry no suffix, and ParseIso8601 reads such text as UTC, so their kind does not survive
// the round trip.
std::string DateTime::ToIso8601() const {
  const auto ymd = CivilOf(ticks_);
  char buf[40];
  std::snprintf(buf, sizeof buf, "%04d-%02u-%02uT%02d:%02d:%02d.%07lld%s", static_cast<int>(ymd.year()),
                static_cast<unsigned>(ymd.month()), static_cast<unsigned>(ymd.day()), Hour(), Minute(), Second(),
                static_cast<long long>(ticks_ % kTicksPerSecond), kind_ == DateTimeKind::Utc ? "Z" : "");
  return buf;
}
