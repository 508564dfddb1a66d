// AddAudioSource — keeps an audio source of the run in step with it: muted while the run is over
// or paused, otherwise following the sound setting.
#pragma once

#include "core/behaviour.h"

class AddAudioSource : public Behaviour {
 public:
  void OnStart() override { FollowVolume(); }
  void OnEnable() override { FollowVolume(); }
  void OnFrame() override;

 private:
  void FollowVolume();
};
