/*
 * Turns a time service's reply into a date and time, then judges whether it is plausible against
 * the build date and the device's clock.
 */
#include "menu/utc_time_convertion.h"

#include "core/log.h"

std::optional<DateTime> UTC_TimeConvertion::Read(std::string_view body, UTC_TimeConvertion& out) {
  if (!FromJson(body, out)) return std::nullopt;
  if (out.datetime.empty()) {
    Log::Info("time reply without a datetime text; ignored");
    return std::nullopt;
  }
  const auto fetched = DateTime::ParseIso8601(out.datetime);
  // At most 64 characters of the reply's text reach the log, however long it is.
  if (!fetched) Log::Info("time reply's datetime '", out.datetime.substr(0, 64), "' is not a date and time; ignored");
  return fetched;
}

bool UTC_TimeConvertion::CouldBeNow(DateTime fetched, DateTime deviceNow, DateTime builtOn) {
  // The build date itself passes, and so does a reply exactly two days ahead.
  if (fetched < builtOn) {
    Log::Info("time reply ", fetched.ToIso8601(), " is earlier than this build (", builtOn.ToIso8601(), "); ignored as a bad reply");
    return false;
  }
  if (fetched.Ticks() - deviceNow.Ticks() > kMostTicksAhead) {
    Log::Info("time reply ", fetched.ToIso8601(), " is more than two days beyond the device's clock (",
              deviceNow.ToIso8601(), "); ignored as a bad reply");
    return false;
  }
  return true;
}
