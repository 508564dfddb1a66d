// EventSystem — routes the pointer, the focus keys, "Submit" and typed text to widgets; holds the
// selected object.
//
// Each frame, before any OnFrame (step 4 of Engine::Tick): a pointer press goes to the topmost
// widget under it (the canvas drawn last first, then the last drawn widget) and to the first
// button, slider or input field at or above that widget; its release clicks the button when still
// over it. "Submit" clicks the selected button or ends the edit of the focused field.
//
// Focus, unless a text field is being edited: the arrows, the d-pad and the stick move the
// selection to the nearest usable button (interactable, enabled, on an active object under an
// enabled canvas) in that direction on screen; a held direction moves again after repeatDelay,
// then every repeatEvery, in real seconds so that a paused game's menu moves too. Tab and
// Shift+Tab step through the usable buttons in reading order (rows from the top, each from the
// left), round from the last to the first. While nothing is selected, or the selection is hidden
// (its panel closed), the first move selects firstSelected when it is usable, and does nothing
// otherwise. Text fields are reached too: selected by the keys, a field takes text at once, and
// Tab, Up or Down end its edit. While a UiModal shows, the focus, "Submit" and the moves stay
// among its own controls (see core/ui_modal.h). It reads the real input while the input is held
// (Input::Hold): the panels drawn over a held game answer to it.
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
  void SetSelected(SceneObject* object);
  bool MoveSelection(Vec2 direction);  // screen direction, y up; false when nothing lies that way
  bool StepSelection(int step);        // +1 the next in reading order, −1 the previous
  SceneObject* WidgetAt(Vec2 pixels) const;   // topmost widget under a screen point, if any
  bool EditingText() const;                   // an input field has the focus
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
  bool TakeFirstSelected();
  const SceneObject* TopModal() const;
  void KeepFocusInModal();
  void Navigate(const Input& in);

  Ref<SceneObject> selected_;
  std::uint64_t submitFrame_ = 0;  // the frame "Submit" last went to a control
  Ref<SceneObject> beforeModal_;  // the selection a modal took over, given back when it closes
  Ref<UiButton> pressedButton_;
  Ref<UiSlider> draggedSlider_;
  Ref<UiInputField> focusedField_;
  std::vector<Target> targets_;  // scratch of one move
  Vec2 heldDirection_{0};
  double nextRepeat_ = 0;        // unscaled time
};
