// GameOverOverride — a trigger that ends the run when the vehicle touches it (a road block).
#pragma once

#include "core/behaviour.h"
#include "core/event_hook.h"

namespace Brixvale {

class GameOverOverride : public Behaviour {
 public:
  EventHook onCollide;
  void OnTriggerBegin(Collider& other) override;
};

}  // namespace Brixvale
