// BRXForceToCenter — puts its object onto the street's centre line at its first frame.
#pragma once

#include "core/behaviour.h"

namespace Brixvale {

class BRXForceToCenter : public Behaviour {
 public:
  void OnStart() override;
};

}  // namespace Brixvale
