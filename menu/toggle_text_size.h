// ToggleTextSize — the size of the HUD, the run's screens and the menu's text: 100, 125 or 150 per
// cent, stepped round by its button. Stored as "TextSize" (the per cent; absent, or any other
// value, reads as 100) for every canvas's TextSizeCanvas to read.
#pragma once

#include "core/behaviour.h"

class UiText;

class ToggleTextSize : public Behaviour {
 public:
  Ref<UiText> state;  // "100 %" …
  int percent = 100;

  void OnCreate() override;
  void Step();  // to the next size, after 150 back to 100
  BRX_NAMED_OPS(BRX_OP(ToggleTextSize, Step))

 private:
  void Show();
};
