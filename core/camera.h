// Camera — a view into the scene; the main camera is the first active one tagged "MainCamera".
#pragma once

#include "core/component.h"
#include "core/maths.h"

class Camera : public Component {
 public:
  float fieldOfView = 60;       // vertical, degrees
  float nearClip = 0.3f;
  float farClip = 300;
  Vec4 skyTop{0.35f, 0.55f, 0.85f, 1};
  Vec4 skyHorizon{0.8f, 0.85f, 0.9f, 1};  // also the colour of the fog
  Vec3 sunColor{0.85f, 0.8f, 0.72f};      // the scene's light as this camera shows it
  Vec3 sunDirection{-0.35f, -1.0f, 0.45f};  // the way the sunlight travels; need not be unit length
  Vec3 ambientColor{0.42f, 0.45f, 0.52f};
};
