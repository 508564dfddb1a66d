// DemoMover — rolls its object along +z and starts over past endZ.
#pragma once

#include "core/behaviour.h"

class DemoMover : public Behaviour {
 public:
  float speed = 4;
  float startZ = -6;
  float endZ = 6;
  void OnFrame() override;
};
