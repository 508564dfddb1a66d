// ContinueCountdown — the continue panel after a revive: holds the run for a short countdown, then
// brings the vehicle back (one that died is inactive) and hands the road back to the player.
#pragma once

#include "core/behaviour.h"

class UiText;

namespace Brixvale {

class ContinueCountdown : public Behaviour {
 public:
  float seconds = 3;
  Ref<UiText> label;
  float remaining = 0;

  void OnEnable() override;
  void OnFrame() override;

 private:
  void Resume();
  int shown_ = -1;
};

}  // namespace Brixvale
