// MeshRenderer — draws one generated unit shape with its object's transform and a colour.
//
// Unit shapes, centred on the object: a box of edge 1; a cylinder and a capsule of diameter 1
// along y (height 1 and 2); a sphere of diameter 1; a plane of 1 × 1 facing +y (a fine grid, so
// that lamps light pools on it: the ground to use where lights fall). Scale the object to size them.
#pragma once

#include "core/component.h"
#include "core/maths.h"

class MeshRenderer : public Component {
 public:
  enum class Mesh { Box, Cylinder, Sphere, Capsule, Plane };
  Mesh mesh = Mesh::Box;
  Vec4 color{1, 1, 1, 1};
  bool emissive = false;  // lit by itself (lamps, markings), not by the sun
  float flash = 0;        // 0 … 1: drawn that far toward a glowing white (a hit)
};
