#include "platform/sdl/sound_synth.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace {
constexpr float kTau = 6.2831853f;

// A tiny deterministic noise source (the same sounds on every start).
struct Noise {
  std::uint32_t state = 0x1234567u;
  float Next() {
    state = state * 1664525u + 1013904223u;
    return static_cast<float>(state >> 8) / 8388608.0f - 1.0f;
  }
};

struct Track {
  std::vector<float> samples;
  int rate;
  Track(int r, float seconds) : samples(static_cast<std::size_t>(std::max(0.01f, seconds) * static_cast<float>(r)), 0), rate(r) {}
  std::size_t Length() const { return samples.size(); }
  float Time(std::size_t i) const { return static_cast<float>(i) / static_cast<float>(rate); }
  // A tone gliding from f0 to f1 over [start, start + length), with a soft attack and decay.
  void Tone(float start, float length, float f0, float f1, float gain, int shape = 0, float decay = 4) {
    float phase = 0;
    const std::size_t from = static_cast<std::size_t>(start * static_cast<float>(rate));
    const std::size_t count = static_cast<std::size_t>(length * static_cast<float>(rate));
    for (std::size_t i = 0; i < count && from + i < samples.size(); ++i) {
      const float t = static_cast<float>(i) / static_cast<float>(count);
      const float f = f0 + (f1 - f0) * t;
      phase += kTau * f / static_cast<float>(rate);
      float v = std::sin(phase);
      if (shape == 1) v = v > 0 ? 1.0f : -1.0f;                            // square
      if (shape == 2) v = 2.0f * (phase / kTau - std::floor(phase / kTau)) - 1;  // saw
      const float env = std::min(1.0f, t * 60) * std::exp(-decay * t);
      samples[from + i] += v * env * gain;
    }
  }
  // Noise through a one-pole low-pass (smaller cutoff = duller).
  void Rumble(float start, float length, float gain, float cutoff, float decay = 5) {
    Noise n;
    float low = 0;
    const std::size_t from = static_cast<std::size_t>(start * static_cast<float>(rate));
    const std::size_t count = static_cast<std::size_t>(length * static_cast<float>(rate));
    for (std::size_t i = 0; i < count && from + i < samples.size(); ++i) {
      const float t = static_cast<float>(i) / static_cast<float>(count);
      low += (n.Next() - low) * cutoff;
      samples[from + i] += low * gain * std::min(1.0f, t * 80) * std::exp(-decay * t);
    }
  }
};

void Music(Track& t) {
  // Four bars of a driving minor riff: bass on the beat, a lead above, a hat on the off-beats.
  const float beat = 0.25f;
  const float bass[16] = {55, 55, 65.4f, 55, 49, 49, 58.3f, 49, 55, 55, 65.4f, 73.4f, 82.4f, 73.4f, 65.4f, 58.3f};
  const float lead[8] = {220, 261.6f, 293.7f, 261.6f, 196, 233.1f, 261.6f, 246.9f};
  const int beats = static_cast<int>(t.Time(t.Length()) / beat);
  for (int b = 0; b < beats; ++b) {
    const float at = static_cast<float>(b) * beat;
    t.Tone(at, beat * 0.9f, bass[b % 16], bass[b % 16], 0.32f, 2, 3);
    if (b % 2 == 1) t.Rumble(at, 0.05f, 0.12f, 0.9f, 30);
    if (b % 4 == 0) t.Tone(at, beat * 3.5f, lead[(b / 4) % 8], lead[(b / 4) % 8], 0.08f, 1, 2);
    if (b % 8 == 0) t.Rumble(at, 0.12f, 0.35f, 0.08f, 12);  // kick
  }
}
// A slow, warm loop for the garage: pads on a minor progression, a soft pulse under them.
void MenuMusic(Track& t) {
  const float bar = 2.0f;
  const float roots[4] = {110, 87.3f, 130.8f, 98};
  const int bars = static_cast<int>(t.Time(t.Length()) / bar);
  for (int b = 0; b < bars; ++b) {
    const float at = static_cast<float>(b) * bar;
    const float root = roots[b % 4];
    for (float ratio : {1.0f, 1.2f, 1.5f}) t.Tone(at, bar * 0.98f, root * 2 * ratio, root * 2 * ratio, 0.06f, 0, 0.6f);
    for (int beat = 0; beat < 4; ++beat) t.Tone(at + beat * 0.5f, 0.4f, root, root, 0.14f, 2, 5);
  }
}
}  // namespace

float SoundSynth::Loudness(const std::vector<float>& samples) const {
  if (samples.empty()) return 0;
  const std::size_t window =
      std::clamp<std::size_t>(static_cast<std::size_t>(kWindowSeconds * static_cast<float>(rate_)), 1, samples.size());
  // A running sum of squares over the window, in double so that long clips do not drift.
  double sum = 0, loudest = 0;
  for (std::size_t i = 0; i < samples.size(); ++i) {
    sum += static_cast<double>(samples[i]) * samples[i];
    if (i >= window) sum -= static_cast<double>(samples[i - window]) * samples[i - window];
    if (i + 1 >= window) loudest = std::max(loudest, sum);
  }
  return static_cast<float>(std::sqrt(std::max(0.0, loudest) / static_cast<double>(window)));
}

void SoundSynth::Normalise(std::vector<float>& samples, float levelDb) const {
  const float loudness = Loudness(samples);
  if (loudness <= 1e-6f) return;  // silence stays silence
  float peak = 0;
  for (float s : samples) peak = std::max(peak, std::fabs(s));
  const float gain = std::min(kLoudness * std::pow(10.0f, levelDb / 20) / loudness, kPeakCeiling / peak);
  for (float& s : samples) s *= gain;
}

std::vector<float> SoundSynth::Make(std::string_view clip, float seconds, float levelDb) const {
  Track t(rate_, seconds);
  const float len = seconds;
  if (clip == "TireScreech") {
    t.Tone(0, len, 1900, 1500, 0.18f, 0, 3);
    t.Tone(0, len, 2300, 1800, 0.1f, 0, 3);
    t.Rumble(0, len, 0.25f, 0.6f, 3);
  } else if (clip == "EdgeHit") {
    t.Rumble(0, len, 0.7f, 0.5f, 9);
    t.Tone(0, len, 420, 300, 0.4f, 1, 10);
    t.Tone(0, len, 1250, 1200, 0.2f, 0, 14);
  } else if (clip == "GameOver") {
    t.Tone(0.0f, 0.5f, 392, 392, 0.3f, 1, 2);
    t.Tone(0.45f, 0.5f, 311, 311, 0.3f, 1, 2);
    t.Tone(0.9f, 0.7f, 233, 180, 0.35f, 1, 2);
  } else if (clip == "ButtonClick") {
    t.Tone(0, len, 1800, 1200, 0.35f, 0, 20);
  } else if (clip == "ZombieHit") {
    t.Tone(0, len, 140, 60, 0.6f, 0, 8);
    t.Rumble(0, len, 0.5f, 0.2f, 10);
  } else if (clip == "ZombieDeath" || clip == "Groan1" || clip == "Groan2" || clip == "Groan3") {
    const float base = clip == "Groan2" ? 85 : clip == "Groan3" ? 120 : 100;
    t.Tone(0, len, base, base * 0.6f, 0.35f, 2, 2);
    t.Tone(0, len, base * 2.02f, base * 1.1f, 0.12f, 2, 2);
    t.Rumble(0, len, 0.12f, 0.1f, 2);
  } else if (clip == "Crash" || clip == "Explosion") {
    t.Rumble(0, len, 0.9f, clip == "Crash" ? 0.35f : 0.08f, clip == "Crash" ? 7 : 3);
    t.Tone(0, len, 90, 40, 0.4f, 0, 4);
  } else if (clip == "Pickup") {
    t.Tone(0.0f, 0.1f, 660, 660, 0.25f, 1, 3);
    t.Tone(0.08f, 0.1f, 880, 880, 0.25f, 1, 3);
    t.Tone(0.16f, 0.14f, 1320, 1320, 0.25f, 1, 3);
  } else if (clip == "ReadyGo") {
    t.Tone(0, 0.18f, 523, 523, 0.3f, 1, 2);
    t.Tone(0.25f, 0.25f, 1046, 1046, 0.3f, 1, 2);
  } else if (clip == "GunShot" || clip == "HeavyShot") {
    const bool heavy = clip == "HeavyShot";
    t.Rumble(0, len, heavy ? 0.8f : 0.6f, heavy ? 0.25f : 0.5f, heavy ? 10 : 16);
    t.Tone(0, len, heavy ? 120 : 220, 60, 0.3f, 1, 14);
  } else if (clip == "MissileLaunch") {
    t.Rumble(0, len, 0.6f, 0.3f, 2);
    t.Tone(0, len, 300, 900, 0.15f, 2, 2);
  } else if (clip == "Shock") {
    for (int i = 0; i < 6; ++i) t.Rumble(static_cast<float>(i) * 0.12f, 0.1f, 0.5f, 0.9f, 8);
    t.Tone(0, len, 60, 60, 0.3f, 1, 3);
    t.Tone(0, len, 1200, 800, 0.1f, 1, 4);
  } else if (clip == "Music") {
    Music(t);
  } else if (clip == "MenuMusic") {
    MenuMusic(t);
  } else if (clip == "Purchase") {
    // A till: two bright bells and the drawer's thud.
    t.Tone(0.0f, 0.25f, 1568, 1568, 0.22f, 0, 6);
    t.Tone(0.12f, 0.4f, 2093, 2093, 0.22f, 0, 5);
    t.Rumble(0.3f, 0.25f, 0.35f, 0.1f, 8);
  } else if (clip == "SpinTick") {
    // The wheel's peg flicking the pointer: a short woody click.
    t.Tone(0, len, 2600, 1400, 0.3f, 0, 18);
    t.Rumble(0, len * 0.5f, 0.25f, 0.7f, 30);
  } else if (clip == "SpinWin") {
    // A rising major arpeggio and a held chord with a shimmer on top.
    const float notes[] = {523.3f, 659.3f, 784, 1046.5f};
    for (int i = 0; i < 4; ++i) t.Tone(static_cast<float>(i) * 0.09f, 0.25f, notes[i], notes[i], 0.2f, 1, 4);
    for (float f : {523.3f, 659.3f, 784.0f}) t.Tone(0.36f, 0.74f, f, f, 0.12f, 0, 2.5f);
    t.Tone(0.36f, 0.74f, 2093, 2093, 0.05f, 0, 3);
  } else if (clip == "DailyReward") {
    // A rising major arpeggio with a shimmer on top: a gift, brighter than a purchase.
    const float notes[] = {523.3f, 659.3f, 784.0f, 1046.5f};
    for (int i = 0; i < 4; ++i) t.Tone(static_cast<float>(i) * 0.09f, 0.45f, notes[i], notes[i], 0.18f, 0, 4);
    t.Tone(0.36f, 0.5f, 2093, 2093, 0.1f, 0, 5);
    t.Tone(0.4f, 0.5f, 2637, 2637, 0.08f, 0, 5);
  } else if (clip == "VehicleDeath") {
    // The vehicle going up: a deep blast, a falling groan of metal and a long dull rumble.
    t.Rumble(0, len, 1.0f, 0.12f, 2.5f);
    t.Rumble(0, 0.3f, 0.6f, 0.5f, 9);
    t.Tone(0, len * 0.7f, 110, 35, 0.5f, 2, 3);
  } else if (clip == "LauncherEquip") {
    // The launcher swinging up: a servo whine rising into a latch clack.
    t.Tone(0, 0.25f, 300, 700, 0.12f, 2, 1.5f);
    t.Rumble(0.24f, 0.08f, 0.6f, 0.7f, 25);
    t.Tone(0.24f, 0.1f, 1400, 1000, 0.2f, 0, 15);
  } else if (clip == "Pause" || clip == "Resume") {
    // Two soft notes: falling for pause, rising for resume.
    const bool down = clip == "Pause";
    t.Tone(0.0f, 0.12f, down ? 784 : 523.3f, down ? 784 : 523.3f, 0.25f, 0, 5);
    t.Tone(0.11f, 0.14f, down ? 523.3f : 784, down ? 523.3f : 784, 0.25f, 0, 5);
  } else if (clip == "CountdownTick") {
    t.Tone(0, len, 880, 880, 0.3f, 0, 6);
  } else if (clip == "Coins") {
    // Coins poured into the wallet: bright pings a little apart, each its own pitch.
    const float pings[] = {2637, 3136, 2794, 3520, 2960, 3951};
    for (int i = 0; i < 6; ++i) t.Tone(static_cast<float>(i) * 0.08f, 0.22f, pings[i], pings[i], 0.18f, 0, 7);
  } else {
    t.Tone(0, len, 600, 600, 0.2f, 0, 8);
  }
  Normalise(t.samples, levelDb);
  return std::move(t.samples);
}
