// ToggleReducedShake — the player's choice of calmer hits: reduced camera shake and screen
// flashes, stored as "ReducedShake" (1 reduced; 0, the default, full) for the camera and the
// flashes to read, and shown by dimming its button while off, like the other settings switches.
#pragma once

#include "core/behaviour.h"

class UiImage;

class ToggleReducedShake : public Behaviour {
 public:
  Ref<UiImage> image;  // dimmed while shake and flashes are full
  bool reduced = false;

  void OnCreate() override;
  void Toggle();
  BRX_NAMED_OPS(BRX_OP(ToggleReducedShake, Toggle))

 private:
  void Show();
};
