// SoundSynth — every sound of the game, synthesized at start-up (the game ships no audio files).
#pragma once

#include <string_view>
#include <vector>

// Every clip comes out at one common loudness (kLoudness, the RMS of its loudest tenth of a
// second), moved by its mix level in dB, and never peaks above kPeakCeiling on its own: a recipe
// added later needs no gain of its own to sit in the mix.
class SoundSynth {
 public:
  static constexpr float kLoudness = 0.2f;       // −14 dBFS
  static constexpr float kPeakCeiling = 0.89f;   // −1 dBFS
  static constexpr float kWindowSeconds = 0.1f;

  explicit SoundSynth(int sampleRate) : rate_(sampleRate) {}
  // Mono samples for a clip name at the common loudness plus levelDb; a soft blip for names it
  // does not know.
  std::vector<float> Make(std::string_view clip, float seconds, float levelDb = 0) const;
  // RMS of the loudest window of kWindowSeconds (the whole clip when shorter); 0 for silence.
  float Loudness(const std::vector<float>& samples) const;
  // Scales samples to kLoudness plus levelDb, lowered where that would peak above kPeakCeiling.
  void Normalise(std::vector<float>& samples, float levelDb) const;

 private:
  int rate_;
};
