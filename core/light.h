// Light — a point light at its object: it lights what lies within its range, fading to nothing at
// the edge (street lamps, headlights). The renderer takes the few nearest the view; a light at
// intensity 0 costs nothing.
#pragma once

#include "core/component.h"
#include "core/maths.h"

class Light : public Component {
 public:
  Vec3 color{1, 0.9f, 0.7f};
  float range = 8;       // world units; nothing beyond
  float intensity = 1;   // 0 = off
};
