// RandomizeVisuals — shows one of an actor's looks, chosen once (a pooled actor keeps it).
#pragma once

#include <vector>

#include "core/behaviour.h"

class SceneObject;

class RandomizeVisuals : public Behaviour {
 public:
  std::vector<Ref<SceneObject>> visuals;
  void OnStart() override;
};
