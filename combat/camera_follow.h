// CameraFollow — trails its target smoothly at an offset and looks at it, bent toward where the
// target is heading.
#pragma once

#include "core/behaviour.h"
#include "core/maths.h"

class SceneObject;

class CameraFollow : public Behaviour {
 public:
  Ref<SceneObject> target;
  Vec3 lookDirection{0};
  Vec3 offset{0};
  Ref<SceneObject> currentTarget;
  Vec3 velocity{0};
  float time = 0.3f;
  void OnStart() override { currentTarget = target; }
  void OnFrame() override;
};
