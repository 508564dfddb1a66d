// ClimberShock — the vehicle's handler of the zombies that climb aboard, as the run controller
// sees it: the shock that throws them off. The handler (ZombieClimbings) lives with the road
// actors above the run.
#pragma once

#include "core/behaviour.h"

class ClimberShock : public Behaviour {
 public:
  virtual void KillOffZombies() = 0;
};
