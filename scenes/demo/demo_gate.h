// DemoGate — a trigger that logs what passes through it and counts the passes.
#pragma once

#include "core/behaviour.h"

class DemoGate : public Behaviour {
 public:
  int entered = 0;
  int exited = 0;
  void OnTriggerBegin(Collider& other) override;
  void OnTriggerEnd(Collider& other) override;
};
