// confirmQuit — the confirm control of the quit question: closes the game.
#pragma once

#include "core/behaviour.h"

class confirmQuit : public Behaviour {
 public:
  void Quit();
  BRX_NAMED_OPS(BRX_OP(confirmQuit, Quit))
};
