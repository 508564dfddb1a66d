#include "core/ui_input_field.h"

namespace {
bool IsContinuation(unsigned char c) { return (c & 0xC0) == 0x80; }

std::size_t CountChars(std::string_view s) {
  std::size_t n = 0;
  for (unsigned char c : s)
    if (!IsContinuation(c)) ++n;
  return n;
}

// Longest prefix of s holding at most limit characters.
std::string_view Cut(std::string_view s, std::size_t limit) {
  std::size_t chars = 0;
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (!IsContinuation(static_cast<unsigned char>(s[i]))) {
      if (chars == limit) return s.substr(0, i);
      ++chars;
    }
  }
  return s;
}
}  // namespace

void UiInputField::SetText(std::string_view value) {
  if (characterLimit > 0) value = Cut(value, static_cast<std::size_t>(characterLimit));
  if (value == text_) return;
  text_.assign(value);
  onValueChanged.Invoke();
}

void UiInputField::Type(std::string_view utf8) {
  if (!interactable || utf8.empty()) return;
  std::string next = text_;
  next.append(utf8);
  if (characterLimit > 0 && CountChars(next) > static_cast<std::size_t>(characterLimit))
    next.assign(Cut(next, static_cast<std::size_t>(characterLimit)));
  SetText(next);
}

void UiInputField::Backspace() {
  if (!interactable || text_.empty()) return;
  std::size_t end = text_.size() - 1;
  while (end > 0 && IsContinuation(static_cast<unsigned char>(text_[end]))) --end;
  text_.resize(end);
  onValueChanged.Invoke();
}

void UiInputField::Focus() {
  if (interactable) focused_ = true;
}

void UiInputField::Blur() {
  if (!focused_) return;
  focused_ = false;
  onEndEdit.Invoke();
}

void UiInputField::OnDisable() { focused_ = false; }
