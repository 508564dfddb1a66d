// SynthTrack — a mono buffer that the sound recipes and the music score draw into: tones, noise
// and the few drum and keyboard voices the music plays. Everything adds into the buffer; what
// falls past its end is dropped. Deterministic: the same calls make the same samples.
#pragma once

#include <cstddef>
#include <vector>

class SynthTrack {
 public:
  enum class Wave { Sine, Square, Saw, Triangle };

  SynthTrack(int rate, float seconds);
  std::vector<float>& Samples() { return samples_; }
  std::size_t Length() const { return samples_.size(); }
  float Seconds() const { return static_cast<float>(samples_.size()) / static_cast<float>(rate_); }
  int Rate() const { return rate_; }

  // [SECTION] the effects' voices
  // A tone gliding from f0 to f1 over [start, start + length), with a sharp attack and a decay of
  // `decay` per clip length.
  void Tone(float start, float length, float f0, float f1, float gain, Wave wave = Wave::Sine, float decay = 4);
  // Noise through a one-pole low-pass (smaller cutoff = duller).
  void Rumble(float start, float length, float gain, float cutoff, float decay = 5);

  // [SECTION] the music's voices: each ends on a short release, so no note clicks off
  // A held note: attack and release in seconds, `decay` per second between them.
  void Note(float start, float length, float freq, float gain, Wave wave, float attack, float release, float decay = 0);
  // Two saws a few cents apart through a low-pass: a soft, wide chord tone.
  void Pad(float start, float length, float freq, float gain, float brightness = 0.08f);
  void Kick(float start, float gain, float tune = 1);  // tune: × its pitch
  void Snare(float start, float gain);
  void Hat(float start, float gain, float length = 0.05f);

  // Ends the track at `seconds`, adding what rang on past it onto the track from loopFrom: where
  // a loop goes on playing, so the loop's seam is heard as the music going on.
  void FoldTail(float seconds, float loopFrom);

 private:
  std::size_t Index(float seconds) const;
  int rate_;
  std::vector<float> samples_;
};
