// AddAudioSource — keeps an audio source of the run in step with it: muted while the run is over
// or paused, otherwise following the sound setting. A source that speaks for a stopped run (the
// controller's: pause, game over, the countdown) follows the sound setting only.
#pragma once

#include "core/behaviour.h"

class AudioPlayer;

class AddAudioSource : public Behaviour {
 public:
  bool quietWhileStopped = true;
  void OnCreate() override;
  void OnStart() override { FollowVolume(); }
  void OnEnable() override { FollowVolume(); }
  void OnFrame() override;

 private:
  void FollowVolume();
  Ref<AudioPlayer> source_;  // its object's, found once: every road actor carries one
};
