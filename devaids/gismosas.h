// Gismosas — a level-design line through its object along a fixed world direction, whatever
// way the object turns.
#pragma once

#include "core/behaviour.h"
#include "core/maths.h"

class Gismosas : public Behaviour {
 public:
  Vec3 direction{0};  // in world axes
  float range = 0;    // half-length of the line, in units of direction
  Vec4 color{0};

  void OnDrawDebug(DebugDraw& draw) override;
};
