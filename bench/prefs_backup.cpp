// prefs_backup — what a backup and a restore of saved progress cost on this machine's disk, for a
// profile a few weeks into the game, in a folder under the working directory (a real disk). The
// main thread's parts (taking the values and writing the text; applying the restored values in one
// commit) apart from the file worker's (writing the file; reading and checking it; the copy aside).
// BENCH prefs_backup values=<n> file_bytes=<n> take_encode_median_us=<f> write_median_us=<f>
//   read_check_median_us=<f> copy_aside_median_us=<f> apply_median_us=<f> apply_p99_us=<f>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "bench/bench_stats.h"
#include "core/log.h"
#include "core/prefs_backup.h"
#include "core/saved_prefs.h"
#include "core/whole_file.h"
#include "progress/saved_keys.h"

namespace {
constexpr int kRounds = 200;

using Steady = std::chrono::steady_clock;

double Median(const std::function<void(int)>& work) {
  std::vector<double> samples;
  samples.reserve(kRounds);
  for (int i = 0; i < kRounds; ++i) {
    const auto start = Steady::now();
    work(i);
    samples.push_back(std::chrono::duration<double, std::micro>(Steady::now() - start).count());
  }
  return FrameStats::Of(std::move(samples)).median;
}

// The keys the menu, garages and calendar keep.
void FillProfile(SavedPrefs& prefs) {
  SavedPrefs::Batch all(prefs);
  prefs.SetInt("SavedCoins", 81250);
  prefs.SetInt("PP_aggred", 1);
  prefs.SetString("GamerID", "Bench Driver");
  prefs.SetInt("Gender_Val", 1);
  prefs.SetInt("Avatar_Val", 2);
  prefs.SetInt("WLK_VIB", 1);
  prefs.SetInt("hasTuitorials", 0);
  prefs.SetInt("musicSource", 1);
  prefs.SetInt("soundSource", 0);
  prefs.SetFloat("HighestDistance", 12345.5f);
  for (int n = 0; n < 6; ++n) prefs.SetInt("Vehicle_" + std::to_string(n), n % 2);
  for (int n = 0; n < 5; ++n) prefs.SetInt("Weapon_" + std::to_string(n), n % 2);
  prefs.SetInt("SelectedVehicle", 3);
  prefs.SetInt("SelectedWeapon", 1);
  prefs.SetInt("WeaponSelected", 1);
  for (int n = 0; n < 30; ++n) prefs.SetInt("Claimed" + std::to_string(n), n < 12);
  prefs.SetInt("Completed_days", 12);
  prefs.SetInt("claimed_days", 11);
  prefs.SetString("Utcdatetime", "-8585032479305875808");
  prefs.SetFloat("MStowait", 39600000.0f);
  prefs.SetString("LastSpinTime", "639012345678901234");
}
}  // namespace

int main() {
  Log::SetEchoInfo(false);
  const std::filesystem::path dir = std::filesystem::current_path() / ("prefs_backup_bench." + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  const std::filesystem::path file = dir / PrefsBackup::kFileName;
  double takeEncode = 0, write = 0, readCheck = 0, copyAside = 0;
  std::size_t values = 0, bytes = 0;
  std::vector<double> applies;
  {
    SavedPrefs prefs;
    if (!prefs.Open(dir)) {
      std::fprintf(stderr, "prefs_backup: cannot open a store in %s\n", dir.c_str());
      return 1;
    }
    FillProfile(prefs);
    std::string text;
    takeEncode = Median([&](int) { text = PrefsBackup::Encode(PrefsBackup::Take(prefs)); });
    values = prefs.Count();
    bytes = text.size();
    std::string error;
    write = Median([&](int) { WholeFile::Write(file, text, error); });
    PrefsBackup::Checked checked;
    readCheck = Median([&](int) { checked = PrefsBackup::Read(file, SavedKeys::Rules()); });
    copyAside = Median([&](int) {
      if (const auto copy = PrefsBackup::KeepCurrent(prefs.FilePath(), error)) std::filesystem::remove(*copy);
    });
    // Every other restore changes the balance, so that each commit writes something.
    PrefsBackup::Checked changed = checked;
    for (SavedPrefs::Entry& e : changed.values)
      if (e.key == "SavedCoins") e.value = 1;
    applies.reserve(kRounds);
    for (int i = 0; i < kRounds; ++i) {
      const auto start = Steady::now();
      PrefsBackup::Apply(prefs, i % 2 ? checked.values : changed.values);
      applies.push_back(std::chrono::duration<double, std::micro>(Steady::now() - start).count());
    }
  }
  std::filesystem::remove_all(dir);
  const FrameStats apply = FrameStats::Of(std::move(applies));
  std::printf("BENCH prefs_backup values=%zu file_bytes=%zu take_encode_median_us=%.1f write_median_us=%.1f "
              "read_check_median_us=%.1f copy_aside_median_us=%.1f apply_median_us=%.1f apply_p99_us=%.1f\n",
              values, bytes, takeEncode, write, readCheck, copyAside, apply.median, apply.p99);
  return 0;
}
