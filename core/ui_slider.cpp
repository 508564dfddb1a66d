/*
 * Stores a bounded value and maps it to a fraction of the bar.
 */
#include "core/ui_slider.h"

#include <algorithm>
#include <cmath>

void UiSlider::SetValue(float v) {
  // Sorted because std::clamp needs lo <= hi. A reversed range still fills from minValue: with 10
  // to 0, a value of 7.5 is 0.25 along.
  const float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
  if (std::isnan(v)) v = lo;
  v = std::clamp(v, lo, hi);
  if (wholeNumbers) v = std::round(v);
  if (v == value_) return;
  value_ = v;
  onValueChanged.Invoke();
}

float UiSlider::Normalized() const {
  return maxValue == minValue ? 0.0f : Maths::Clamp01((value_ - minValue) / (maxValue - minValue));
}
