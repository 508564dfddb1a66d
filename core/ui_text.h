// UiText — an on-screen text label.
#pragma once

#include <string>
#include <string_view>

#include "core/component.h"
#include "core/maths.h"

class UiText : public Component {
 public:
  enum class Align { Left, Center, Right };
  std::string text;
  float fontSize = 32;          // canvas units
  Vec4 color{1, 1, 1, 1};
  Align align = Align::Center;

  void SetText(std::string_view value) { text.assign(value); }  // reuses the buffer
  void SetNumber(long long value);                              // plain decimal digits
};
