// KeyHintText — a label that names the keys and pad buttons bound to the player's actions, kept
// in step with the bindings: "{key:Fire}" stands for "F or Left Ctrl", "{pad:Fire}" for "pad X"
// (the action's stable name, core/input_bindings.h). An unknown name is left as written.
#pragma once

#include <cstdint>
#include <string>

#include "core/behaviour.h"

class InputBindings;
class UiText;

class KeyHintText : public Behaviour {
 public:
  std::string pattern;  // the text with its {key:Action} and {pad:Action} places
  void OnEnable() override;
  void OnLateFrame() override;
  static std::string Fill(const std::string& pattern, const InputBindings& bindings);

 private:
  std::uint32_t shownVersion_ = 0;
  bool shown_ = false;
  void Show();
};
