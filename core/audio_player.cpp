/*
 * Passes sounds to the engine's media backend and judges by the clock alone whether the clip still
 * plays: Play stores an end time, IsPlaying compares it with unscaled time, and Stop sets it back
 * to −1. One-shots leave that time untouched.
 */
#include "core/audio_player.h"

#include <cmath>

#include "core/audio_clip.h"
#include "core/engine.h"
#include "core/log.h"
#include "core/media_backend.h"
#include "core/scene_object.h"

bool AudioPlayer::Silent() const {
  const AudioSwitches& switches = GetEngine().Audio();
  return mute || !(music ? switches.MusicOn() : switches.SoundOn());
}

float AudioPlayer::Loudness() const {
  if (Silent()) return 0;
  return music ? volume * GetEngine().Audio().MusicGain() : volume;
}

void AudioPlayer::Play() {
  if (!clip) return;
  // The pitch's sign is dropped and its size kept at 0.01 or more, so the division below never
  // meets zero: 0.5 s at pitch −2 ends after 0.25 s.
  const float p = std::fabs(pitch) > 0.01f ? std::fabs(pitch) : 0.01f;
  playingUntil_ = loop ? 1e300 : GetEngine().Time().unscaledTime + clip->length / p;
  GetEngine().Media().PlaySound(*this, *clip, false);
}

void AudioPlayer::PlayOneShot(const AudioClip& once) { GetEngine().Media().PlaySound(*this, once, true); }

void AudioPlayer::Stop() {
  playingUntil_ = -1;
  GetEngine().Media().StopSound(*this);
}

bool AudioPlayer::IsPlaying() const { return GetEngine().Time().unscaledTime < playingUntil_; }

void AudioPlayer::OnEnable() {
  if (playOnEnable) Play();
}

void AudioPlayer::OnDisable() {
  if (playingUntil_ >= 0) Stop();
}
