// RoadBlockCrash — on the vehicle: running into a road block is a crash (a bang, a hard shake and
// flying debris from the pool) in the second before the game-over screen.
#pragma once

#include <string>

#include "core/behaviour.h"

namespace Brixvale {

class RoadBlockCrash : public Behaviour {
 public:
  std::string debrisSpawnName = "CrashDebris";  // pool kind of the crash effect

  void OnTriggerBegin(Collider& other) override;
};

}  // namespace Brixvale
