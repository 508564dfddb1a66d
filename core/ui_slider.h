// UiSlider — a value between minValue and maxValue: a progress bar, or a control when interactable.
#pragma once

#include "core/component.h"
#include "core/event_hook.h"
#include "core/maths.h"

class UiSlider : public Component {
 public:
  float minValue = 0;
  float maxValue = 1;
  bool interactable = true;
  bool wholeNumbers = false;
  EventHook onValueChanged;
  Vec4 fillColor{0.3f, 0.8f, 0.3f, 1};
  Vec4 backgroundColor{0.15f, 0.15f, 0.15f, 1};

  float Value() const { return value_; }
  void SetValue(float v);            // clamped to minValue … maxValue; listeners run on change
  float Normalized() const;          // 0 … 1 along the bar

 private:
  float value_ = 0;
};
