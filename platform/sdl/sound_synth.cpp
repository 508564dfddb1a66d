#include "platform/sdl/sound_synth.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "platform/sdl/music_score.h"
#include "platform/sdl/synth_track.h"

namespace {
using Wave = SynthTrack::Wave;
constexpr float kTau = 6.2831853f;

// An engine's own voice: its firing rate at pitch 1 and the colour of its note.
struct EngineVoice {
  std::string_view name;
  int firing;                // Hz; every partial a whole number of hertz, so a second loops seamlessly
  float harmonics[6];        // of the firing note
  float rasp;                // a saw an octave up: the exhaust's edge
  float clatter;             // noise in bursts at the firing rate
  float lope;                // a V8's lope: the note's level rocking at a quarter of the firing rate
};
constexpr EngineVoice kEngines[] = {
    {"EngineVan", 40, {1, 0.5f, 0.25f, 0.12f, 0.05f, 0.02f}, 0.05f, 0.12f, 0},
    {"EngineBuggy", 62, {1, 0.8f, 0.6f, 0.5f, 0.4f, 0.3f}, 0.3f, 0.25f, 0},
    {"EngineSuv", 34, {1, 0.6f, 0.2f, 0.1f, 0.05f, 0.02f}, 0.05f, 0.15f, 0.1f},
    {"EngineHotRod", 48, {1, 0.7f, 0.5f, 0.35f, 0.25f, 0.2f}, 0.2f, 0.2f, 0.5f},
    {"EngineMuscleCar", 44, {1, 0.6f, 0.45f, 0.3f, 0.2f, 0.1f}, 0.15f, 0.15f, 0.35f},
    {"EnginePrisonBus", 26, {1, 0.8f, 0.3f, 0.4f, 0.2f, 0.3f}, 0.1f, 0.4f, 0.1f},
};

// One second of the engine that loops without a seam: the noise is filtered round the loop twice,
// so that the filter's state at the seam meets itself.
void Engine(const EngineVoice& e, std::vector<float>& out, int rate) {
  const std::size_t n = out.size();
  std::vector<float> noise(n);
  std::uint32_t state = 0x2468ACEu;
  for (float& v : noise) {
    state = state * 1664525u + 1013904223u;
    v = static_cast<float>(state >> 8) / 8388608.0f - 1.0f;
  }
  float low = 0;
  for (int pass = 0; pass < 2; ++pass)
    for (std::size_t i = 0; i < n; ++i) {
      low += (noise[i] - low) * 0.15f;
      if (pass == 1) noise[i] = low;
    }
  const auto f = static_cast<float>(e.firing);
  const auto lopeRate = static_cast<float>(std::max(1, e.firing / 4));
  for (std::size_t i = 0; i < n; ++i) {
    const float t = static_cast<float>(i) / static_cast<float>(rate);
    float v = 0;
    for (int h = 0; h < 6; ++h) v += e.harmonics[h] * std::sin(kTau * f * static_cast<float>(h + 1) * t);
    const float saw = 2 * (2 * f * t - std::floor(2 * f * t)) - 1;
    const float burst = std::pow(0.5f + 0.5f * std::cos(kTau * f * t), 4.0f);
    v += e.rasp * saw + e.clatter * 4 * noise[i] * burst;
    v *= 1 - e.lope * (0.5f + 0.5f * std::sin(kTau * lopeRate * t));
    out[i] = v;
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
  if (MusicScore::Loops(clip)) {
    SynthTrack piece(rate_, seconds + MusicScore::kTailSeconds);
    MusicScore::Write(clip, piece);
    piece.FoldTail(seconds, MusicScore::IntroSeconds(clip));
    Normalise(piece.Samples(), levelDb);
    return std::move(piece.Samples());
  }
  SynthTrack t(rate_, seconds);
  const float len = seconds;
  if (clip == "TireScreech") {
    t.Tone(0, len, 1900, 1500, 0.18f, Wave::Sine, 3);
    t.Tone(0, len, 2300, 1800, 0.1f, Wave::Sine, 3);
    t.Rumble(0, len, 0.25f, 0.6f, 3);
  } else if (clip == "EdgeHit") {
    t.Rumble(0, len, 0.7f, 0.5f, 9);
    t.Tone(0, len, 420, 300, 0.4f, Wave::Square, 10);
    t.Tone(0, len, 1250, 1200, 0.2f, Wave::Sine, 14);
  } else if (clip == "GameOver") {
    t.Tone(0.0f, 0.5f, 392, 392, 0.3f, Wave::Square, 2);
    t.Tone(0.45f, 0.5f, 311, 311, 0.3f, Wave::Square, 2);
    t.Tone(0.9f, 0.7f, 233, 180, 0.35f, Wave::Square, 2);
  } else if (clip == "ButtonClick") {
    t.Tone(0, len, 1800, 1200, 0.35f, Wave::Sine, 20);
  } else if (clip == "ZombieHit") {
    t.Tone(0, len, 140, 60, 0.6f, Wave::Sine, 8);
    t.Rumble(0, len, 0.5f, 0.2f, 10);
  } else if (clip == "ZombieDeath" || clip == "Groan1" || clip == "Groan2" || clip == "Groan3") {
    const float base = clip == "Groan2" ? 85 : clip == "Groan3" ? 120 : 100;
    t.Tone(0, len, base, base * 0.6f, 0.35f, Wave::Saw, 2);
    t.Tone(0, len, base * 2.02f, base * 1.1f, 0.12f, Wave::Saw, 2);
    t.Rumble(0, len, 0.12f, 0.1f, 2);
  } else if (clip == "Crash" || clip == "Explosion") {
    t.Rumble(0, len, 0.9f, clip == "Crash" ? 0.35f : 0.08f, clip == "Crash" ? 7 : 3);
    t.Tone(0, len, 90, 40, 0.4f, Wave::Sine, 4);
  } else if (clip == "Pickup") {
    t.Tone(0.0f, 0.1f, 660, 660, 0.25f, Wave::Square, 3);
    t.Tone(0.08f, 0.1f, 880, 880, 0.25f, Wave::Square, 3);
    t.Tone(0.16f, 0.14f, 1320, 1320, 0.25f, Wave::Square, 3);
  } else if (clip == "ReadyGo") {
    t.Tone(0, 0.18f, 523, 523, 0.3f, Wave::Square, 2);
    t.Tone(0.25f, 0.25f, 1046, 1046, 0.3f, Wave::Square, 2);
  } else if (clip == "GunShot" || clip == "HeavyShot") {
    const bool heavy = clip == "HeavyShot";
    t.Rumble(0, len, heavy ? 0.8f : 0.6f, heavy ? 0.25f : 0.5f, heavy ? 10 : 16);
    t.Tone(0, len, heavy ? 120 : 220, 60, 0.3f, Wave::Square, 14);
  } else if (clip == "MissileLaunch") {
    t.Rumble(0, len, 0.6f, 0.3f, 2);
    t.Tone(0, len, 300, 900, 0.15f, Wave::Saw, 2);
  } else if (clip == "Shock") {
    for (int i = 0; i < 6; ++i) t.Rumble(static_cast<float>(i) * 0.12f, 0.1f, 0.5f, 0.9f, 8);
    t.Tone(0, len, 60, 60, 0.3f, Wave::Square, 3);
    t.Tone(0, len, 1200, 800, 0.1f, Wave::Square, 4);
  } else if (const auto* e = std::find_if(std::begin(kEngines), std::end(kEngines), [&](const EngineVoice& v) { return v.name == clip; });
             e != std::end(kEngines)) {
    Engine(*e, t.Samples(), rate_);
  } else if (MusicScore::Knows(clip)) {
    MusicScore::Write(clip, t);
  } else if (clip == "Purchase") {
    // A till: two bright bells and the drawer's thud.
    t.Tone(0.0f, 0.25f, 1568, 1568, 0.22f, Wave::Sine, 6);
    t.Tone(0.12f, 0.4f, 2093, 2093, 0.22f, Wave::Sine, 5);
    t.Rumble(0.3f, 0.25f, 0.35f, 0.1f, 8);
  } else if (clip == "SpinTick") {
    // The wheel's peg flicking the pointer: a short woody click.
    t.Tone(0, len, 2600, 1400, 0.3f, Wave::Sine, 18);
    t.Rumble(0, len * 0.5f, 0.25f, 0.7f, 30);
  } else if (clip == "SpinWin") {
    // A rising major arpeggio and a held chord with a shimmer on top.
    const float notes[] = {523.3f, 659.3f, 784, 1046.5f};
    for (int i = 0; i < 4; ++i) t.Tone(static_cast<float>(i) * 0.09f, 0.25f, notes[i], notes[i], 0.2f, Wave::Square, 4);
    for (float f : {523.3f, 659.3f, 784.0f}) t.Tone(0.36f, 0.74f, f, f, 0.12f, Wave::Sine, 2.5f);
    t.Tone(0.36f, 0.74f, 2093, 2093, 0.05f, Wave::Sine, 3);
  } else if (clip == "DailyReward") {
    // A rising major arpeggio with a shimmer on top: a gift, brighter than a purchase.
    const float notes[] = {523.3f, 659.3f, 784.0f, 1046.5f};
    for (int i = 0; i < 4; ++i) t.Tone(static_cast<float>(i) * 0.09f, 0.45f, notes[i], notes[i], 0.18f, Wave::Sine, 4);
    t.Tone(0.36f, 0.5f, 2093, 2093, 0.1f, Wave::Sine, 5);
    t.Tone(0.4f, 0.5f, 2637, 2637, 0.08f, Wave::Sine, 5);
  } else if (clip == "VehicleDeath") {
    // The vehicle going up: a deep blast, a falling groan of metal and a long dull rumble.
    t.Rumble(0, len, 1.0f, 0.12f, 2.5f);
    t.Rumble(0, 0.3f, 0.6f, 0.5f, 9);
    t.Tone(0, len * 0.7f, 110, 35, 0.5f, Wave::Saw, 3);
  } else if (clip == "LauncherEquip") {
    // The launcher swinging up: a servo whine rising into a latch clack.
    t.Tone(0, 0.25f, 300, 700, 0.12f, Wave::Saw, 1.5f);
    t.Rumble(0.24f, 0.08f, 0.6f, 0.7f, 25);
    t.Tone(0.24f, 0.1f, 1400, 1000, 0.2f, Wave::Sine, 15);
  } else if (clip == "Pause" || clip == "Resume") {
    // Two soft notes: falling for pause, rising for resume.
    const bool down = clip == "Pause";
    t.Tone(0.0f, 0.12f, down ? 784 : 523.3f, down ? 784 : 523.3f, 0.25f, Wave::Sine, 5);
    t.Tone(0.11f, 0.14f, down ? 523.3f : 784, down ? 523.3f : 784, 0.25f, Wave::Sine, 5);
  } else if (clip == "CountdownTick") {
    t.Tone(0, len, 880, 880, 0.3f, Wave::Sine, 6);
  } else if (clip == "Coins") {
    // Coins poured into the wallet: bright pings a little apart, each its own pitch.
    const float pings[] = {2637, 3136, 2794, 3520, 2960, 3951};
    for (int i = 0; i < 6; ++i) t.Tone(static_cast<float>(i) * 0.08f, 0.22f, pings[i], pings[i], 0.18f, Wave::Sine, 7);
  } else {
    t.Tone(0, len, 600, 600, 0.2f, Wave::Sine, 8);
  }
  Normalise(t.Samples(), levelDb);
  return std::move(t.Samples());
}
