/*
 * Translates SDL events into calls on the engine's Input, one event per Handle call. Small lookup
 * functions map SDL's key and button codes to the engine's, and positions are scaled to drawable
 * pixels on the way. Between events the object remembers the open gamepads, the last stick
 * position and whether a field is taking text. SetTextEntry switches that last state, which
 * decides whether a key press reaches the game or only types.
 */
#include "platform/sdl/sdl_input.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "core/input.h"
#include "core/log.h"

namespace {
// Maps a physical key position, not the letter printed on it, so the result does not change with
// the keyboard layout. Returns false and leaves out untouched for a key the engine has no name
// for.
bool KeyOf(SDL_Scancode code, Key& out) {
  // Runs of neighbours in both tables.
  struct Run {
    // Both ends belong to the run, and key is what first maps to.
    SDL_Scancode first, last;
    Key key;
  };
  // The digit runs start at 1 because SDL places 0 after 9, on the main row and the keypad alike;
  // both zeros are mapped in the switch.
  static constexpr Run kRuns[] = {
      {SDL_SCANCODE_A, SDL_SCANCODE_Z, Key::A},
      {SDL_SCANCODE_1, SDL_SCANCODE_9, Key::Num1},
      {SDL_SCANCODE_F1, SDL_SCANCODE_F12, Key::F1},
      {SDL_SCANCODE_KP_1, SDL_SCANCODE_KP_9, Key::Keypad1},
  };
  for (const Run& r : kRuns)
    if (code >= r.first && code <= r.last) {
      // SDL_SCANCODE_C lies two after A, so it gives the value two after Key::A. This holds only
      // while Key lists each run unbroken and in SDL's order.
      out = static_cast<Key>(static_cast<int>(r.key) + (code - r.first));
      return true;
    }
  switch (code) {
    case SDL_SCANCODE_LEFT: out = Key::Left; return true;
    case SDL_SCANCODE_RIGHT: out = Key::Right; return true;
    case SDL_SCANCODE_UP: out = Key::Up; return true;
    case SDL_SCANCODE_DOWN: out = Key::Down; return true;
    case SDL_SCANCODE_0: out = Key::Num0; return true;
    case SDL_SCANCODE_RETURN:
    // The two Enter keys are one key to the engine.
    case SDL_SCANCODE_KP_ENTER: out = Key::Enter; return true;
    case SDL_SCANCODE_ESCAPE: out = Key::Escape; return true;
    case SDL_SCANCODE_SPACE: out = Key::Space; return true;
    case SDL_SCANCODE_TAB: out = Key::Tab; return true;
    case SDL_SCANCODE_BACKSPACE: out = Key::Backspace; return true;
    case SDL_SCANCODE_CAPSLOCK: out = Key::CapsLock; return true;
    case SDL_SCANCODE_LSHIFT: out = Key::LeftShift; return true;
    case SDL_SCANCODE_RSHIFT: out = Key::RightShift; return true;
    case SDL_SCANCODE_LCTRL: out = Key::LeftCtrl; return true;
    case SDL_SCANCODE_RCTRL: out = Key::RightCtrl; return true;
    case SDL_SCANCODE_LALT: out = Key::LeftAlt; return true;
    case SDL_SCANCODE_RALT: out = Key::RightAlt; return true;
    case SDL_SCANCODE_INSERT: out = Key::Insert; return true;
    case SDL_SCANCODE_DELETE: out = Key::Delete; return true;
    case SDL_SCANCODE_HOME: out = Key::Home; return true;
    case SDL_SCANCODE_END: out = Key::End; return true;
    case SDL_SCANCODE_PAGEUP: out = Key::PageUp; return true;
    case SDL_SCANCODE_PAGEDOWN: out = Key::PageDown; return true;
    case SDL_SCANCODE_MINUS: out = Key::Minus; return true;
    case SDL_SCANCODE_EQUALS: out = Key::Equals; return true;
    case SDL_SCANCODE_LEFTBRACKET: out = Key::LeftBracket; return true;
    case SDL_SCANCODE_RIGHTBRACKET: out = Key::RightBracket; return true;
    case SDL_SCANCODE_BACKSLASH: out = Key::Backslash; return true;
    case SDL_SCANCODE_SEMICOLON: out = Key::Semicolon; return true;
    case SDL_SCANCODE_APOSTROPHE: out = Key::Apostrophe; return true;
    case SDL_SCANCODE_GRAVE: out = Key::Grave; return true;
    case SDL_SCANCODE_COMMA: out = Key::Comma; return true;
    case SDL_SCANCODE_PERIOD: out = Key::Period; return true;
    case SDL_SCANCODE_SLASH: out = Key::Slash; return true;
    case SDL_SCANCODE_KP_0: out = Key::Keypad0; return true;
    case SDL_SCANCODE_KP_PLUS: out = Key::KeypadPlus; return true;
    case SDL_SCANCODE_KP_MINUS: out = Key::KeypadMinus; return true;
    case SDL_SCANCODE_KP_MULTIPLY: out = Key::KeypadMultiply; return true;
    case SDL_SCANCODE_KP_DIVIDE: out = Key::KeypadDivide; return true;
    case SDL_SCANCODE_KP_PERIOD: out = Key::KeypadPeriod; return true;
    default: return false;
  }
}

// Same contract as KeyOf: false means no match, and out is then not set. The triggers are not here
// because SDL reports them as axes, which Handle turns into buttons.
bool PadOf(Uint8 button, PadButton& out) {
  switch (button) {
    case SDL_CONTROLLER_BUTTON_A: out = PadButton::A; return true;
    case SDL_CONTROLLER_BUTTON_B: out = PadButton::B; return true;
    case SDL_CONTROLLER_BUTTON_X: out = PadButton::X; return true;
    case SDL_CONTROLLER_BUTTON_Y: out = PadButton::Y; return true;
    case SDL_CONTROLLER_BUTTON_START: out = PadButton::Start; return true;
    case SDL_CONTROLLER_BUTTON_BACK: out = PadButton::Back; return true;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT: out = PadButton::DpadLeft; return true;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: out = PadButton::DpadRight; return true;
    case SDL_CONTROLLER_BUTTON_DPAD_UP: out = PadButton::DpadUp; return true;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN: out = PadButton::DpadDown; return true;
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: out = PadButton::LeftShoulder; return true;
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: out = PadButton::RightShoulder; return true;
    case SDL_CONTROLLER_BUTTON_LEFTSTICK: out = PadButton::LeftStick; return true;
    case SDL_CONTROLLER_BUTTON_RIGHTSTICK: out = PadButton::RightStick; return true;
    default: return false;
  }
}

// Keys that also type a character: while a field takes text they only type.
bool TypesText(Key k) {
  // The ranges rest on the order of the Key enum: a key added between their ends is withheld from
  // the game while a field takes text, and one added outside them is not.
  return (k >= Key::A && k <= Key::Num9) || k == Key::Space || (k >= Key::Minus && k <= Key::KeypadPeriod);
}

// A raw 8191 is just under a quarter and gives 0, while 8192 gives about 0.25, so the value jumps
// at the edge of the dead zone. The clamp is for −32768, which divides to slightly less than −1.
float Axis(Sint16 raw) {
  const float v = static_cast<float>(raw) / 32767.0f;
  return std::fabs(v) < 0.25f ? 0.0f : std::clamp(v, -1.0f, 1.0f);  // dead zone
}
}  // namespace

// SDL2 can start with text input already on; stopping it makes SDL agree with textEntry_, which
// begins false.
SdlInput::SdlInput() { SDL_StopTextInput(); }

// Pads must be closed while SDL is still running, so this object has to go before SDL_Quit.
SdlInput::~SdlInput() {
  for (auto* p : pads_) SDL_GameControllerClose(p);
}

void SdlInput::SetTextEntry(bool on) {
  // The caller repeats the current state each frame; SDL is told only when it changes.
  if (on == textEntry_) return;
  textEntry_ = on;
  if (on)
    SDL_StartTextInput();
  else
    SDL_StopTextInput();
}

// perPoint turns window points into pixels for the mouse, and drawable is the size in pixels that
// touches are scaled by. Events that are recognised but deliberately dropped also return true.
bool SdlInput::Handle(const SDL_Event& e, Input& input, Vec2 perPoint, Vec2 drawable) {
  switch (e.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      // A held key sends repeated downs; dropping them leaves one press per real press.
      if (e.key.repeat) return true;
      Key k;
      // Releases always pass, so that a key held when a field took the focus does not stay down.
      const bool typed = textEntry_ && e.type == SDL_KEYDOWN;
      // With a field open, pressing A skips SetKey and arrives as SDL_TEXTINPUT instead, while
      // letting go of A still calls SetKey with false. Keys outside TypesText go through either
      // way.
      if (KeyOf(e.key.keysym.scancode, k) && !(typed && TypesText(k))) input.SetKey(k, e.type == SDL_KEYDOWN);
      return true;
    }
    case SDL_TEXTINPUT:
      if (textEntry_) input.TypeText(e.text.text);
      return true;
    case SDL_MOUSEMOTION:
      if (e.motion.which == SDL_TOUCH_MOUSEID) return true;
      // At two pixels per point, a mouse at (400, 300) is passed on as (800, 600). Motion reports
      // the left button too, so a drag stays down while it moves.
      input.SetPointer(Vec2{static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)} * perPoint,
                       (e.motion.state & SDL_BUTTON_LMASK) != 0);
      return true;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      // Other mouse buttons are dropped, since the pointer has a single pressed state.
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) return true;
      input.SetPointer(Vec2{static_cast<float>(e.button.x), static_cast<float>(e.button.y)} * perPoint,
                       e.type == SDL_MOUSEBUTTONDOWN);
      return true;
    case SDL_FINGERDOWN:
      // SDL gives finger positions as shares of the window from 0 to 1, so x 0.5 on a drawable
      // 1280 wide becomes 640.
      input.TouchBegan(static_cast<int>(e.tfinger.fingerId), Vec2{e.tfinger.x, e.tfinger.y} * drawable);
      return true;
    case SDL_FINGERMOTION:
      input.TouchMoved(static_cast<int>(e.tfinger.fingerId), Vec2{e.tfinger.x, e.tfinger.y} * drawable);
      return true;
    case SDL_FINGERUP:
      input.TouchEnded(static_cast<int>(e.tfinger.fingerId), Vec2{e.tfinger.x, e.tfinger.y} * drawable);
      return true;
    case SDL_CONTROLLERDEVICEADDED:
      // Here which is a device index, while in the removal event it is an instance id; the two are
      // not interchangeable.
      if (SDL_GameController* pad = SDL_GameControllerOpen(e.cdevice.which)) {
        pads_.push_back(pad);
        Log::Info("gamepad connected: ", SDL_GameControllerName(pad) ? SDL_GameControllerName(pad) : "unnamed");
      }
      return true;
    case SDL_CONTROLLERDEVICEREMOVED: {
      SDL_GameController* pad = SDL_GameControllerFromInstanceID(e.cdevice.which);
      if (pad) {
        // Taken off the list before closing, so the destructor does not close it a second time.
        std::erase(pads_, pad);
        SDL_GameControllerClose(pad);
      }
      // A pad pulled out with its stick pushed sends no event to centre it, so the stick would
      // otherwise stay pushed.
      stick_ = Vec2{0};
      input.SetPadStick(stick_);
      return true;
    }
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
      PadButton b;
      // b has a value only when PadOf returns true.
      if (PadOf(e.cbutton.button, b)) input.SetPadButton(b, e.type == SDL_CONTROLLERBUTTONDOWN);
      return true;
    }
    case SDL_CONTROLLERAXISMOTION:
      // Each axis comes in its own event, so stick_ keeps the other one and the pair is always
      // sent whole.
      if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX) stick_.x = Axis(e.caxis.value);
      if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY) stick_.y = -Axis(e.caxis.value);  // SDL's y points down
      // The triggers are axes to SDL; as buttons they count from half-way down.
      if (e.caxis.axis == SDL_CONTROLLER_AXIS_TRIGGERLEFT) input.SetPadButton(PadButton::LeftTrigger, e.caxis.value > 16384);
      if (e.caxis.axis == SDL_CONTROLLER_AXIS_TRIGGERRIGHT) input.SetPadButton(PadButton::RightTrigger, e.caxis.value > 16384);
      input.SetPadStick(stick_);
      return true;
    default: return false;
  }
}
