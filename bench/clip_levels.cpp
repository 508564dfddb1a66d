// clip_levels — where every clip of the game sits in the mix, as the synthesizer makes it: its
// length, its loudness (RMS of the loudest tenth of a second), its RMS over the whole clip and its
// peak, and how long it took to make; one line per clip, then the totals:
//   BENCH clip name=… seconds=… level_db=… loudness_dbfs=… rms_dbfs=… peak_dbfs=… make_ms=…
//   BENCH clips count=… seconds=… mono_mb=… make_ms=…
// The source's own volume comes on top (the run's music source plays at 0.7, −3 dB; the menu's at 0.9).
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>

#include "platform/sdl/sound_synth.h"
#include "scenes/sounds.h"

int main() {
  const SoundSynth synth(44100);
  double seconds = 0, ms = 0, bytes = 0;
  int count = 0;
  for (const AudioClip* clip : sounds::kAll) {
    const auto start = std::chrono::steady_clock::now();
    const std::vector<float> samples = synth.Make(clip->name, clip->length, clip->level);
    const double took = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    float peak = 0;
    double squares = 0;
    for (float s : samples) {
      peak = std::max(peak, std::fabs(s));
      squares += static_cast<double>(s) * s;
    }
    const double rms = samples.empty() ? 0 : std::sqrt(squares / static_cast<double>(samples.size()));
    const double length = static_cast<double>(samples.size()) / 44100.0;
    std::printf("BENCH clip name=%s seconds=%.2f level_db=%.0f loudness_dbfs=%.1f rms_dbfs=%.1f peak_dbfs=%.1f make_ms=%.0f\n",
                clip->name.c_str(), length, clip->level, 20 * std::log10(std::max(1e-9f, synth.Loudness(samples))),
                20 * std::log10(std::max(1e-9, rms)), 20 * std::log10(std::max(1e-9f, peak)), took);
    seconds += length;
    ms += took;
    bytes += static_cast<double>(samples.size() * sizeof(float));
    ++count;
  }
  std::printf("BENCH clips count=%d seconds=%.1f mono_mb=%.1f make_ms=%.0f\n", count, seconds, bytes / 1048576.0, ms);
  return 0;
}
