// Date-times: ISO 8601 with offsets, calendar fields, local time and the packed 64-bit form.
#include <gtest/gtest.h>

#include "core/clock.h"
#include "core/date_time.h"
#include "core/time_zone.h"

namespace {

// The result is dereferenced unchecked, so the arguments must form a real date and time.
DateTime Utc(int y, int mo, int d, int h = 0, int mi = 0, int s = 0) {
  return *DateTime::FromCivil(y, mo, d, h, mi, s, 0, DateTimeKind::Utc);
}

TEST(DateTimeTest, ParsesIso8601WithOffsets) {
  struct Case {
    const char* text;
    DateTime utc;
    // Ticks past the whole second, ten million to a second: ".5" is 5000000 and ".123456" is
    // 1234560.
    int fractionTicks;
  };
  // The offset is subtracted to reach UTC, which can cross a day or a year: 01:37:40 at +05:30 is
  // 20:07:40 the day before. A text without an offset is taken as UTC. Digits beyond the seventh
  // are cut, not rounded, so ".123456789" gives 1234567 and not 1234568.
  const Case cases[] = {
      {"2026-12-22T20:07:40.123456+00:00", Utc(2026, 12, 22, 20, 7, 40), 1234560},
      {"2026-12-22T20:07:40Z", Utc(2026, 12, 22, 20, 7, 40), 0},
      {"2026-12-23T01:37:40+05:30", Utc(2026, 12, 22, 20, 7, 40), 0},
      {"2026-12-22T12:07:40-08:00", Utc(2026, 12, 22, 20, 7, 40), 0},
      {"2026-12-22T20:07:40", Utc(2026, 12, 22, 20, 7, 40), 0},
      {"2027-01-01T00:30:00+01:00", Utc(2026, 12, 31, 23, 30, 0), 0},
      {"2026-12-22T20:07:40.5Z", Utc(2026, 12, 22, 20, 7, 40), 5000000},
      {"2026-12-22T20:07:40.123456789+00:00", Utc(2026, 12, 22, 20, 7, 40), 1234567},  // finer than a tick
      {"2026-12-23T01:37:40.000000000001+05:30", Utc(2026, 12, 22, 20, 7, 40), 0},
  };
  for (const Case& c : cases) {
    const auto parsed = DateTime::ParseIso8601(c.text);
    ASSERT_TRUE(parsed) << c.text;
    // Whatever offset the text had, the result is UTC; the offset itself is not kept.
    EXPECT_EQ(parsed->Kind(), DateTimeKind::Utc);
    EXPECT_EQ(parsed->Ticks(), c.utc.Ticks() + c.fractionTicks) << c.text;
  }
  // The last two are well formed, but their offsets push them out of range: one would land in the
  // year 10000, the other an hour before tick 0.
  for (const char* bad : {"", "yesterday", "2026-13-01T00:00:00Z", "2026-12-22 20:07", "2026-12-22T20:07:40+00:00junk",
                          "2026-12-22T20:07:40.Z", "9999-12-31T23:59:59-01:00", "0001-01-01T00:00:00+01:00"})
    EXPECT_FALSE(DateTime::ParseIso8601(bad)) << bad;
}

// Texts a time service might send broken: each is refused before the parser sees it (a cut-off
// time once reached the parser as a NaN of seconds).
TEST(DateTimeTest, RefusesTextsNotShapedLikeIso8601) {
  // Total length alone is not enough: "2026-1-024" is as long as a proper date but has its dashes
  // in the wrong places. An offset needs two digits, a colon and two digits.
  for (const char* bad : {"2026-12-24T08;00:00", "2026-12-24T08:00;00", "2026-12-24T08:00:0x", "2026-12-24T08:0:00Z",
                          "+2026-12-24T08:00:00Z", "2026-1-024T08:00:00Z", "2026-12-24t08:00:00Z",
                          "2026-12-24T08:00:00+01", "2026-12-24T08:00:00+01:00:00", "2026-12-24T08:00:00 +01:00",
                          "2026-12-24T08:00:00+0x:00", "2026-12-24T08:00:00.+01:00", "2026-12-24T08:00:00+0100"})
    EXPECT_FALSE(DateTime::ParseIso8601(bad)) << bad;
  // A small z and a trailing space are accepted, although a small t and a space before the offset
  // are refused above.
  for (const char* good : {"2026-12-24T08:00:00z", "2026-12-24T08:00:00.5-03:30 "})
    EXPECT_TRUE(DateTime::ParseIso8601(good)) << good;
}

TEST(DateTimeTest, CalendarFields) {
  const DateTime t = *DateTime::FromCivil(2026, 12, 22, 13, 45, 7, 250);
  EXPECT_EQ(t.Year(), 2026);
  EXPECT_EQ(t.Month(), 12);
  EXPECT_EQ(t.Day(), 22);
  EXPECT_EQ(t.Hour(), 13);
  EXPECT_EQ(t.Minute(), 45);
  EXPECT_EQ(t.Second(), 7);
  EXPECT_EQ(t.Millisecond(), 250);
  EXPECT_EQ(t.DayOfWeek(), 2);  // a Tuesday
  // Tick 0 is the first midnight of year 1, so no valid time has negative ticks.
  EXPECT_EQ(DateTime::FromCivil(1, 1, 1)->Ticks(), 0);
  EXPECT_EQ(DateTime::FromCivil(1970, 1, 1)->Ticks(), DateTime::kUnixEpochTicks);
  // 2026 is not a leap year. The date is refused rather than carried over to 1 March.
  EXPECT_FALSE(DateTime::FromCivil(2026, 2, 29));
  EXPECT_TRUE(t.SameDate(*DateTime::FromCivil(2026, 12, 22, 23, 59, 59)));
  EXPECT_FALSE(t.SameDate(*DateTime::FromCivil(2026, 12, 23)));
}

TEST(DateTimeTest, LocalTimeFollowsTheZoneAndItsSummerTime) {
  auto berlin = TimeZone::Named("Europe/Berlin");
  ASSERT_TRUE(berlin);
  // Berlin is one hour ahead of UTC in winter, so 23:30 becomes 00:30; in July it is two hours
  // ahead, and 12 becomes 14.
  const DateTime winter = Utc(2026, 12, 22, 23, 30).ToLocal(*berlin);
  EXPECT_EQ(winter.Kind(), DateTimeKind::Local);
  EXPECT_EQ(winter.Day(), 23);  // already the next day in Berlin
  EXPECT_EQ(winter.Hour(), 0);
  EXPECT_EQ(Utc(2026, 7, 1, 12).ToLocal(*berlin).Hour(), 14);
  EXPECT_EQ(winter.ToUniversal(*berlin), Utc(2026, 12, 22, 23, 30));
  EXPECT_FALSE(TimeZone::Named("Mars/Olympus"));
}

TEST(DateTimeTest, PackedFormRoundTrips) {
  auto berlin = TimeZone::Named("Europe/Berlin");
  auto utcZone = TimeZone::Utc();
  // The extra 1234567 ticks are finer than a millisecond, so a packed form that dropped any
  // precision would fail the comparison.
  const DateTime utc = Utc(2026, 12, 22, 20, 7, 40).AddTicks(1234567);
  const std::int64_t packedUtc = utc.ToBinary(*berlin);
  // The top two bits hold the kind, 1 for UTC and 2 for local. The cast to unsigned makes the
  // shift bring in zeros; shifted as a signed number, a local value would come out as -2.
  EXPECT_EQ(static_cast<std::uint64_t>(packedUtc) >> 62, 1u);
  EXPECT_EQ(DateTime::FromBinary(packedUtc, *berlin), utc);

  const DateTime local = utc.ToLocal(*berlin);
  const std::int64_t packedLocal = local.ToBinary(*berlin);
  EXPECT_EQ(static_cast<std::uint64_t>(packedLocal) >> 62, 2u);
  EXPECT_LT(packedLocal, 0);  // the kind bit makes it negative as a signed number
  // The low 62 bits of a local time hold its UTC ticks, not the local ones: 20:07:40 here, though
  // the clock in Berlin shows 21:07:40. That is why both directions need the zone.
  EXPECT_EQ(static_cast<std::int64_t>(static_cast<std::uint64_t>(packedLocal) & 0x3FFFFFFFFFFFFFFFull), utc.Ticks());
  EXPECT_EQ(DateTime::FromBinary(packedLocal, *berlin), local);
  // Read in another zone, a stored local time is the same instant in that zone's local time.
  EXPECT_EQ(DateTime::FromBinary(packedLocal, *utcZone).Hour(), 20);
}

TEST(ClockTest, FixedClockMovesOnlyWhenAdvanced) {
  Clock clock;
  ASSERT_TRUE(clock.SetTimeZone("Asia/Kolkata"));
  // The fixed time is given in UTC, and Now() applies the zone: 20:00 plus 5:30 is 01:30 the next
  // day.
  clock.SetFixed(Utc(2026, 12, 22, 20, 0));
  EXPECT_EQ(clock.UtcNow(), Utc(2026, 12, 22, 20, 0));
  EXPECT_EQ(clock.Now().Hour(), 1);
  EXPECT_EQ(clock.Now().Minute(), 30);
  // Advance counts in seconds, so 3600 moves 01:30 to 02:30.
  clock.Advance(3600);
  EXPECT_EQ(clock.Now().Hour(), 2);
  EXPECT_FALSE(clock.SetTimeZone("Nowhere/Special"));
  // From here the real time shows through, so only a loose lower bound can be checked.
  clock.UseSystem();
  EXPECT_GT(clock.UtcNow().Year(), 2000);
}

}  // namespace
