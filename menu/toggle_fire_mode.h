// ToggleFireMode — how the FIRE control works: held down to fire (the default) or pressed once to
// start firing and once more to stop. Stored as "FireToggle" (1 toggle; 0, the default, hold) for
// the run's FIRE control to read at each press.
#pragma once

#include "core/behaviour.h"

class UiText;

class ToggleFireMode : public Behaviour {
 public:
  Ref<UiText> state;  // "HOLD" or "TOGGLE"
  bool toggles = false;

  void OnCreate() override;
  void Toggle();
  BRX_NAMED_OPS(BRX_OP(ToggleFireMode, Toggle))

 private:
  void Show();
};
