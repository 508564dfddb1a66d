/*
 * Mirrors a held input button onto the widget. holding_ marks a press made by the key, so a touch
 * already holding the widget is neither pressed again nor released from here.
 */
#include "run/button_hotkey.h"

#include "core/engine.h"
#include "core/run_tape.h"
#include "core/scene_object.h"
#include "core/ui_button.h"

namespace Brixvale {

void ButtonHotkey::OnStart() { button_ = Get<UiButton>(); }

void ButtonHotkey::OnFrame() {
  UiButton* b = button_.Get();
  if (!b || b->Removed()) return;
  bool blocked = false;
  for (const auto& lock : blockedBy)
    if (const SceneObject* o = lock.Get(); o && o->ActiveInHierarchy()) blocked = true;
  // A blocker that appears during a hold counts as letting go, so the widget is released.
  const bool held = GetEngine().Tape().GetButton(inputButton) && !blocked;
  if (held && !holding_ && !b->Pressed()) {
    b->Press();
    // Stays false if the widget did not take the press, so the next held frame tries again.
    holding_ = b->Pressed();
  } else if (!held && holding_) {
    holding_ = false;
    b->Release(true);  // a key tap clicks like a touch
  }
}

}  // namespace Brixvale
