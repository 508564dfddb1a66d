// RunTally — the run's score and distance on a screen that hides the HUD (the pause screen), so
// the player keeps them in view: taken each time the screen shows.
#pragma once

#include "core/behaviour.h"

class UiText;

namespace Brixvale {

class RunTally : public Behaviour {
 public:
  Ref<UiText> score;
  Ref<UiText> distance;  // whole units, as the HUD shows it
  void OnEnable() override;
};

}  // namespace Brixvale
