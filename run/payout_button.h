// PayoutButton — the game-over screen's collect control: pays the run's coins out once, after
// which the run can no longer be revived with its score.
#pragma once

#include "core/behaviour.h"

class CoinCollector;
class UiButton;

namespace Brixvale {

class PayoutButton : public Behaviour {
 public:
  Ref<CoinCollector> wallet;
  Ref<UiButton> payToContinue;
  bool paid = false;
  void OnStart() override;
  void Collect();
};

}  // namespace Brixvale
