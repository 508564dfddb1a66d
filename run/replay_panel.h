// ReplayPanel — the controls over a replay in the window: the REPLAY badge, the speed (×1, ×2,
// ×4; Space cycles it), skip to the end (E), leave for the start menu (Escape) and, once the
// replay has ended, a panel that says so with WATCH AGAIN and LEAVE. Outside a replay it hides.
// Its own controls are the only ones of the run that take the player's input during a replay.
#pragma once

#include "core/behaviour.h"

class SceneObject;
class UiText;

namespace Brixvale {

class ReplayPanel : public Behaviour {
 public:
  Ref<UiText> speedLabel;       // on the speed control: "×1"
  Ref<SceneObject> controls;    // badge and buttons while it plays
  Ref<SceneObject> endPanel;    // shown when the replay has ended

  void OnStart() override;
  void OnFrame() override;
  void CycleSpeed();
  void Skip();
  void Leave();
  void WatchAgain();
  BRX_NAMED_OPS(BRX_OP(ReplayPanel, CycleSpeed), BRX_OP(ReplayPanel, Skip), BRX_OP(ReplayPanel, Leave),
                BRX_OP(ReplayPanel, WatchAgain))

 private:
  void ShowSpeed();
  int shownSpeed_ = 0;
};

}  // namespace Brixvale
