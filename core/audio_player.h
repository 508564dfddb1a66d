// AudioPlayer — an audio source on a scene object. mute, pitch and volume are read live by the
// backend, so changing them affects what is playing (pitch: while a clip made to loop plays; a
// one-shot keeps the pitch it started with). Over its own mute it follows the engine's SOUND
// switch, or the MUSIC one when it plays music, and music is ducked under a full-screen advert.
#pragma once

#include "core/component.h"

struct AudioClip;

class AudioPlayer : public Component {
 public:
  const AudioClip* clip = nullptr;  // what Play plays
  bool mute = false;
  float pitch = 1;
  float volume = 1;
  bool loop = false;
  bool playOnEnable = false;
  bool music = false;  // follows MUSIC rather than SOUND

  bool Silent() const;                     // muted itself, or its switch is off
  float Loudness() const;                  // the volume heard: 0 when silent, music ducked

  void Play();                             // clip from the start, replacing what Play played
  void PlayOneShot(const AudioClip& once); // overlapping whatever plays already
  void Stop();
  bool IsPlaying() const;                  // Play's clip still sounding (length ÷ pitch, or looping)

  void OnEnable() override;
  void OnDisable() override;

 private:
  double playingUntil_ = -1;  // real time
};
