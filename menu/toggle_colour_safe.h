// ToggleColourSafe — the player's choice of the colour-safe palette: stored as
// "ColourBlindPalette" (1 on; 0, the default, off) for the run's bars, pickups, controls and
// warnings to read, and shown by dimming its button while off and by its state label in words.
#pragma once

#include "core/behaviour.h"

class UiImage;
class UiText;

class ToggleColourSafe : public Behaviour {
 public:
  Ref<UiImage> image;  // dimmed while off
  Ref<UiText> state;   // "COLOUR-SAFE" or "STANDARD"
  bool on = false;

  void OnCreate() override;
  void Toggle();
  BRX_NAMED_OPS(BRX_OP(ToggleColourSafe, Toggle))

 private:
  void Show();
};
