// BigStandingZombie — a road actor that only comes out once the run has gone `standingBigZombies` units.
#pragma once

#include "actors/distance_gate.h"
#include "run/brx_game_controller.h"

class BigStandingZombie : public DistanceGate {
 protected:
  float Threshold(const Brixvale::BRXGameController& c) const override { return c.standingBigZombies; }
  const char* Allowed() const override { return "Big standing"; }
};
