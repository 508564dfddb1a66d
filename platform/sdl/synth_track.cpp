/*
 * Mixes synthesized voices into one mono buffer by adding samples, so overlapping notes simply
 * sum. A voice turns its start and length into sample positions through Index, then runs until its
 * own end or the buffer's, whichever comes first. Envelopes follow the requested length, so a
 * voice cut off by the buffer's end does not fade sooner. Nothing here limits the sum. FoldTail
 * shortens the buffer, so it belongs after the last voice.
 */
#include "platform/sdl/synth_track.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace {
constexpr float kTau = 6.2831853f;

// A tiny deterministic noise source (the same sounds on every start).
struct Noise {
  // Every new Noise starts from this state, so two snares in one track get identical noise.
  std::uint32_t state = 0x1234567u;
  float Next() {
    state = state * 1664525u + 1013904223u;
    // The top 24 bits fit a float exactly and map to −1 up to just below 1.
    return static_cast<float>(state >> 8) / 8388608.0f - 1.0f;
  }
};

// Phase is in radians and may run past one turn. The triangle starts at −1, crosses 0 at a quarter
// cycle and peaks at half.
float Shape(SynthTrack::Wave wave, float phase) {
  const float cycle = phase / kTau - std::floor(phase / kTau);  // 0 … 1
  switch (wave) {
    case SynthTrack::Wave::Sine: return std::sin(phase);
    case SynthTrack::Wave::Square: return cycle < 0.5f ? 1.0f : -1.0f;
    case SynthTrack::Wave::Saw: return 2 * cycle - 1;
    case SynthTrack::Wave::Triangle: return 1 - 4 * std::fabs(cycle - 0.5f);
  }
  return 0;
}
}  // namespace

SynthTrack::SynthTrack(int rate, float seconds)
    : rate_(rate), samples_(static_cast<std::size_t>(std::max(0.01f, seconds) * static_cast<float>(rate)), 0) {}

// Clamped first, because casting a negative float to an unsigned type is undefined.
std::size_t SynthTrack::Index(float seconds) const {
  return static_cast<std::size_t>(std::max(0.0f, seconds) * static_cast<float>(rate_));
}

void SynthTrack::Tone(float start, float length, float f0, float f1, float gain, Wave wave, float decay) {
  float phase = 0;
  const std::size_t from = Index(start), count = Index(length);
  for (std::size_t i = 0; i < count && from + i < samples_.size(); ++i) {
    const float t = static_cast<float>(i) / static_cast<float>(count);
    // Summing the phase keeps a glide continuous while the frequency moves: 300 to 900 Hz passes
    // 600 Hz halfway.
    phase += kTau * (f0 + (f1 - f0) * t) / static_cast<float>(rate_);
    // Full level comes after a sixtieth of the length; a decay of 4 ends near 2%.
    const float env = std::min(1.0f, t * 60) * std::exp(-decay * t);
    samples_[from + i] += Shape(wave, phase) * env * gain;
  }
}

void SynthTrack::Rumble(float start, float length, float gain, float cutoff, float decay) {
  Noise n;
  float low = 0;
  const std::size_t from = Index(start), count = Index(length);
  for (std::size_t i = 0; i < count && from + i < samples_.size(); ++i) {
    const float t = static_cast<float>(i) / static_cast<float>(count);
    low += (n.Next() - low) * cutoff;
    samples_[from + i] += low * gain * std::min(1.0f, t * 80) * std::exp(-decay * t);
  }
}

void SynthTrack::Note(float start, float length, float freq, float gain, Wave wave, float attack, float release,
                      float decay) {
  const float r = static_cast<float>(rate_);
  const std::size_t from = Index(start), count = Index(length);
  const float step = kTau * freq / r, fall = std::exp(-decay / r);
  // Ramps last at least one sample, so a zero attack or release cannot divide by zero.
  const float rise = 1 / std::max(1.0f, attack * r), drop = 1 / std::max(1.0f, release * r);
  float phase = 0, level = 1;
  for (std::size_t i = 0; i < count && from + i < samples_.size(); ++i) {
    phase += step;
    level *= fall;
    const float in = std::min(1.0f, static_cast<float>(i) * rise);
    // The release lies inside the length: a 0.5 s note with 0.1 s release starts falling at 0.4 s.
    const float out = std::min(1.0f, static_cast<float>(count - i) * drop);
    samples_[from + i] += Shape(wave, phase) * in * out * level * gain;
  }
}

void SynthTrack::Pad(float start, float length, float freq, float gain, float brightness) {
  const float r = static_cast<float>(rate_);
  const std::size_t from = Index(start), count = Index(length);
  const float a = freq / r, b = freq * 1.006f / r;  // about ten cents apart
  // Each ramp takes 30% of the length, at most 0.6 s: 0.3 s for a one-second pad.
  const float ramp = 1 / std::max(1.0f, std::min(0.6f, length * 0.3f) * r);
  float pa = 0, pb = 0.37f, low = 0;
  for (std::size_t i = 0; i < count && from + i < samples_.size(); ++i) {
    pa += a;
    pb += b;
    pa -= std::floor(pa);
    pb -= std::floor(pb);
    // Phases here count cycles, not radians; pa + pb − 1 is the average of two saws, within ±1.
    low += ((pa + pb - 1) - low) * brightness;
    const float env = std::min({1.0f, static_cast<float>(i) * ramp, static_cast<float>(count - i) * ramp});
    samples_[from + i] += low * env * gain;
  }
}

void SynthTrack::Kick(float start, float gain, float tune) {
  const float r = static_cast<float>(rate_);
  const std::size_t from = Index(start), count = Index(0.35f);
  float phase = 0;
  for (std::size_t i = 0; i < count && from + i < samples_.size(); ++i) {
    const float t = static_cast<float>(i) / r;
    // The pitch drops from 155 Hz towards 45 Hz, times tune.
    phase += kTau * tune * (45 + 110 * std::exp(-t * 30)) / r;
    // At 0.35 s the decay still leaves about 4%, so the last 20 ms fade to avoid a click.
    const float out = std::min(1.0f, static_cast<float>(count - i) / (0.02f * r));
    samples_[from + i] += std::sin(phase) * std::exp(-t * 9) * out * gain;
  }
}

void SynthTrack::Snare(float start, float gain) {
  const float r = static_cast<float>(rate_);
  const std::size_t from = Index(start), count = Index(0.22f);
  Noise n;
  float low = 0, phase = 0;
  for (std::size_t i = 0; i < count && from + i < samples_.size(); ++i) {
    const float t = static_cast<float>(i) / r;
    const float white = n.Next();
    low += (white - low) * 0.25f;
    phase += kTau * 190 / r;
    const float body = std::sin(phase) * std::exp(-t * 30) * 0.6f;
    // Subtracting the low-passed noise keeps its bright part; the 190 Hz body dies away faster
    // than the noise.
    samples_[from + i] += ((white - low) * std::exp(-t * 18) + body) * std::min(1.0f, t * 2000) * gain;
  }
}

void SynthTrack::Hat(float start, float gain, float length) {
  const std::size_t from = Index(start), count = Index(length);
  Noise n;
  float low = 0;
  for (std::size_t i = 0; i < count && from + i < samples_.size(); ++i) {
    const float white = n.Next();
    low += (white - low) * 0.6f;
    const float t = static_cast<float>(i) / static_cast<float>(count);
    samples_[from + i] += (white - low) * (1 - t) * (1 - t) * gain;
  }
}

void SynthTrack::FoldTail(float seconds, float loopFrom) {
  const std::size_t end = std::min(samples_.size(), Index(seconds));
  const std::size_t to = std::min(end, Index(loopFrom));
  // With 10 s of samples, an end at 8 and loopFrom 2, seconds 8 to 10 land on 2 to 4. A tail
  // longer than the looped part is cut.
  for (std::size_t i = end; i < samples_.size() && to + (i - end) < end; ++i) samples_[to + (i - end)] += samples_[i];
  samples_.resize(end);
}
