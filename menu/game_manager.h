// GameManager — the main menu's controller: coin balance, vibration setting and pulse. The run
// scene carries one too (inMenu false), which only loads the coins and the vibration setting,
// keeps the haptics switch current and serves Vibrate.
#pragma once

#include "core/behaviour.h"

class GameManager : public Behaviour {
 public:
  bool Toggle_Vibrations = true;
  bool inMenu = true;
  int Coins = 0;  // working copy of "SavedCoins"

  void OnCreate() override;
  void OnFrame() override;
  void Vibrate();
  void Vibrations_Toggle();
  BRX_NAMED_OPS(BRX_OP(GameManager, Vibrate), BRX_OP(GameManager, Vibrations_Toggle))
};
