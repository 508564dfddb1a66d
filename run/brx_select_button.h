// BRXSelectButton — gives a button the keyboard and controller focus when its panel opens.
#pragma once

#include "core/behaviour.h"

namespace Brixvale {

class BRXSelectButton : public Behaviour {
 public:
  Ref<SceneObject> selectedButton;
  void OnEnable() override;
};

}  // namespace Brixvale
