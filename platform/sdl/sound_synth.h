// SoundSynth — every sound of the game, synthesized at start-up (the game ships no audio files).
#pragma once

#include <string_view>
#include <vector>

class SoundSynth {
 public:
  explicit SoundSynth(int sampleRate) : rate_(sampleRate) {}
  // Mono samples −1 … 1 for a clip name; a soft blip for names it does not know.
  std::vector<float> Make(std::string_view clip, float seconds) const;

 private:
  int rate_;
};
