// DistanceGate — switches a road actor off again when the pool hands it out before the run has
// gone far enough for its kind (checked when enabled and once more before its first frame).
#pragma once

#include "core/behaviour.h"

namespace Brixvale {
class BRXGameController;
}

class DistanceGate : public Behaviour {
 public:
  void OnEnable() override { Check(); }
  void OnStart() override { Check(); }

 protected:
  virtual float Threshold(const Brixvale::BRXGameController& c) const = 0;
  virtual const char* Allowed() const = 0;  // the log line when the actor may stay

 private:
  void Check();
};
