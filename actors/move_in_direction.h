// MoveInDirection — walks or runs a road actor along the street (world z).
#pragma once

#include "core/behaviour.h"

class MoveInDirection : public Behaviour {
 public:
  float moveSpeed = 5;
  int direction = 0;  // +1 along the street, −1 toward the oncoming player, 0 stands
  void OnStart() override { Invoke("DirectionChange", 0.2f); }
  void OnFrame() override;
  BRX_NAMED_OPS(BRX_OP(MoveInDirection, DirectionChange))

 private:
  void DirectionChange();
};
