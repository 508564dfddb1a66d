// prefs_set — what a set of saved progress costs on this machine's disk: single sets as the game
// makes them (one commit each) and purchases (one commit of three values), on a store holding a
// played profile, in a folder under the working directory (a real disk, not a memory file system).
// Then the sets the game itself makes while a run goes on (game over, revives, coins paid out):
// ten simulated minutes of the run scene played by the bot on a store on this disk, every frame
// timed, the frames that committed to the store apart from the others.
// BENCH prefs_set set_median_us=<f> set_p99_us=<f> purchase_median_us=<f> purchase_p99_us=<f>
//   wal_peak_bytes=<n>
//   wal_peak_bytes: the largest the write-ahead log grew over all the sets
// BENCH prefs_frame frames=<n> committing_frames=<n> frame_median_us=<f> frame_p99_us=<f>
//   committing_median_us=<f> committing_max_us=<f>
// BENCH prefs_game_over median_us=<f> p99_us=<f>
//   a game over's one commit: the best distance and the run's row, into a full table of best runs
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "app/autoplay_bot.h"
#include "bench/bench_stats.h"
#include "core/engine.h"
#include "core/log.h"
#include "core/random.h"
#include "core/saved_prefs.h"
#include "platform/headless/headless_media.h"
#include "scenes/run/run_tuning.h"
#include "scenes/scene_list.h"
#include "scenes/sounds.h"

namespace {
constexpr int kSets = 2000;
constexpr int kPurchases = 1000;
constexpr int kRunFrames = 10 * 60 * 60;
constexpr int kGameOvers = 1000;

using Steady = std::chrono::steady_clock;

double MicrosecondsSince(Steady::time_point start) {
  return std::chrono::duration<double, std::micro>(Steady::now() - start).count();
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
void FramesThatSet(const std::filesystem::path& dir) {
  Engine engine;
  SavedPrefs prefs;
  if (!prefs.Open(dir)) return;
  engine.SetPrefs(&prefs);
  HeadlessMedia media;
  media.Prepare(sounds::kAll);
  engine.SetMedia(&media);
  engine.Rng().Seed(2026);
  RegisterScenes(engine);
  engine.LoadScene(run_tuning::kSceneName);
  AutoplayBot bot(engine);
  engine.SetInputSource(&bot);
  std::vector<double> quiet, committing;
  quiet.reserve(kRunFrames);
  for (int i = 0; i < kRunFrames; ++i) {
    const auto commits = prefs.Commits();
    const auto start = Steady::now();
    engine.Tick(1.0f / 60.0f);
    (prefs.Commits() != commits ? committing : quiet).push_back(MicrosecondsSince(start));
  }
  engine.UnloadAll();
  const std::size_t sets = committing.size();
  const double most = committing.empty() ? 0 : *std::max_element(committing.begin(), committing.end());
  const FrameStats q = FrameStats::Of(std::move(quiet)), c = FrameStats::Of(std::move(committing));
  std::printf("BENCH prefs_frame frames=%d committing_frames=%zu frame_median_us=%.1f frame_p99_us=%.1f "
              "committing_median_us=%.1f committing_max_us=%.1f\n",
              kRunFrames, sets, q.median, q.p99, c.median, most);
}


void GameOvers(const std::filesystem::path& dir) {
  SavedPrefs prefs;
  if (!prefs.Open(dir)) return;
  FillProfile(prefs);
  std::vector<double> times;
  times.reserve(kGameOvers);
  for (int i = 0; i < kGameOvers; ++i) {
    BestRun run;
    run.date = "2026-12-23 10:04:31";
    run.distance = static_cast<float>(1000 + i);
    run.score = 5000 + i * 7 % 3000;  // some enter the table, some do not
    run.vehicle = "MUSCLE CAR";
    run.weapon = "MiniGun";
    run.district = "Suburbs";
    run.cause = "damage";
    const auto start = Steady::now();
    {
      SavedPrefs::Batch results(prefs);
      prefs.SetFloat("HighestDistance", run.distance);
      prefs.RecordRun(run);
    }
    times.push_back(MicrosecondsSince(start));
  }
  const FrameStats t = FrameStats::Of(std::move(times));
  std::printf("BENCH prefs_game_over median_us=%.1f p99_us=%.1f\n", t.median, t.p99);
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
      const auto start = Steady::now();
      prefs.SetInt("SavedCoins", 1000 + i);
      sets.push_back(MicrosecondsSince(start));
      walPeak = std::max(walPeak, WalBytes(prefs.FilePath()));
    }
    purchases.reserve(kPurchases);
    for (int i = 0; i < kPurchases; ++i) {
      const auto start = Steady::now();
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
  FramesThatSet(dir);
  std::filesystem::remove_all(dir);
  GameOvers(dir);
  std::filesystem::remove_all(dir);
  return 0;
}
