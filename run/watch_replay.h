// WatchReplay — the game-over screen's WATCH REPLAY: a click, a short delay with time running (as
// the screen's other ways out have), then the run just finished plays again. Leaving the run pays
// it out as leaving by MENU does. Pressed inside a replay (its own run's last click) it does nothing.
#pragma once

#include "core/behaviour.h"

struct AudioClip;

namespace Brixvale {

class WatchReplay : public Behaviour {
 public:
  float loadDelay = 0.6f;
  const AudioClip* soundLoad = nullptr;

  void Watch();
  void ExecuteWatch();
  BRX_NAMED_OPS(BRX_OP(WatchReplay, Watch), BRX_OP(WatchReplay, ExecuteWatch))
};

}  // namespace Brixvale
