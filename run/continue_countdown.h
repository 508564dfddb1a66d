// ContinueCountdown — the continue panel after a revive: holds the run for a short countdown, then
// brings the vehicle back (one that died is inactive) and hands the road back to the player.
#pragma once

#include "core/behaviour.h"

class UiText;
struct AudioClip;

namespace Brixvale {

class ContinueCountdown : public Behaviour {
 public:
  float seconds = 3;
  Ref<UiText> label;
  const AudioClip* tickSound = nullptr;  // each number shown
  const AudioClip* goSound = nullptr;    // the road handed back
  float remaining = 0;

  void OnEnable() override;
  void OnFrame() override;

 private:
  void Resume();
  void Play(const AudioClip* clip);
  int shown_ = -1;
};

}  // namespace Brixvale
