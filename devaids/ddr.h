// DDR — a level-design ray from its object along a direction that turns with the object.
#pragma once

#include "core/behaviour.h"
#include "core/maths.h"

class DDR : public Behaviour {
 public:
  Vec3 direction{0};       // in the object's own axes; its length is the ray's
  Vec4 color{1, 0, 0, 1};

  void OnDrawDebug(DebugDraw& draw) override;
};
