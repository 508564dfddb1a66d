// UiImage — an on-screen picture or colour block, optionally partly filled (bars, cool-downs).
#pragma once

#include <string>

#include "core/component.h"
#include "core/maths.h"

class UiImage : public Component {
 public:
  enum class Fill { None, Horizontal, Vertical, Radial };
  Vec4 color{1, 1, 1, 1};
  std::string picture;          // name of a generated picture; empty = plain colour
  Fill fillMethod = Fill::None;
  bool raycastTarget = true;    // takes pointer presses (and blocks what lies under it)

  float FillAmount() const { return fill_; }
  void SetFillAmount(float amount);  // clamped to 0 … 1; NaN reads as 0

 private:
  float fill_ = 1;
};
