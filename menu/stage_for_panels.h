// StageForPanels — shows a 3D stage (the garage's turntable, the weapon mount) exactly while one of
// its panels is open, so the models come and go with the screens that talk about them.
#pragma once

#include <vector>

#include "core/behaviour.h"

class SceneObject;

class StageForPanels : public Behaviour {
 public:
  Ref<SceneObject> stage;
  std::vector<Ref<SceneObject>> panels;
  void OnLateFrame() override;
};
