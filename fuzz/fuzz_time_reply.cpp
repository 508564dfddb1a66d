// The web time service's reply body, as the daily rewards read it, to a local date-time.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string_view>

#include "core/log.h"
#include "core/time_zone.h"
#include "menu/utc_time_convertion.h"

namespace {
std::unique_ptr<TimeZone> gZone;  // one far from UTC, with summer time
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  Log::SetEcho(false);
  gZone = TimeZone::Named("America/St_Johns");
  if (!gZone) gZone = TimeZone::Utc();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view body(reinterpret_cast<const char*>(data), size);
  UTC_TimeConvertion reply;
  const auto fetched = UTC_TimeConvertion::Read(body, reply);
  if (!fetched) return 0;
  if (fetched->Ticks() < 0 || fetched->Ticks() > DateTime::kMaxTicks) std::abort();
  const DateTime local = fetched->ToLocal(*gZone);
  if (local.Year() < 1 || local.Year() > 9999 || local.Month() < 1 || local.Month() > 12) std::abort();
  (void)local.SameDate(*fetched);
  return 0;
}
