// UiText — an on-screen text label, drawn inside its own rect (UiRect).
//
// The text is UTF-8 and may be anything a player typed. It never leaves its rect: text wider than
// the rect starts at the rect's left edge (its beginning shows whatever the alignment) and is cut
// at the edges, after shrinking or ending with an ellipsis if overflow asks for that.
#pragma once

#include <string>
#include <string_view>

#include "core/component.h"
#include "core/maths.h"

class UiText : public Component {
 public:
  enum class Align { Left, Center, Right };
  enum class Overflow {
    Clip,      // cut at the rect's edges
    Shrink,    // a smaller font until it fits, down to half the size; then cut
    Ellipsis,  // as many whole characters as fit, then "…"
  };
  std::string text;
  float fontSize = 32;          // canvas units
  Vec4 color{1, 1, 1, 1};
  Align align = Align::Center;
  Overflow overflow = Overflow::Clip;

  void SetText(std::string_view value) { text.assign(value); }  // reuses the buffer
  void SetNumber(long long value);                              // plain decimal digits
};
