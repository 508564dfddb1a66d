// A progress backup file, as restoring reads it: any bytes are refused with a reason or give
// values the game can hold, and those values written out again read back the same, bit for bit.
// The bytes are read as they are, and (when they are a JSON object) signed with the checksum they
// need, so that the checks behind the checksum are reached too.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <set>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>
#include <openssl/evp.h>

#include "core/log.h"
#include "core/prefs_backup.h"
#include "progress/saved_keys.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  Log::SetEcho(false);
  return 0;
}

namespace {
// The same file with the checksum its contents need (none when it is no JSON object).
std::string Signed(std::string_view text) {
  nlohmann::json file = nlohmann::json::parse(text, nullptr, false);
  if (file.is_discarded() || !file.is_object()) return {};
  file.erase("checksum");
  const std::string canonical = file.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  EVP_Digest(canonical.data(), canonical.size(), digest, &length, EVP_sha256(), nullptr);
  std::string hex = "sha256:";
  static const char* kDigits = "0123456789abcdef";
  for (unsigned int i = 0; i < length; ++i) {
    hex += kDigits[digest[i] >> 4];
    hex += kDigits[digest[i] & 15];
  }
  file["checksum"] = hex;
  return file.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

void Check(std::string_view text) {
  const PrefsBackup::Checked checked = PrefsBackup::Decode(text, SavedKeys::Rules());
  if (!checked.problem.empty()) {
    if (!checked.values.empty() || !checked.bestRuns.empty()) std::abort();  // a refused file offers nothing to apply
    return;
  }
  std::set<std::string> keys;
  for (const SavedPrefs::Entry& e : checked.values)
    if (e.key.empty() || !keys.insert(e.key).second || !SavedKeys::Rules().Problem(e.key, e.value).empty()) std::abort();
  const PrefsBackup::Checked again = PrefsBackup::Decode(PrefsBackup::Encode(checked.values, checked.bestRuns), SavedKeys::Rules());
  if (!again.problem.empty() || again.values.size() != checked.values.size()) std::abort();
  if (again.bestRuns.size() != checked.bestRuns.size()) std::abort();
  for (std::size_t i = 0; i < again.bestRuns.size(); ++i)
    if (!again.bestRuns[i].SameResult(checked.bestRuns[i])) std::abort();
  for (std::size_t i = 0; i < again.values.size(); ++i) {
    const auto &a = checked.values[i].value, &b = again.values[i].value;
    if (checked.values[i].key != again.values[i].key || a.index() != b.index()) std::abort();
    if (const float* f = std::get_if<float>(&a)) {
      if (std::memcmp(f, &std::get<float>(b), sizeof(float)) != 0) std::abort();
    } else if (a != b) {
      std::abort();
    }
  }
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  Check(text);
  if (const std::string signed_ = Signed(text); !signed_.empty()) Check(signed_);
  return 0;
}
