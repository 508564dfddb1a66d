// EndCauseLabel — on the game-over screen, the line that says how the run ended ("WRECKED", "OUT OF
// FUEL", "ROAD BLOCK"). Written as the screen comes up, so a revived run that ends again says how
// it ended this time.
#pragma once

#include "core/behaviour.h"

class UiText;

namespace Brixvale {

class EndCauseLabel : public Behaviour {
 public:
  Ref<UiText> label;

  void OnEnable() override;
};

}  // namespace Brixvale
