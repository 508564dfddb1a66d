// ArmedOnly — shows its object only when the run's vehicle carries a chosen weapon (not the starter
// van, and "WeaponSelected" 1): the gun mount and the ammunition readout.
#pragma once

#include "core/behaviour.h"

namespace Brixvale {

class ArmedOnly : public Behaviour {
 public:
  void OnStart() override;
};

}  // namespace Brixvale
