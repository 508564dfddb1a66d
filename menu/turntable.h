// Turntable — turns its object slowly about the vertical, as a garage stand does.
#pragma once

#include "core/behaviour.h"

class Turntable : public Behaviour {
 public:
  float degreesPerSecond = 24;
  void OnFrame() override;
};
