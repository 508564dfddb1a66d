// UiModal — a panel that holds the keys while it shows (a dialog over a menu, a pause screen):
// the keyboard and gamepad focus, "Submit" and typed text reach only its own controls, and its
// firstSelected takes the focus when it opens. Of several showing, the one on the canvas drawn
// last holds them (on one canvas, the one created last).
#pragma once

#include "core/component.h"

class SceneObject;

class UiModal : public Component {
 public:
  Ref<SceneObject> firstSelected;  // its first control
  void OnEnable() override;
  void OnDisable() override;
};
