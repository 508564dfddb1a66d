// RoadBlockGate — keeps a road block off the street where it would end a run unfairly: before the
// run has gone `from` units, and where, with the road blocks already standing near it, it would
// leave the vehicle no gap to drive through. Like the other distance gates it is checked when the
// pool hands the block out and once more before its first frame, and a block it switches off goes
// back to the pool unseen.
#pragma once

#include "actors/distance_gate.h"
#include "run/brx_game_controller.h"

class RoadBlockGate : public DistanceGate {
 public:
  float from = 200;       // no road block before this distance
  float rowDepth = 12;    // blocks closer than this along the street stand as one row: no weaving between them
  float room = 0.25f;     // spare width each side a gap leaves the vehicle for it to count as open

  void OnEnable() override;
  void OnStart() override;

  // Whether this block, with the others standing in its row, leaves the vehicle no way past.
  bool ClosesTheRoad() const;

 protected:
  float Threshold(const Brixvale::BRXGameController&) const override { return from; }
  const char* Allowed() const override { return "road block placed"; }

 private:
  void KeepALaneOpen();
};
