// The saved store opened over arbitrary file bytes: whatever the file holds, the game starts, reads
// its values, and a value it sets afterwards is there when the store is opened again.
// Input: the store file's bytes; after a "BRXWAL" marker, the bytes of its write-ahead log.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <unistd.h>

#include "core/log.h"
#include "core/saved_prefs.h"

namespace {
std::filesystem::path gDir;

void WriteFile(const std::filesystem::path& path, std::string_view bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  Log::SetEcho(false);
  // Memory-backed when there is one: every set reaches the disk before it returns.
  std::string base = std::filesystem::exists("/dev/shm") ? "/dev/shm" : std::filesystem::temp_directory_path().string();
  std::string pattern = base + "/brx-fuzz-prefs-XXXXXX";
  if (!mkdtemp(pattern.data())) std::abort();
  gDir = pattern;
  std::atexit([] {
    std::error_code ec;
    std::filesystem::remove_all(gDir, ec);
  });
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(gDir, ec)) std::filesystem::remove_all(entry.path(), ec);
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const std::size_t marker = bytes.find("BRXWAL");
  WriteFile(gDir / SavedPrefs::kFileName, bytes.substr(0, marker));
  if (marker != std::string_view::npos) {
    std::filesystem::path wal = gDir / SavedPrefs::kFileName;
    wal += "-wal";
    WriteFile(wal, bytes.substr(marker + 6));
  }

  {
    SavedPrefs prefs;
    if (!prefs.Open(gDir)) return 0;
    std::size_t seen = 0;
    prefs.ForEach([&](const std::string& key, SavedPrefs::Type, const std::string&) {
      seen += prefs.HasKey(key) ? 1 : 0;
      (void)prefs.GetInt(key, 7);
      (void)prefs.GetFloat(key, 7);
      (void)prefs.ViewString(key);
    });
    if (seen != prefs.Count()) std::abort();
    prefs.SetInt("SavedCoins", 1234);
    prefs.SetString("Utcdatetime", "5249492880000000000");
    if (prefs.GetInt("SavedCoins") != 1234) std::abort();
  }
  SavedPrefs reopened;
  if (!reopened.Open(gDir)) return 0;
  if (reopened.GetInt("SavedCoins") != 1234 || reopened.GetString("Utcdatetime") != "5249492880000000000") std::abort();
  return 0;
}
