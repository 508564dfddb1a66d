// BRXRemoveAfterTime — sends a pooled object back to the pool a fixed time after it was enabled.
#pragma once

#include "core/behaviour.h"

namespace Brixvale {

class BRXRemoveAfterTime : public Behaviour {
 public:
  float removeAfterTime = 1;
  void OnStart() override { Invoke("DeactivateSelf", removeAfterTime); }
  void OnEnable() override { Invoke("DeactivateSelf", removeAfterTime); }
  void OnDisable() override { CancelInvokes(); }
  void DeactivateSelf();
  BRX_NAMED_OPS(BRX_OP(BRXRemoveAfterTime, DeactivateSelf))
};

}  // namespace Brixvale
