// CamerLookAtScript — stays rigidly at an offset from its target and looks at it.
#pragma once

#include "core/behaviour.h"
#include "core/maths.h"

class SceneObject;

class CamerLookAtScript : public Behaviour {
 public:
  Ref<SceneObject> target;
  Vec3 offset{0};
  void OnStart() override { Place(); }
  void OnFrame() override;

 private:
  void Place();
};
