// TimedDestroy — frees a cloned object some seconds after its first frame (pickups left behind).
#pragma once

#include "core/behaviour.h"

namespace Brixvale {

class TimedDestroy : public Behaviour {
 public:
  float seconds = 10;
  void OnStart() override;
};

}  // namespace Brixvale
