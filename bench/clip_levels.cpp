// clip_levels — where every clip of the game sits in the mix, as the synthesizer makes it: its
// loudness (RMS of the loudest tenth of a second) and its peak, one line per clip:
//   BENCH clip name=… level_db=… loudness_dbfs=… peak_dbfs=…
// The source's own volume comes on top (the run's music source plays at 0.35, −9 dB).
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/sdl/sound_synth.h"
#include "scenes/sounds.h"

int main() {
  const SoundSynth synth(44100);
  for (const AudioClip* clip : sounds::kAll) {
    const std::vector<float> samples = synth.Make(clip->name, clip->length, clip->level);
    float peak = 0;
    for (float s : samples) peak = std::max(peak, std::fabs(s));
    std::printf("BENCH clip name=%s level_db=%.0f loudness_dbfs=%.1f peak_dbfs=%.1f\n", clip->name.c_str(), clip->level,
                20 * std::log10(std::max(1e-9f, synth.Loudness(samples))), 20 * std::log10(std::max(1e-9f, peak)));
  }
  return 0;
}
