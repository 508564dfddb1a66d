// EnableAfterTimer — switches one behaviour on a set time after its own first frame.
#pragma once

#include "core/behaviour.h"

class EnableAfterTimer : public Behaviour {
 public:
  float timeToInvoke = 0.5f;
  Ref<Behaviour> toEnable;

  void OnStart() override { Invoke("Enable", timeToInvoke); }
  void Enable();
  BRX_NAMED_OPS(BRX_OP(EnableAfterTimer, Enable))
};
