// DistanceBetween — measures the straight-line distance between two objects and marks both, so
// that a designer can read how far apart they stand.
#pragma once

#include "core/behaviour.h"
#include "core/maths.h"

class SceneObject;

class DistanceBetween : public Behaviour {
 public:
  Ref<SceneObject> p1, p2;
  Vec4 color{0};
  float distance = 0;  // written each time the shapes are drawn
  float radius = 0;    // of the marker spheres
  float range = 0;     // half-length of the marker lines, along world x

  void OnDrawDebug(DebugDraw& draw) override;

 private:
  bool warned_ = false;  // a missing point is told once, not every frame
};
