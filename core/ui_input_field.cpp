/*
 * Edits a line of UTF-8 text and tells listeners when it changes. Type filters its input, appends
 * it to a copy of the current text and passes the whole to SetText, where the limit and the change
 * test are applied. Type does not look at focused_, so the caller decides which field receives the
 * typing.
 */
#include "core/ui_input_field.h"

#include "core/log.h"
#include "core/utf8.h"

namespace {
// A one-line field has no place for line breaks, tabs or other control characters.
bool IsControl(char32_t c) { return c < 0x20 || (c >= 0x7F && c <= 0x9F); }
}  // namespace

void UiInputField::SetText(std::string_view value) {
  // Declared out here because value may become a view of it and is read until the end of the
  // method.
  std::string repaired;
  if (!Utf8::Valid(value)) {
    Log::Error("text field: the text is not valid UTF-8; its bad bytes are shown as U+FFFD");
    Utf8::Repair(value, repaired);
    value = repaired;
  }
  // With a limit of 3, "héllo" becomes "hél", which is 4 bytes. Typing into a full field therefore
  // gives the old text again, and the next test keeps the listeners quiet.
  if (characterLimit > 0) value = value.substr(0, Utf8::PrefixBytes(value, static_cast<std::size_t>(characterLimit)));
  if (value == text_) return;
  text_.assign(value);
  onValueChanged.Invoke();
}

void UiInputField::Type(std::string_view utf8) {
  if (!interactable || utf8.empty()) return;
  std::string next = text_;
  bool invalid = false;
  for (std::size_t at = 0; at < utf8.size();) {
    const std::size_t from = at;
    const char32_t c = Utf8::Next(utf8, at);
    if (c == Utf8::kInvalid) {
      invalid = true;
      next.append("\xEF\xBF\xBD");
    } else if (!IsControl(c)) {
      next.append(utf8.substr(from, at - from));
    }
  }
  if (invalid) Log::Error("text field: typed text that is not valid UTF-8; its bad bytes became U+FFFD");
  SetText(next);
}

void UiInputField::Backspace() {
  if (!interactable || text_.empty()) return;
  text_.resize(Utf8::LastStart(text_));  // the text is always valid UTF-8: this is one whole code point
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

// Unlike Blur, this drops the focus without running onEndEdit.
void UiInputField::OnDisable() { focused_ = false; }
