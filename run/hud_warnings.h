// HudWarnings — the HUD's warnings in words and icons, so that none is told by colour alone: "HIT"
// for a moment after the vehicle loses health (also while "ReducedShake" keeps the red edges
// away), "LOW HEALTH", "LOW FUEL" and "OVERHEATED". Each is a small strip under the distance with a
// slot of its own, shown while the run is on and its condition holds. (Out of ammunition has its
// own prompt, in the slot under these.)
#pragma once

#include "core/behaviour.h"

class SceneObject;

namespace Brixvale {

class HudWarnings : public Behaviour {
 public:
  Ref<SceneObject> hit, lowHealth, lowFuel, overheated;
  float lowHealthShare = 0.25f;  // of the maximum, at or below: low
  float lowFuelShare = 0.2f;
  float minDamage = 2;           // smaller losses (a kerb scrape) say nothing, as they do not flash
  float hitSeconds = 1;

  void OnFrame() override;

 private:
  static void Show(const Ref<SceneObject>& warning, bool shown);
  float lastHealth_ = -1;  // none yet
  float hitLeft_ = 0;
};

}  // namespace Brixvale
