// DamageFlash — the screen's edges flash red when the vehicle loses health, stronger for a harder
// hit. None while "ReducedShake" is 1.
#pragma once

#include <vector>

#include "core/behaviour.h"

class UiImage;

namespace Brixvale {

class DamageFlash : public Behaviour {
 public:
  std::vector<Ref<UiImage>> edges;  // their colour's alpha is the flash (scene)
  float seconds = 0.45f;
  float maxAlpha = 0.5f;
  float minDamage = 2;     // smaller losses (a kerb scrape) do not flash
  float fullDamage = 25;   // a loss this big flashes at full strength

  void Flash(float strength);  // 0 … 1
  float Alpha() const;         // of the flash now

  void OnStart() override;
  void OnFrame() override;

 private:
  void Show(float alpha);
  float lastHealth_ = -1;  // none yet
  float strength_ = 0;
  float left_ = 0;
};

}  // namespace Brixvale
