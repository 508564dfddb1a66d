// A progress backup file, as restoring reads it: any bytes are refused with a reason or give
// values the game can hold, and those values written out again read back the same, bit for bit.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <set>
#include <string>
#include <string_view>

#include "core/log.h"
#include "core/prefs_backup.h"
#include "core/saved_key_rules.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  Log::SetEcho(false);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const PrefsBackup::Checked checked = PrefsBackup::Decode(text);
  if (!checked.problem.empty()) {
    if (!checked.values.empty()) std::abort();  // a refused file offers nothing to apply
    return 0;
  }
  std::set<std::string> keys;
  for (const SavedPrefs::Entry& e : checked.values)
    if (e.key.empty() || !keys.insert(e.key).second || !SavedKeyRules::Problem(e.key, e.value).empty()) std::abort();
  const PrefsBackup::Checked again = PrefsBackup::Decode(PrefsBackup::Encode(checked.values));
  if (!again.problem.empty() || again.values.size() != checked.values.size()) std::abort();
  for (std::size_t i = 0; i < again.values.size(); ++i) {
    const auto &a = checked.values[i].value, &b = again.values[i].value;
    if (checked.values[i].key != again.values[i].key || a.index() != b.index()) std::abort();
    if (const float* f = std::get_if<float>(&a)) {
      if (std::memcmp(f, &std::get<float>(b), sizeof(float)) != 0) std::abort();
    } else if (a != b) {
      std::abort();
    }
  }
  return 0;
}
