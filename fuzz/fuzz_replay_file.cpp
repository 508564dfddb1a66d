// Arbitrary bytes as a replay file: as they come, and with the checksum made to match, so that the
// reader's checks past the checksum are reached too. What it accepts must encode back the same.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "core/log.h"
#include "core/replay_file.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  Log::SetEcho(false);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view raw(reinterpret_cast<const char*>(data), size);
  std::string why;
  (void)ReplayFile::Decode(raw, why);
  std::string summed(raw);
  const std::uint64_t sum = ReplayFile::Checksum(summed);
  summed.append(reinterpret_cast<const char*>(&sum), sizeof sum);
  if (const auto file = ReplayFile::Decode(summed, why)) {
    if (file->Encode() != summed) std::abort();  // accepted, but not read as written
  }
  return 0;
}
