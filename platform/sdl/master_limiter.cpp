#include "platform/sdl/master_limiter.h"

#include <algorithm>
#include <cmath>

MasterLimiter::MasterLimiter(int sampleRate, int channels)
    : channels_(std::max(1, channels)),
      release_(1.0f - std::exp(-1.0f / (kReleaseSeconds * static_cast<float>(std::max(1, sampleRate))))) {}

void MasterLimiter::Process(float* samples, std::size_t frames) {
  for (std::size_t f = 0; f < frames; ++f) {
    float* frame = samples + f * static_cast<std::size_t>(channels_);
    float peak = 0;
    for (int c = 0; c < channels_; ++c) peak = std::max(peak, std::fabs(frame[c]));
    // Channels share one gain, so the stereo picture does not shift while a peak is held.
    const float wanted = peak > kCeiling ? kCeiling / peak : 1.0f;
    if (wanted < gain_)
      gain_ = wanted;
    else
      gain_ = std::min(1.0f, gain_ + (wanted - gain_) * release_ + 1e-7f);  // lands on 1, not just short of it
    if (gain_ >= 1.0f) continue;
    for (int c = 0; c < channels_; ++c) frame[c] *= gain_;
  }
}
