/*
 * Turns a pattern with named places into label text using the current input bindings. Show fills
 * the pattern and remembers the bindings' version; OnLateFrame compares versions and calls Show
 * again only after a change.
 */
#include "menu/key_hint_text.h"

#include "core/input.h"
#include "core/scene_object.h"
#include "core/ui_text.h"

namespace {
bool ActionNamed(std::string_view name, Action& out) {
  for (int i = 0; i < static_cast<int>(Action::Count); ++i)
    if (InputBindings::Name(static_cast<Action>(i)) == name) {
      out = static_cast<Action>(i);
      return true;
    }
  return false;
}
}  // namespace

std::string KeyHintText::Fill(const std::string& pattern, const InputBindings& bindings) {
  std::string out;
  std::size_t at = 0;
  while (at < pattern.size()) {
    const std::size_t open = pattern.find('{', at);
    const std::size_t close = open == std::string::npos ? open : pattern.find('}', open);
    // With no complete place left, the loop ends and the remainder, including an unclosed brace,
    // is appended unchanged below.
    if (close == std::string::npos) break;
    out.append(pattern, at, open - at);
    // For "{key:Fire}" place is "key:Fire", and dropping its first four characters leaves "Fire"
    // to look up.
    const std::string_view place = std::string_view(pattern).substr(open + 1, close - open - 1);
    const bool key = place.starts_with("key:"), pad = place.starts_with("pad:");
    Action a;
    if ((key || pad) && ActionNamed(place.substr(4), a))
      out.append(key ? bindings.KeysText(a) : bindings.PadsText(a));
    else
      out.append(pattern, open, close - open + 1);
    at = close + 1;
  }
  if (at < pattern.size()) out.append(pattern, at);
  return out;
}

void KeyHintText::OnEnable() { Show(); }

void KeyHintText::OnLateFrame() {
  // shown_ stays false while there is no label, so the fill is tried again each frame until one
  // exists.
  if (!shown_ || GetInput().Bindings().Version() != shownVersion_) Show();
}

void KeyHintText::Show() {
  UiText* label = Get<UiText>();
  if (!label) return;
  const InputBindings& bindings = GetInput().Bindings();
  label->SetText(Fill(pattern, bindings));
  shownVersion_ = bindings.Version();
  shown_ = true;
}
