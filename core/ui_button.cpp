/*
 * Tracks whether the button is held, so that press and release hooks come in pairs.
 */
#include "core/ui_button.h"

#include "core/scene_object.h"

bool UiButton::Usable() const { return interactable && IsActiveAndEnabled(); }

void UiButton::Press() {
  if (!Usable() || pressed_) return;
  pressed_ = true;
  onPressed.Invoke();
}

void UiButton::Release(bool click) {
  if (!pressed_) return;
  pressed_ = false;
  onReleased.Invoke();
  // Asked again because an onReleased listener may just have disabled the button.
  if (click && Usable()) onClick.Invoke();
}

void UiButton::Click() {
  if (!Usable()) return;
  Press();
  Release(true);
}
