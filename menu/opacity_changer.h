// OpacityChanger — shows the vibration setting by the opacity of the vibration button.
#pragma once

#include "core/behaviour.h"
#include "core/maths.h"

class OpacityChanger : public Behaviour {
 public:
  bool hasClicked = true;
  Vec4 imgclr{1, 1, 1, 1};

  void OnStart() override;
  void ChangeButtonOpacity();
  BRX_NAMED_OPS(BRX_OP(OpacityChanger, ChangeButtonOpacity))
};
