// DemoAnnouncer — shows a routine, a delayed call and a repeating call at work, and counts the
// demo's runs in the saved progress.
#pragma once

#include "core/behaviour.h"

class DemoAnnouncer : public Behaviour {
 public:
  float announceAfter = 2;
  int ticks = 0;
  bool announced = false;
  bool routineDone = false;

  void OnStart() override;
  void Announce();
  void Tick();
  BRX_NAMED_OPS(BRX_OP(DemoAnnouncer, Announce), BRX_OP(DemoAnnouncer, Tick))

 private:
  Routine Countdown(float seconds);
};
