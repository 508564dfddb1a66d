// EventSystem — routes the pointer, "Submit" and typed text to widgets; holds the selected object.
//
// Each frame, before any OnFrame (step 4 of Engine::Tick): a pointer press goes to the topmost
// widget under it (the canvas drawn last first, then the last drawn widget) and to the first
// button, slider or input field at or above that widget; its release clicks the button when still
// over it. "Submit" clicks the selected button or ends the edit of the focused field.
#pragma once

#include "core/component.h"
#include "core/maths.h"

class SceneObject;
class UiButton;
class UiInputField;
class UiSlider;

class EventSystem : public Component {
 public:
  SceneObject* Selected() const { return selected_.Get(); }
  void SetSelected(SceneObject* object);
  SceneObject* WidgetAt(Vec2 pixels) const;   // topmost widget under a screen point, if any
  bool EditingText() const;                   // an input field has the focus
  Vec2 ToCanvas(Vec2 pixels, float scale) const;

  void Process();                             // one frame of events (engine use)
  void OnEnable() override;
  void OnDisable() override;

 private:
  Ref<SceneObject> selected_;
  Ref<UiButton> pressedButton_;
  Ref<UiSlider> draggedSlider_;
  Ref<UiInputField> focusedField_;
};
