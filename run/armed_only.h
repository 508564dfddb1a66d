// ArmedOnly — shows its object only when the run's vehicle carries a chosen weapon (not the starter
// van, and "WeaponSelected" 1): the gun mount and the ammunition readout.
#pragma once

#include "core/behaviour.h"

class SavedPrefs;

namespace Brixvale {

class ArmedOnly : public Behaviour {
 public:
  static bool Armed(const SavedPrefs& prefs);
  void OnStart() override;
};

}  // namespace Brixvale
