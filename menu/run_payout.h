// RunPayout — how a run is paid out, in one place: the run's score becomes coins exactly once, by
// COLLECT (the control it sits on), by the double-coins reward (twice over, instead of COLLECT)
// or, when the player leaves the run without either (restart, menu, quitting), as the run goes.
// It holds what the run earned and whether it is paid and doubled; the coins go through the
// wallet (CoinCollector), which adds them to the balance, and the screen's controls only follow:
// once paid, the run can no longer be revived or doubled.
#pragma once

#include "core/behaviour.h"

class CoinCollector;
class UiButton;
struct AudioClip;

namespace Brixvale {
class BRXGameController;
}

class RunPayout : public Behaviour {
 public:
  Ref<CoinCollector> wallet;
  Ref<UiButton> payToContinue;
  Ref<UiButton> adRevive;     // the revive by advert, closed with the paid one
  Ref<UiButton> doubleCoins;  // offered only before COLLECT
  Ref<Brixvale::BRXGameController> controller;  // the run whose score is paid
  const AudioClip* coinSound = nullptr;  // the coins going into the wallet
  int earned = 0;  // the run's coins: the score its game-over screen shows, never below 0
  bool paid = false;
  bool doubled = false;  // paid twice over
  void OnEnable() override;
  void OnStart() override;
  void OnDestroy() override;
  void Collect();
  // Twice the run's coins in all: when COLLECT came first, only the second half is added.
  void PayDouble();
  long long Amount() const { return (doubled ? 2LL : 1LL) * earned; }  // what the run pays

 private:
  void CloseRun();
  void PlayCoins();
};

