// ClimbPoint — one place on the vehicle where a climbing zombie can cling.
#pragma once

#include "core/ref.h"

class SceneObject;

struct ClimbPoint {
  Ref<SceneObject> climbTransform;  // the zombie becomes its child
  bool canClimb = true;             // free
};
