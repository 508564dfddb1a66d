// PayoutButton — the game-over screen's collect control, and the rule that pays a run out: the
// run's score becomes coins exactly once, by COLLECT or, when the player leaves the run without it
// (restart, menu, quitting), as the run goes. After COLLECT the run can no longer be revived.
#pragma once

#include "core/behaviour.h"

class CoinCollector;
class UiButton;

namespace Brixvale {

class BRXGameController;

class PayoutButton : public Behaviour {
 public:
  Ref<CoinCollector> wallet;
  Ref<UiButton> payToContinue;
  Ref<BRXGameController> controller;  // the run whose score is paid
  bool paid = false;
  void OnStart() override;
  void OnDestroy() override;
  void Collect();
};

}  // namespace Brixvale
