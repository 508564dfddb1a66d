// JSON text into a record by field name, with a field of every type the reader fills.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <tuple>

#include "core/json_record.h"
#include "core/log.h"

namespace {
struct Every {
  std::string text;
  int whole = 0;
  long long wide = 0;
  float single = 0;
  double dual = 0;
  bool flag = false;
  static constexpr auto kJsonFields =
      std::tuple{JsonField{"text", &Every::text}, JsonField{"whole", &Every::whole}, JsonField{"wide", &Every::wide},
                 JsonField{"single", &Every::single}, JsonField{"dual", &Every::dual}, JsonField{"flag", &Every::flag}};
};
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  Log::SetEcho(false);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  Every record;
  if (!FromJson(text, record)) return 0;
  // JSON has no infinities: a field reading as one came from a number its type cannot hold.
  if (!std::isfinite(record.single) || !std::isfinite(record.dual)) std::abort();
  return 0;
}
