// ControlStates — a word on each combat control saying whether it can be used now, so that ready,
// cooling and firing read as text and not only as a dimmed or darkened control: FIRE "READY",
// "FIRING", "OVERHEAT" or "EMPTY"; ROCKET "READY", "RELOAD" or "EQUIPPED"; ZAP "READY" or
// "CHARGING". (A locked control is covered by its lock, which says how it unlocks.) Written only
// when a state changes.
#pragma once

#include "core/behaviour.h"

class SceneObject;
class UiButton;
class UiText;

class ControlStates : public Behaviour {
 public:
  Ref<UiText> fire, launcher, shock;  // the state line on each control
  Ref<UiButton> launcherButton, shockButton;
  Ref<SceneObject> launcherPanel;     // shown while the launcher is equipped

  void OnLateFrame() override;

 private:
  static void Say(const Ref<UiText>& label, const char* state);
};
