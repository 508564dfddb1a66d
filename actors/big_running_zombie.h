// BigRunningZombie — a road actor that only comes out once the run has gone `runningBigZombies` units.
#pragma once

#include "actors/distance_gate.h"
#include "run/brx_game_controller.h"

class BigRunningZombie : public DistanceGate {
 protected:
  float Threshold(const Brixvale::BRXGameController& c) const override { return c.runningBigZombies; }
  const char* Allowed() const override { return "Big running"; }
};
