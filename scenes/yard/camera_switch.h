// CameraSwitch — Tab hands the "MainCamera" tag from one of the yard's cameras to the other.
#pragma once

#include "core/behaviour.h"

class SceneObject;

class CameraSwitch : public Behaviour {
 public:
  Ref<SceneObject> first, second;
  void OnFrame() override;
};
