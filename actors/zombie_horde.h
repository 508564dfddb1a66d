// ZombieHorde — a road actor that only comes out once the run has gone `groupZombies` units.
#pragma once

#include "actors/distance_gate.h"
#include "run/brx_game_controller.h"

class ZombieHorde : public DistanceGate {
 protected:
  float Threshold(const Brixvale::BRXGameController& c) const override { return c.groupZombies; }
  const char* Allowed() const override { return "zombie group spawned"; }
};
