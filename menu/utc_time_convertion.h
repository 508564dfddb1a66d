// UTC_TimeConvertion — the web time service's reply as the daily rewards read it: only its
// datetime member, an ISO 8601 text with its offset.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <tuple>

#include "core/date_time.h"
#include "core/json_record.h"

struct UTC_TimeConvertion {
  // How far beyond the device's clock a true reply may lie: clocks drift, and a device set a day
  // wrong still plays, but a reply days ahead of both is a broken service.
  static constexpr std::int64_t kMostTicksAhead = 2 * DateTime::kTicksPerDay;

  std::string datetime;
  static constexpr auto kJsonFields = std::tuple{JsonField{"datetime", &UTC_TimeConvertion::datetime}};

  // The reply body into out and its datetime as a UTC instant; none, with a log line, for a body
  // that is not a JSON object or holds no readable date and time.
  static std::optional<DateTime> Read(std::string_view body, UTC_TimeConvertion& out);
  // Whether a fetched UTC instant could be the time now: not before the build's date (UTC) and
  // not more than kMostTicksAhead beyond the device's clock (UTC). False, with a log line, when not.
  static bool CouldBeNow(DateTime fetched, DateTime deviceNow, DateTime builtOn);
};
