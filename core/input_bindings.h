// InputBindings — which keyboard key and gamepad button drive each of the player's actions, with
// the keys' and buttons' names; kept in saved progress.
//
//   action          key (alternate)      pad (alternate)   named input it drives
//   SteerLeft       Left  (A)            d-pad left        "Horizontal" −
//   SteerRight      Right (D)            d-pad right       "Horizontal" +
//   Fire            F     (Left Ctrl)    X                 "Fire1"
//   EquipLauncher   E                    right shoulder    "Fire2"
//   Launch          Space                Y                 "Jump"
//   Shock           Q                    left shoulder     "Fire3"
//   Pause           Escape               B     (Start)     "Pause" (also leaves the game-over screen)
//   Confirm         Enter                A                 "Submit"
//   Back            Escape               B     (Start)     "Cancel"
//
// Each action has one key and one pad button of its own. The alternates are the second keys
// players had before controls could be changed: one works only while its action keeps its default
// key (or button) on that device and no action that clashes with it is bound to the alternate.
//
// Clashes: the actions of the run (steering, the four combat actions, Pause, and Confirm, which
// the pause and game-over screens read) may not share a key, nor may the actions of the menus
// (Confirm and Back, read by the menus, the tutorial pages and the adverts). A run action and Back
// may share one, as Pause and Back share Escape: no screen reads both. Binding a key that a
// clashing action holds moves that action to the key given up; when that one clashes for it in
// turn, to its own default, else to the first key free for it that is no action's default or
// alternate. So no action is ever left unbound, and none shares a key with one it clashes with.
//
// Kept keys: F3, F4 and F11 belong to the window (developer overlay, level-design aids,
// fullscreen) and drive no action. The arrows, Tab and the d-pad move the focus in every menu, so
// Confirm and Back cannot take them.
//
// Saved as strings, one key per action and device: "Bind_<Action>_Key" and "Bind_<Action>_Pad"
// (e.g. "Bind_Fire_Key" = "F", "Bind_Pause_Pad" = "B") holding the stable names below, so that a
// later change of the enums shifts nothing. A stored name that is unknown, kept or of another
// type is logged and the default stays.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

class SavedPrefs;

enum class Key : std::uint8_t {
  Left, Right, Up, Down,
  A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
  Num0, Num1, Num2, Num3, Num4, Num5, Num6, Num7, Num8, Num9,
  F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
  Enter, Escape, Space, Tab, Backspace, CapsLock,
  LeftShift, RightShift, LeftCtrl, RightCtrl, LeftAlt, RightAlt,
  Insert, Delete, Home, End, PageUp, PageDown,
  Minus, Equals, LeftBracket, RightBracket, Backslash, Semicolon, Apostrophe, Grave, Comma, Period, Slash,
  Keypad0, Keypad1, Keypad2, Keypad3, Keypad4, Keypad5, Keypad6, Keypad7, Keypad8, Keypad9,
  KeypadPlus, KeypadMinus, KeypadMultiply, KeypadDivide, KeypadPeriod,
  Count
};
enum class PadButton : std::uint8_t {
  A, B, X, Y, Start, Back, DpadLeft, DpadRight, DpadUp, DpadDown, LeftShoulder, RightShoulder,
  LeftStick, RightStick, LeftTrigger, RightTrigger, Count
};
enum class Action : std::uint8_t { SteerLeft, SteerRight, Fire, EquipLauncher, Launch, Shock, Pause, Confirm, Back, Count };

class InputBindings {
 public:
  enum class Result { Bound, Unchanged, Kept };  // Kept: a key the window or the menus keep

  InputBindings();

  // [SECTION] reading
  Key KeyOf(Action a) const { return keys_[Index(a)]; }
  PadButton PadOf(Action a) const { return pads_[Index(a)]; }
  Key AlternateKeyOf(Action a) const { return altKeys_[Index(a)]; }     // Key::Count: none now
  PadButton AlternatePadOf(Action a) const { return altPads_[Index(a)]; }  // PadButton::Count: none now
  std::uint32_t Version() const { return version_; }  // goes up with every change
  bool Defaults() const;
  // For hints: "F or Left Ctrl", "pad B or pad Start".
  std::string KeysText(Action a) const;
  std::string PadsText(Action a) const;

  // [SECTION] rebinding
  Result BindKey(Action a, Key k);
  Result BindPad(Action a, PadButton b);
  void Reset();
  static bool Clash(Action a, Action b);    // may not share a key or button
  static bool Kept(Action a, Key k);        // k can never drive a
  static bool Kept(Action a, PadButton b);

  // [SECTION] saved progress
  void Load(const SavedPrefs& prefs);  // unknown or kept names: logged, the default stays
  void Save(SavedPrefs& prefs) const;  // every binding, in one commit
  static std::string KeySetting(Action a);  // "Bind_Fire_Key"
  static std::string PadSetting(Action a);  // "Bind_Fire_Pad"

  // [SECTION] names
  static std::string_view Name(Action a);    // stable: "EquipLauncher"
  static std::string_view Label(Action a);   // shown: "EQUIP LAUNCHER"
  static std::string_view Name(Key k);       // stable: "LeftCtrl"
  static std::string_view Label(Key k);      // shown: "Left Ctrl"
  static std::string_view Name(PadButton b);   // stable: "LeftShoulder"
  static std::string_view Label(PadButton b);  // shown: "pad left shoulder"
  static bool Parse(std::string_view name, Key& out);
  static bool Parse(std::string_view name, PadButton& out);

 private:
  static constexpr std::size_t kActions = static_cast<std::size_t>(Action::Count);
  static std::size_t Index(Action a) { return static_cast<std::size_t>(a); }
  template <class T> Result Bind(Action a, T to, T* table);
  void Refresh();

  Key keys_[kActions];
  PadButton pads_[kActions];
  Key altKeys_[kActions];
  PadButton altPads_[kActions];
  std::uint32_t version_ = 0;
};
