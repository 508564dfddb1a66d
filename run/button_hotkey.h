// ButtonHotkey — a named input button ("Fire1" …) presses its object's on-screen control while held,
// so keyboard and gamepad work the combat controls through the same widgets as a touch.
#pragma once

#include <string>
#include <vector>

#include "core/behaviour.h"

class UiButton;

namespace Brixvale {

class ButtonHotkey : public Behaviour {
 public:
  std::string inputButton = "Fire1";
  std::vector<Ref<SceneObject>> blockedBy;  // lock overlays, dialogs on top: while one shows, the key does nothing
  void OnStart() override;
  void OnFrame() override;

 private:
  Ref<UiButton> button_;  // the object's control, found once at OnStart
  bool holding_ = false;
};

}  // namespace Brixvale
