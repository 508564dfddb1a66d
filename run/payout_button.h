// PayoutButton — the game-over screen's collect control, and the rule that pays a run out: the
// run's score becomes coins exactly once, by COLLECT, by the double-coins reward (twice over,
// instead of COLLECT) or, when the player leaves the run without either (restart, menu,
// quitting), as the run goes. Once paid, the run can no longer be revived or doubled.
#pragma once

#include "core/behaviour.h"

class CoinCollector;
class UiButton;
struct AudioClip;

namespace Brixvale {

class BRXGameController;

class PayoutButton : public Behaviour {
 public:
  Ref<CoinCollector> wallet;
  Ref<UiButton> payToContinue;
  Ref<UiButton> adRevive;     // the revive by advert, closed with the paid one
  Ref<UiButton> doubleCoins;  // offered only before COLLECT
  Ref<BRXGameController> controller;  // the run whose score is paid
  const AudioClip* coinSound = nullptr;  // the coins going into the wallet
  bool paid = false;
  bool doubled = false;  // paid twice over
  void OnStart() override;
  void OnDestroy() override;
  void Collect();
  // Twice the run's coins in all: when COLLECT came first, only the second half is added.
  void PayDouble();

 private:
  void CloseRun();
  void PlayCoins();
};

}  // namespace Brixvale
