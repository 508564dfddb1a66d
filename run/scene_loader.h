// Scene_Loader — in the boot scene: loads the start menu in the background behind a progress bar.
#pragma once

#include "core/behaviour.h"

class UiSlider;

namespace Brixvale {

class Scene_Loader : public Behaviour {
 public:
  Ref<UiSlider> Progress_Bar;
  float barSeconds = 0;  // how long the bar shows at least (scene data)
  void OnStart() override;
};

}  // namespace Brixvale
