// MasterLimiter — keeps the mixed output under full scale, whatever plays at once: a peak limiter
// without look-ahead. Its gain drops at once to hold a peak at the ceiling and comes back smoothly
// (a release of a fraction of a second), so quiet passages pass untouched.
//
// Process runs on the audio thread (the mixer's post-mix step): it allocates nothing, takes no lock
// and keeps all its state in the object.
#pragma once

#include <cstddef>

class MasterLimiter {
 public:
  static constexpr float kCeiling = 0.89f;  // −1 dBFS
  static constexpr float kReleaseSeconds = 0.25f;

  MasterLimiter(int sampleRate = 44100, int channels = 2);
  // Limits interleaved samples in place (frames × channels values, full scale at ±1).
  void Process(float* samples, std::size_t frames);
  float Gain() const { return gain_; }  // 1 when nothing is being held down
  int Channels() const { return channels_; }

 private:
  int channels_;
  float release_;  // share of the way back to full gain per frame
  float gain_ = 1;
};
