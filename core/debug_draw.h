// DebugDraw — the shapes a behaviour may draw in OnDrawDebug (level-design aids, never gameplay).
#pragma once

#include "core/maths.h"

class DebugDraw {
 public:
  virtual ~DebugDraw() = default;
  virtual void SetColor(Vec4 rgba) = 0;               // colour of the shapes that follow
  virtual void Line(Vec3 from, Vec3 to) = 0;          // a segment
  virtual void Ray(Vec3 from, Vec3 direction) = 0;    // from → from + direction
  virtual void Sphere(Vec3 center, float radius) = 0; // a wire sphere
};
