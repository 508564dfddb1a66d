// SteeringControl — an on-screen steering control: pressing it steers by the vehicle's turn range
// to its side, releasing it lets the vehicle straighten up.
#pragma once

#include "core/behaviour.h"

namespace Brixvale {

class SteeringControl : public Behaviour {
 public:
  float direction = 1;  // −1 left, +1 right
  void OnStart() override;
  void Press();
  void Release();
};

}  // namespace Brixvale
