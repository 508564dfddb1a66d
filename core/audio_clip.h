// AudioClip — a named sound. The platform's audio backend makes its samples (they are generated
// at start-up, not loaded); the length is what the game and the headless backend go by. Every clip
// is made at one common loudness; its level sets where it sits in the mix.
#pragma once

#include <string>

struct AudioClip {
  std::string name;
  float length = 0.5f;  // seconds at pitch 1
  float level = 0;       // dB against the common loudness (negative: further back in the mix)
  // A clip made to loop (music, engines): each pass after the first starts here, in seconds, so an
  // intro plays once. −1: a clip not made to loop (a source looping it goes back to its start).
  float loopFrom = -1;
};
