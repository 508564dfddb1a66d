/*
 * Keeps one main key and one main pad button per action, and moves other actions out of the way
 * when a new binding collides. The tables at the top supply defaults, names and the contexts in
 * which an action is read; two actions may share a key only when those contexts don't overlap.
 * Bind and Reset change the main bindings and finish with Refresh, which derives the alternates
 * from them. Load replays stored names through the same Bind, so saved settings obey the same
 * rules as a rebinding in the game.
 */
#include "core/input_bindings.h"

#include <string>
#include <type_traits>

#include "core/log.h"
#include "core/saved_prefs.h"

namespace {

constexpr Key kNoKey = Key::Count;
constexpr PadButton kNoPad = PadButton::Count;
constexpr unsigned kRun = 1, kMenus = 2;  // where an action is read

// The where bits decide sharing: Pause (kRun) and Back (kMenus) both default to Escape without a
// clash, while Confirm has both bits and clashes with every other action.
struct ActionInfo {
  const char* name;
  const char* label;
  Key key, altKey;
  PadButton pad, altPad;
  unsigned where;
};
constexpr ActionInfo kActionInfo[] = {
    {"SteerLeft", "STEER LEFT", Key::Left, Key::A, PadButton::DpadLeft, kNoPad, kRun},
    {"SteerRight", "STEER RIGHT", Key::Right, Key::D, PadButton::DpadRight, kNoPad, kRun},
    {"Fire", "FIRE", Key::F, Key::LeftCtrl, PadButton::X, kNoPad, kRun},
    {"EquipLauncher", "EQUIP LAUNCHER", Key::E, kNoKey, PadButton::RightShoulder, kNoPad, kRun},
    {"Launch", "LAUNCH", Key::Space, kNoKey, PadButton::Y, kNoPad, kRun},
    {"Shock", "SHOCK", Key::Q, kNoKey, PadButton::LeftShoulder, kNoPad, kRun},
    {"Pause", "PAUSE", Key::Escape, kNoKey, PadButton::B, PadButton::Start, kRun},
    {"Confirm", "CONFIRM", Key::Enter, kNoKey, PadButton::A, kNoPad, kRun | kMenus},
    {"Back", "BACK", Key::Escape, kNoKey, PadButton::B, PadButton::Start, kMenus},
};
// Info indexes the table by enum value, so rows must follow the order of Action. This catches a
// missing row, but not two rows swapped.
static_assert(std::size(kActionInfo) == static_cast<std::size_t>(Action::Count));

// name is the spelling that Save stores and Parse looks up, so changing one makes existing
// settings unknown to LoadOne. label is only for display and can change freely.
struct Names {
  const char* name;
  const char* label;
};
// In the order of the enum.
constexpr Names kKeyNames[] = {
    {"Left", "Left"}, {"Right", "Right"}, {"Up", "Up"}, {"Down", "Down"},
    {"A", "A"}, {"B", "B"}, {"C", "C"}, {"D", "D"}, {"E", "E"}, {"F", "F"}, {"G", "G"}, {"H", "H"}, {"I", "I"},
    {"J", "J"}, {"K", "K"}, {"L", "L"}, {"M", "M"}, {"N", "N"}, {"O", "O"}, {"P", "P"}, {"Q", "Q"}, {"R", "R"},
    {"S", "S"}, {"T", "T"}, {"U", "U"}, {"V", "V"}, {"W", "W"}, {"X", "X"}, {"Y", "Y"}, {"Z", "Z"},
    {"0", "0"}, {"1", "1"}, {"2", "2"}, {"3", "3"}, {"4", "4"}, {"5", "5"}, {"6", "6"}, {"7", "7"}, {"8", "8"}, {"9", "9"},
    {"F1", "F1"}, {"F2", "F2"}, {"F3", "F3"}, {"F4", "F4"}, {"F5", "F5"}, {"F6", "F6"}, {"F7", "F7"}, {"F8", "F8"},
    {"F9", "F9"}, {"F10", "F10"}, {"F11", "F11"}, {"F12", "F12"},
    {"Enter", "Enter"}, {"Escape", "Escape"}, {"Space", "Space"}, {"Tab", "Tab"}, {"Backspace", "Backspace"},
    {"CapsLock", "Caps Lock"},
    {"LeftShift", "Left Shift"}, {"RightShift", "Right Shift"}, {"LeftCtrl", "Left Ctrl"}, {"RightCtrl", "Right Ctrl"},
    {"LeftAlt", "Left Alt"}, {"RightAlt", "Right Alt"},
    {"Insert", "Insert"}, {"Delete", "Delete"}, {"Home", "Home"}, {"End", "End"}, {"PageUp", "Page Up"},
    {"PageDown", "Page Down"},
    {"Minus", "-"}, {"Equals", "="}, {"LeftBracket", "["}, {"RightBracket", "]"}, {"Backslash", "\\"},
    {"Semicolon", ";"}, {"Apostrophe", "'"}, {"Grave", "`"}, {"Comma", ","}, {"Period", "."}, {"Slash", "/"},
    {"Keypad0", "Keypad 0"}, {"Keypad1", "Keypad 1"}, {"Keypad2", "Keypad 2"}, {"Keypad3", "Keypad 3"},
    {"Keypad4", "Keypad 4"}, {"Keypad5", "Keypad 5"}, {"Keypad6", "Keypad 6"}, {"Keypad7", "Keypad 7"},
    {"Keypad8", "Keypad 8"}, {"Keypad9", "Keypad 9"},
    {"KeypadPlus", "Keypad +"}, {"KeypadMinus", "Keypad -"}, {"KeypadMultiply", "Keypad *"},
    {"KeypadDivide", "Keypad /"}, {"KeypadPeriod", "Keypad ."},
};
static_assert(std::size(kKeyNames) == static_cast<std::size_t>(Key::Count));

constexpr Names kPadNames[] = {
    {"A", "pad A"}, {"B", "pad B"}, {"X", "pad X"}, {"Y", "pad Y"}, {"Start", "pad Start"}, {"Back", "pad Back"},
    {"DpadLeft", "d-pad left"}, {"DpadRight", "d-pad right"}, {"DpadUp", "d-pad up"}, {"DpadDown", "d-pad down"},
    {"LeftShoulder", "pad left shoulder"}, {"RightShoulder", "pad right shoulder"},
    {"LeftStick", "left stick press"}, {"RightStick", "right stick press"},
    {"LeftTrigger", "pad left trigger"}, {"RightTrigger", "pad right trigger"},
};
static_assert(std::size(kPadNames) == static_cast<std::size_t>(PadButton::Count));

const ActionInfo& Info(Action a) { return kActionInfo[static_cast<std::size_t>(a)]; }
// The pointer is never read; its type picks the key or the pad overload, so that the templates can
// pass their table. None works the same way.
Key Default(Action a, Key*) { return Info(a).key; }
PadButton Default(Action a, PadButton*) { return Info(a).pad; }
constexpr Key None(Key*) { return kNoKey; }
constexpr PadButton None(PadButton*) { return kNoPad; }
std::string_view NameOf(Key k) { return InputBindings::Name(k); }
std::string_view NameOf(PadButton b) { return InputBindings::Name(b); }

bool MovesMenuFocus(Key k) { return k == Key::Left || k == Key::Right || k == Key::Up || k == Key::Down || k == Key::Tab; }
bool MovesMenuFocus(PadButton b) {
  return b == PadButton::DpadLeft || b == PadButton::DpadRight || b == PadButton::DpadUp || b == PadButton::DpadDown;
}

// Some action's default or alternate: a key a player may expect back where it was.
template <class T> bool Spoken(T what) {
  for (const ActionInfo& info : kActionInfo)
    if constexpr (std::is_same_v<T, Key>) {
      if (info.key == what || info.altKey == what) return true;
    } else {
      if (info.pad == what || info.altPad == what) return true;
    }
  return false;
}

// Looks at main bindings only, not alternates: an alternate gives way in Refresh instead of
// blocking a choice. The action's own entry doesn't count, since an action never clashes with
// itself.
template <class T> bool FreeFor(Action a, T what, const T* table) {
  if (InputBindings::Kept(a, what)) return false;
  for (std::size_t i = 0; i < static_cast<std::size_t>(Action::Count); ++i) {
    const auto other = static_cast<Action>(i);
    if (InputBindings::Clash(a, other) && table[i] == what) return false;
  }
  return true;
}

// current is a copy taken before binding, used only to say in the log what stays in force. A
// setting that is absent, unreadable or refused leaves the binding as it was.
template <class T> void LoadOne(const SavedPrefs& prefs, InputBindings& bindings, Action a, const std::string& setting,
                                T current, InputBindings::Result (InputBindings::*bind)(Action, T)) {
  if (!prefs.HasKey(setting)) return;
  const std::string_view stored = prefs.ViewString(setting);
  T wanted{};
  if (stored.empty()) {
    Log::Error("controls: ", setting, " holds no name (a value of another type, or empty); ", NameOf(current), " kept");
    return;
  }
  if (!InputBindings::Parse(stored, wanted)) {
    Log::Error("controls: ", setting, " holds no known name ('", stored, "'); ", NameOf(current), " kept");
    return;
  }
  if (InputBindings::Kept(a, wanted)) {
    Log::Error("controls: ", setting, " names ", stored, ", which ", InputBindings::Name(a), " cannot use; ",
               NameOf(current), " kept");
    return;
  }
  (bindings.*bind)(a, wanted);
}

}  // namespace

InputBindings::InputBindings() { Reset(); }

bool InputBindings::Defaults() const {
  // The alternates need no test, as Refresh derives them from the main bindings.
  for (std::size_t i = 0; i < kActions; ++i)
    if (keys_[i] != kActionInfo[i].key || pads_[i] != kActionInfo[i].pad) return false;
  return true;
}

// With the defaults Fire gives "F or Left Ctrl"; once it is bound to G the alternate is gone and
// the text is just "G".
std::string InputBindings::KeysText(Action a) const {
  std::string text(Label(KeyOf(a)));
  if (AlternateKeyOf(a) != kNoKey) text.append(" or ").append(Label(AlternateKeyOf(a)));
  return text;
}

std::string InputBindings::PadsText(Action a) const {
  std::string text(Label(PadOf(a)));
  if (AlternatePadOf(a) != kNoPad) text.append(" or ").append(Label(AlternatePadOf(a)));
  return text;
}

// [SECTION] rebinding

bool InputBindings::Clash(Action a, Action b) { return a != b && (Info(a).where & Info(b).where) != 0; }

bool InputBindings::Kept(Action a, Key k) {
  // No action may take these keys, nor the "none" value, so a binding can be replaced but not
  // emptied.
  if (k >= kNoKey || k == Key::F3 || k == Key::F4 || k == Key::F11) return true;
  // Actions read in menus can't take the keys that move the focus, or one press would both move
  // and act. Actions read only during a run may: steering uses Left and Right.
  return (Info(a).where & kMenus) && MovesMenuFocus(k);
}

bool InputBindings::Kept(Action a, PadButton b) { return b >= kNoPad || ((Info(a).where & kMenus) && MovesMenuFocus(b)); }

// Usually this is a swap. Binding Fire to Space gives up F; Launch held Space and clashes, so it
// receives F. Binding Confirm to Escape displaces both Pause and Back, and both receive Enter,
// which they may share as they don't clash with each other.
template <class T> InputBindings::Result InputBindings::Bind(Action a, T to, T* table) {
  if (a >= Action::Count || Kept(a, to)) return Result::Kept;
  const std::size_t at = Index(a);
  const T given = table[at];
  // Returns before Refresh, so the version doesn't change either.
  if (given == to) return Result::Unchanged;
  table[at] = to;
  // Whoever held it and may not share it moves: to the key given up, else home, else anywhere free.
  for (std::size_t i = 0; i < kActions; ++i) {
    const auto other = static_cast<Action>(i);
    // Holders that don't clash with a keep the key and go on sharing it.
    if (!Clash(a, other) || table[i] != to) continue;
    table[i] = None(table);  // out of its own way while it looks
    T next = given;
    // The key given up can be unusable for the other action. Binding SteerLeft to Enter gives up
    // Left, which Confirm may not take because it moves the menu focus; Confirm's home, Enter, has
    // just been taken as well, so the search below decides.
    if (!FreeFor(other, next, table)) next = Default(other, table);
    // Walks the enum from the start, skipping every action's default and alternate, and stops once
    // the candidate is free. In the SteerLeft case Up and Down are tried but refused for a menu
    // action, A is an alternate, and Confirm ends up on B.
    for (std::size_t k = 0; !FreeFor(other, next, table) && k < static_cast<std::size_t>(None(table)); ++k)
      if (!Spoken(static_cast<T>(k))) next = static_cast<T>(k);
    table[i] = next;
  }
  Refresh();
  return Result::Bound;
}

InputBindings::Result InputBindings::BindKey(Action a, Key k) { return Bind(a, k, keys_); }
InputBindings::Result InputBindings::BindPad(Action a, PadButton b) { return Bind(a, b, pads_); }

void InputBindings::Reset() {
  for (std::size_t i = 0; i < kActions; ++i) {
    keys_[i] = kActionInfo[i].key;
    pads_[i] = kActionInfo[i].pad;
  }
  Refresh();
}

void InputBindings::Refresh() {
  for (std::size_t i = 0; i < kActions; ++i) {
    const ActionInfo& info = kActionInfo[i];
    const auto a = static_cast<Action>(i);
    // An alternate works only while the main key is the default and no clashing action has the
    // alternate as its main key. Binding Fire to A displaces no main key, but SteerLeft loses its
    // alternate A here; it returns once Fire moves elsewhere.
    altKeys_[i] = keys_[i] == info.key && info.altKey != kNoKey && FreeFor(a, info.altKey, keys_) ? info.altKey : kNoKey;
    altPads_[i] = pads_[i] == info.pad && info.altPad != kNoPad && FreeFor(a, info.altPad, pads_) ? info.altPad : kNoPad;
  }
  // Rises on each rebuild, even when Reset finds the defaults already in place.
  ++version_;
}

// [SECTION] saved progress

std::string InputBindings::KeySetting(Action a) { return "Bind_" + std::string(Name(a)) + "_Key"; }
// For Fire the two settings are "Bind_Fire_Key" and "Bind_Fire_Pad".
std::string InputBindings::PadSetting(Action a) { return "Bind_" + std::string(Name(a)) + "_Pad"; }

void InputBindings::Load(const SavedPrefs& prefs) {
  // Starting from the defaults gives every action without a stored setting a binding, and makes
  // the result independent of what was bound before.
  Reset();
  for (std::size_t i = 0; i < kActions; ++i) {
    const auto a = static_cast<Action>(i);
    // keys_[i] may no longer be the default, since an earlier action can have displaced it. With a
    // saved swap of Fire on Space and Launch on F, loading Fire already moves Launch to F, and
    // Launch's own setting then changes nothing.
    LoadOne(prefs, *this, a, KeySetting(a), keys_[i], &InputBindings::BindKey);
    LoadOne(prefs, *this, a, PadSetting(a), pads_[i], &InputBindings::BindPad);
  }
  // Values written by hand can clash: the later one wins and the earlier moves, which is said.
  for (std::size_t i = 0; i < kActions; ++i) {
    const auto a = static_cast<Action>(i);
    Key k;
    // Runs after all bindings are in, as a later action can still displace an earlier one. Unknown
    // and refused names are skipped because LoadOne has already reported them.
    if (Parse(prefs.ViewString(KeySetting(a)), k) && !Kept(a, k) && k != keys_[i])
      Log::Error("controls: ", KeySetting(a), " names ", Name(k), ", also stored for another action; ", Name(keys_[i]),
                 " used");
    PadButton b;
    if (Parse(prefs.ViewString(PadSetting(a)), b) && !Kept(a, b) && b != pads_[i])
      Log::Error("controls: ", PadSetting(a), " names ", Name(b), ", also stored for another action; ", Name(pads_[i]),
                 " used");
  }
}

void InputBindings::Save(SavedPrefs& prefs) const {
  SavedPrefs::Batch all(prefs);
  // Only main bindings are written, defaults included; the alternates follow from them on loading.
  for (std::size_t i = 0; i < kActions; ++i) {
    const auto a = static_cast<Action>(i);
    prefs.SetString(KeySetting(a), Name(keys_[i]));
    prefs.SetString(PadSetting(a), Name(pads_[i]));
  }
}

// [SECTION] names

std::string_view InputBindings::Name(Action a) { return a < Action::Count ? Info(a).name : ""; }
std::string_view InputBindings::Label(Action a) { return a < Action::Count ? Info(a).label : ""; }
// Count is an ordinary value here, meaning no key, and would index past the table; hence the test
// before the lookup.
std::string_view InputBindings::Name(Key k) { return k < kNoKey ? kKeyNames[static_cast<std::size_t>(k)].name : ""; }
std::string_view InputBindings::Label(Key k) { return k < kNoKey ? kKeyNames[static_cast<std::size_t>(k)].label : ""; }
std::string_view InputBindings::Name(PadButton b) { return b < kNoPad ? kPadNames[static_cast<std::size_t>(b)].name : ""; }
std::string_view InputBindings::Label(PadButton b) {
  return b < kNoPad ? kPadNames[static_cast<std::size_t>(b)].label : "";
}

// Exact, case-sensitive match on name, not on label: "PageUp" is found, "Page Up" is not. out is
// left untouched on failure, so callers must test the result first.
bool InputBindings::Parse(std::string_view name, Key& out) {
  for (std::size_t i = 0; i < std::size(kKeyNames); ++i)
    if (name == kKeyNames[i].name) {
      out = static_cast<Key>(i);
      return true;
    }
  return false;
}

// Some names exist in both tables, such as "A" and "B"; the type of out decides whether the key or
// the pad button is meant.
bool InputBindings::Parse(std::string_view name, PadButton& out) {
  for (std::size_t i = 0; i < std::size(kPadNames); ++i)
    if (name == kPadNames[i].name) {
      out = static_cast<PadButton>(i);
      return true;
    }
  return false;
}
