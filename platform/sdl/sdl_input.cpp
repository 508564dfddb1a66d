#include "platform/sdl/sdl_input.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "core/input.h"
#include "core/log.h"

namespace {
bool KeyOf(SDL_Scancode code, Key& out) {
  switch (code) {
    case SDL_SCANCODE_LEFT: out = Key::Left; return true;
    case SDL_SCANCODE_RIGHT: out = Key::Right; return true;
    case SDL_SCANCODE_UP: out = Key::Up; return true;
    case SDL_SCANCODE_DOWN: out = Key::Down; return true;
    case SDL_SCANCODE_A: out = Key::A; return true;
    case SDL_SCANCODE_D: out = Key::D; return true;
    case SDL_SCANCODE_W: out = Key::W; return true;
    case SDL_SCANCODE_S: out = Key::S; return true;
    case SDL_SCANCODE_Q: out = Key::Q; return true;
    case SDL_SCANCODE_E: out = Key::E; return true;
    case SDL_SCANCODE_F: out = Key::F; return true;
    case SDL_SCANCODE_RETURN:
    case SDL_SCANCODE_KP_ENTER: out = Key::Enter; return true;
    case SDL_SCANCODE_ESCAPE: out = Key::Escape; return true;
    case SDL_SCANCODE_SPACE: out = Key::Space; return true;
    case SDL_SCANCODE_LCTRL: out = Key::LeftCtrl; return true;
    case SDL_SCANCODE_BACKSPACE: out = Key::Backspace; return true;
    case SDL_SCANCODE_TAB: out = Key::Tab; return true;
    case SDL_SCANCODE_LSHIFT: out = Key::LeftShift; return true;
    case SDL_SCANCODE_RSHIFT: out = Key::RightShift; return true;
    case SDL_SCANCODE_F3: out = Key::F3; return true;
    case SDL_SCANCODE_F4: out = Key::F4; return true;
    case SDL_SCANCODE_F11: out = Key::F11; return true;
    default: return false;
  }
}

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
    default: return false;
  }
}

// Keys that also type a character: while a field takes text they only type.
bool TypesText(Key k) {
  switch (k) {
    case Key::A: case Key::D: case Key::W: case Key::S: case Key::Q: case Key::E: case Key::F: case Key::Space:
      return true;
    default: return false;
  }
}

float Axis(Sint16 raw) {
  const float v = static_cast<float>(raw) / 32767.0f;
  return std::fabs(v) < 0.25f ? 0.0f : std::clamp(v, -1.0f, 1.0f);  // dead zone
}
}  // namespace

SdlInput::SdlInput() { SDL_StopTextInput(); }

SdlInput::~SdlInput() {
  for (auto* p : pads_) SDL_GameControllerClose(p);
}

void SdlInput::SetTextEntry(bool on) {
  if (on == textEntry_) return;
  textEntry_ = on;
  if (on)
    SDL_StartTextInput();
  else
    SDL_StopTextInput();
}

bool SdlInput::Handle(const SDL_Event& e, Input& input, Vec2 perPoint, Vec2 drawable) {
  switch (e.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      if (e.key.repeat) return true;
      Key k;
      // Releases always pass, so that a key held when a field took the focus does not stay down.
      const bool typed = textEntry_ && e.type == SDL_KEYDOWN;
      if (KeyOf(e.key.keysym.scancode, k) && !(typed && TypesText(k))) input.SetKey(k, e.type == SDL_KEYDOWN);
      return true;
    }
    case SDL_TEXTINPUT:
      if (textEntry_) input.TypeText(e.text.text);
      return true;
    case SDL_MOUSEMOTION:
      if (e.motion.which == SDL_TOUCH_MOUSEID) return true;
      input.SetPointer(Vec2{static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)} * perPoint,
                       (e.motion.state & SDL_BUTTON_LMASK) != 0);
      return true;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) return true;
      input.SetPointer(Vec2{static_cast<float>(e.button.x), static_cast<float>(e.button.y)} * perPoint,
                       e.type == SDL_MOUSEBUTTONDOWN);
      return true;
    case SDL_FINGERDOWN:
      input.TouchBegan(static_cast<int>(e.tfinger.fingerId), Vec2{e.tfinger.x, e.tfinger.y} * drawable);
      return true;
    case SDL_FINGERMOTION:
      input.TouchMoved(static_cast<int>(e.tfinger.fingerId), Vec2{e.tfinger.x, e.tfinger.y} * drawable);
      return true;
    case SDL_FINGERUP:
      input.TouchEnded(static_cast<int>(e.tfinger.fingerId), Vec2{e.tfinger.x, e.tfinger.y} * drawable);
      return true;
    case SDL_CONTROLLERDEVICEADDED:
      if (SDL_GameController* pad = SDL_GameControllerOpen(e.cdevice.which)) {
        pads_.push_back(pad);
        Log::Info("gamepad connected: ", SDL_GameControllerName(pad) ? SDL_GameControllerName(pad) : "unnamed");
      }
      return true;
    case SDL_CONTROLLERDEVICEREMOVED: {
      SDL_GameController* pad = SDL_GameControllerFromInstanceID(e.cdevice.which);
      if (pad) {
        std::erase(pads_, pad);
        SDL_GameControllerClose(pad);
      }
      stick_ = Vec2{0};
      input.SetPadStick(stick_);
      return true;
    }
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
      PadButton b;
      if (PadOf(e.cbutton.button, b)) input.SetPadButton(b, e.type == SDL_CONTROLLERBUTTONDOWN);
      return true;
    }
    case SDL_CONTROLLERAXISMOTION:
      if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX) stick_.x = Axis(e.caxis.value);
      if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY) stick_.y = -Axis(e.caxis.value);  // SDL's y points down
      input.SetPadStick(stick_);
      return true;
    default: return false;
  }
}
