// EventSystem — routes the pointer, the focus keys, "Submit" and typed text to widgets; holds the
// selected object.
//
// Each frame, before any OnFrame (step 4 of Engine::Tick): a pointer press goes to the topmost
// widget under it (the canvas drawn last first, then the last drawn widget) and to the first
// button, slider or input field at or above that widget; its release clicks the button when still
// over it. "Submit" clicks the selected button or ends the edit of the focused field.
//
// A press only reaches a control that showed before the press could have begun: one that came
// into view in this frame or the last (see SceneObject::ShownSinceFrame) was not yet on screen
// when the tap or key went down, so it takes neither the pointer nor "Submit". Nor does a control
// on a screen whose UiPressGuard still runs (see core/ui_press_guard.h). What presses buttons
// directly (a replay's recorded presses) is not held back.
//
// Focus, unless a text field is being edited: the arrows, the d-pad and the stick move the
// selection to the nearest usable button (interactable, enabled, on an active object under an
// enabled canvas) in that direction on screen; a held direction moves again after repeatDelay,
// then every repeatEvery, in real seconds so that a paused game's menu moves too. Tab and
// Shift+Tab step through the usable buttons in reading order (rows from the top, each from the
// left), round from the last to the first. A selection that hides or can no longer be used while
// its screen (its topmost object) still shows hands the focus on to the nearest usable control of
// that screen (a BUY that gives way to SELECT). While nothing is selected, or the whole screen of
// the selection closed, the first move selects firstSelected when it is usable, and does nothing
// otherwise. Text fields are reached too: selected by the keys or by SetSelected, a field takes
// text at once, and Tab, Up or Down end its edit. While a UiModal shows, the focus, "Submit" and
// the moves stay among its own controls (see core/ui_modal.h). It reads the real input while the
// input is held (Input::Hold): the panels drawn over a held game answer to it.
#pragma once

#include <cstdint>
#include <vector>

#include "core/component.h"
#include "core/maths.h"
#include "core/ui_rect.h"

class Input;
class SceneObject;
class UiButton;
class UiInputField;
class UiSlider;

class EventSystem : public Component {
 public:
  Ref<SceneObject> firstSelected;  // the panel's first control: taken when nothing usable is selected
  float repeatDelay = 0.5f;        // real seconds a held direction waits before it moves again
  float repeatEvery = 0.1f;        // real seconds between the moves after that
  float stickThreshold = 0.5f;     // stick deflection that counts as a direction

  EventSystem();
  SceneObject* Selected() const { return selected_.Get(); }
  void SetSelected(SceneObject* object);  // a text field selected takes text at once
  bool MoveSelection(Vec2 direction);  // screen direction, y up; false when nothing lies that way
  bool StepSelection(int step);        // +1 the next in reading order, −1 the previous
  SceneObject* WidgetAt(Vec2 pixels) const;   // topmost widget under a screen point, if any
  bool EditingText() const;                   // an input field has the focus
  // A press that begins now would reach this widget's control: it has been on screen since
  // before the last frame, and no guard of its screen runs.
  bool TakesPress(const SceneObject& widget) const;
  // "Submit" went to a control this frame (pressed a button, began or ended an edit): whoever
  // else watches that key leaves this press alone.
  bool SubmitTaken() const;
  Vec2 ToCanvas(Vec2 pixels, float scale) const;

  void Process();                             // one frame of events (engine use)
  void OnEnable() override;                   // selects firstSelected when nothing is selected
  void OnDisable() override;

 private:
  struct Target {
    SceneObject* object;
    UiBox box;  // screen pixels, y up
    int row;    // reading order
  };
  void CollectTargets(SceneObject* also);
  void Select(SceneObject* object);
  void HandOnLostFocus();
  bool TakeFirstSelected();
  const SceneObject* TopModal() const;
  void KeepFocusInModal();
  void Navigate(const Input& in);

  Ref<SceneObject> selected_;
  // The selection as last seen usable, with its screen and where it sat: where the focus leaves
  // from when it hides.
  Ref<SceneObject> shown_, shownScreen_;
  UiBox shownBox_;
  std::uint64_t submitFrame_ = 0;  // the frame "Submit" last went to a control
  Ref<SceneObject> beforeModal_;  // the selection a modal took over, given back when it closes
  Ref<UiButton> pressedButton_;
  Ref<UiSlider> draggedSlider_;
  Ref<UiInputField> focusedField_;
  Ref<UiInputField> pendingField_;  // selected before it could take text: it takes it once it can
  std::vector<Target> targets_;  // scratch of one move
  Vec2 heldDirection_{0};
  double nextRepeat_ = 0;        // unscaled time
};
