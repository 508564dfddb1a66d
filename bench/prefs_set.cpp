// prefs_set — what a set of saved progress costs on this machine's disk: single sets as the game
// makes them (one commit each) and purchases (one commit of three values), on a store holding a
// played profile, in a folder under the working directory (a real disk, not a memory file system).
// BENCH prefs_set set_median_us=<f> set_p99_us=<f> purchase_median_us=<f> purchase_p99_us=<f>
//   wal_peak_bytes=<n>
//   wal_peak_bytes: the largest the write-ahead log grew over all the sets
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "bench/bench_stats.h"
#include "core/log.h"
#include "core/saved_prefs.h"

namespace {
constexpr int kSets = 2000;
constexpr int kPurchases = 1000;

using Clock = std::chrono::steady_clock;

double MicrosecondsSince(Clock::time_point start) {
  return std::chrono::duration<double, std::micro>(Clock::now() - start).count();
}

std::uintmax_t WalBytes(const std::filesystem::path& store) {
  std::error_code ec;
  std::filesystem::path wal = store;
  wal += "-wal";
  const auto size = std::filesystem::file_size(wal, ec);
  return ec ? 0 : size;
}

// A profile a few weeks into the game: the keys the menu, garages and calendar keep.
void FillProfile(SavedPrefs& prefs) {
  prefs.SetInt("SavedCoins", 1000);
  prefs.SetInt("PP_aggred", 1);
  prefs.SetString("GamerID", "Bench Driver");
  prefs.SetInt("Gender_Val", 1);
  prefs.SetInt("Avatar_Val", 2);
  prefs.SetInt("WLK_VIB", 1);
  prefs.SetFloat("HighestDistance", 12345.5f);
  for (int n = 0; n < 6; ++n) prefs.SetInt("Vehicle_" + std::to_string(n), n % 2);
  for (int n = 0; n < 5; ++n) prefs.SetInt("Weapon_" + std::to_string(n), n % 2);
  for (int n = 0; n < 30; ++n) prefs.SetInt("Claimed" + std::to_string(n), n < 12);
  prefs.SetInt("Completed_days", 12);
  prefs.SetInt("claimed_days", 11);
  prefs.SetString("Utcdatetime", "-8585032479305875808");
  prefs.SetFloat("MStowait", 39600000.0f);
}
}  // namespace

int main() {
  Log::SetEchoInfo(false);
  const std::filesystem::path dir =
      std::filesystem::current_path() / ("prefs_set_bench." + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  std::uintmax_t walPeak = 0;
  std::vector<double> sets, purchases;
  {
    SavedPrefs prefs;
    if (!prefs.Open(dir)) {
      std::fprintf(stderr, "prefs_set: cannot open a store in %s\n", dir.c_str());
      return 1;
    }
    FillProfile(prefs);
    sets.reserve(kSets);
    for (int i = 0; i < kSets; ++i) {
      const auto start = Clock::now();
      prefs.SetInt("SavedCoins", 1000 + i);
      sets.push_back(MicrosecondsSince(start));
      walPeak = std::max(walPeak, WalBytes(prefs.FilePath()));
    }
    purchases.reserve(kPurchases);
    for (int i = 0; i < kPurchases; ++i) {
      const auto start = Clock::now();
      {
        SavedPrefs::Batch purchase(prefs);
        prefs.SetInt("SavedCoins", 500000 - i);
        prefs.SetInt("Weapon_" + std::to_string(i % 5), 1);
        prefs.SetInt("SelectedWeapon", i % 5);
      }
      purchases.push_back(MicrosecondsSince(start));
      walPeak = std::max(walPeak, WalBytes(prefs.FilePath()));
    }
  }
  std::filesystem::remove_all(dir);
  const FrameStats set = FrameStats::Of(std::move(sets)), purchase = FrameStats::Of(std::move(purchases));
  std::printf("BENCH prefs_set set_median_us=%.1f set_p99_us=%.1f purchase_median_us=%.1f purchase_p99_us=%.1f "
              "wal_peak_bytes=%ju\n",
              set.median, set.p99, purchase.median, purchase.p99, walPeak);
  return 0;
}
