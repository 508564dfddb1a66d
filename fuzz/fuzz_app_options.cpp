// The command line: the input's NUL-separated pieces become the arguments after "brixvale".
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "app/app_options.h"
#include "core/log.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  Log::SetEcho(false);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  constexpr std::size_t kMaxArgs = 64;
  std::vector<std::string> pieces{"brixvale"};
  std::string piece;
  // The program name takes one of the 64 places, so at most 63 pieces follow and later input is
  // ignored.
  for (std::size_t i = 0; i < size && pieces.size() < kMaxArgs; ++i) {
    // A NUL ends a piece even when it is empty: "a", NUL, NUL, "b" gives "a", "" and, from the
    // flush below, "b".
    if (data[i] == 0) {
      pieces.push_back(piece);
      piece.clear();
    } else {
      piece.push_back(static_cast<char>(data[i]));
    }
  }
  if (!piece.empty() && pieces.size() < kMaxArgs) pieces.push_back(piece);
  std::vector<const char*> argv;
  // pieces must not change from here on, since argv points into its strings.
  for (const std::string& p : pieces) argv.push_back(p.c_str());
  argv.push_back(nullptr);
  std::string error;
  const auto options = AppOptions::Parse(static_cast<int>(pieces.size()), argv.data(), error);
  if (!options && error.empty()) __builtin_trap();  // a refused command line always says why
  return 0;
}
