// MusicScore — the game's music, composed in code: the menu's piece, the day street's, the night
// district's, and the game-over sting and bed.
//
// A piece is an intro that plays once and a body of sections that loops: AudioClip::loopFrom of
// its clip is IntroSeconds. Each section has its own chords, its own instruments and figures, and
// turns its figures over at its half; the melody is drawn afresh bar by bar from the section's
// seed. So nothing of a body comes round again before the whole body has played.
#pragma once

#include <string_view>

class SynthTrack;

class MusicScore {
 public:
  static constexpr float kTailSeconds = 2;  // notes ring on this long past a piece's end

  static bool Knows(std::string_view name);
  static bool Loops(std::string_view name);          // a piece; the sting plays once
  static float Seconds(std::string_view name);       // the whole piece, 0 for a name it does not know
  static float IntroSeconds(std::string_view name);  // where the body starts, and each later pass
  static float BarSeconds(std::string_view name);
  // From the track's start; a piece's last notes ring on past its end, into the track's tail.
  static void Write(std::string_view name, SynthTrack& track);
};
