// Civilian — a road actor that only comes out once the run has gone `civilianSpawnDistance` units.
#pragma once

#include "actors/distance_gate.h"
#include "run/brx_game_controller.h"

class Civilian : public DistanceGate {
 protected:
  float Threshold(const Brixvale::BRXGameController& c) const override { return c.civilianSpawnDistance; }
  const char* Allowed() const override { return "civilian spawned"; }
};
