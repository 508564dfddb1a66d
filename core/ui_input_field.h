// UiInputField — a one-line text entry; takes typed text while focused.
//
// Its text is always valid UTF-8: bytes that are not (typed, or given to SetText) are replaced by
// U+FFFD with a log line, and typed control characters (line breaks, tabs) are dropped.
#pragma once

#include <string>
#include <string_view>

#include "core/component.h"
#include "core/event_hook.h"
#include "core/maths.h"

class UiInputField : public Component {
 public:
  std::string placeholder;
  int characterLimit = 0;       // code points (not bytes); 0 = no limit
  bool interactable = true;
  EventHook onValueChanged;
  EventHook onEndEdit;          // focus left the field, or "Submit"
  float fontSize = 32;
  Vec4 textColor{0.1f, 0.1f, 0.1f, 1};

  const std::string& Text() const { return text_; }
  void SetText(std::string_view value);   // cut to the limit; listeners run on change
  void Type(std::string_view utf8);       // appended while it fits the limit
  void Backspace();                       // removes the last code point
  bool Focused() const { return focused_; }
  void Focus();
  void Blur();                            // ends the edit
  void OnDisable() override;

 private:
  std::string text_;
  bool focused_ = false;
};
