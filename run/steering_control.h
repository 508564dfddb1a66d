// SteeringControl — an on-screen steering control: pressing it steers by the vehicle's turn range
// to its side, releasing it lets the vehicle straighten up. Holding a steering key or the pad
// toward its side ("Horizontal") presses it too, so every device steers through the same control.
// A control held while steering is not yet allowed (the start roll) steers as soon as it is, and
// one held while the other side is released steers again.
#pragma once

#include "core/behaviour.h"

class UiButton;

namespace Brixvale {

class SteeringControl : public Behaviour {
 public:
  float direction = 1;  // −1 left, +1 right
  void OnStart() override;
  void OnFrame() override;
  void Press();
  void Release();

 private:
  Ref<UiButton> button_;  // the object's control, found once at OnStart
  bool heldByAxis_ = false;
  bool steering_ = false;  // this press reached the controller
};

}  // namespace Brixvale
