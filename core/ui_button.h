// UiButton — a pressable widget: click listeners, plus press and release for hold controls.
//
// A pointer press over the button runs onPressed; releasing runs onReleased, then onClick when
// the pointer is still over it. "Submit" on the selected button clicks it. A button that is not
// interactable, or whose object is inactive, does nothing; one that goes inactive or disabled while
// held runs onReleased then (without a click), so a hold control never stays down.
#pragma once

#include "core/component.h"
#include "core/event_hook.h"
#include "core/maths.h"

class UiButton : public Component {
 public:
  bool interactable = true;
  EventHook onClick;
  EventHook onPressed;
  EventHook onReleased;
  Vec4 normalColor{1, 1, 1, 1};
  Vec4 pressedColor{0.78f, 0.78f, 0.78f, 1};
  Vec4 disabledColor{0.78f, 0.78f, 0.78f, 0.5f};

  bool Usable() const;              // interactable, enabled and on an active object
  bool Pressed() const { return pressed_; }
  void Press();                     // pointer or key goes down on it
  void Release(bool click = true);  // goes up; click: it was still over the button
  void Click();                     // a whole press and release
  void OnDisable() override { Release(false); }

 private:
  bool pressed_ = false;
};
