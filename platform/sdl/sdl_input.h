// SdlInput — keyboard, mouse, touch and gamepads into the engine's Input.
//
// Keys come from key events (repeats ignored), so a tap between two frames still counts. Touches
// also arrive as mouse events from SDL; those duplicates are dropped. Text input is on only while
// an input field has the focus; then the letter keys and Space type into it and do not drive,
// fire or move the focus.
#pragma once

#include <vector>

#include "core/maths.h"

union SDL_Event;
struct _SDL_GameController;
class Input;

class SdlInput {
 public:
  SdlInput();
  ~SdlInput();
  // Takes one event; returns true when it was an input event.
  bool Handle(const SDL_Event& e, Input& input, Vec2 pixelsPerPoint, Vec2 drawable);
  void SetTextEntry(bool on);  // an input field has the focus
  int Gamepads() const { return static_cast<int>(pads_.size()); }

 private:
  std::vector<_SDL_GameController*> pads_;
  Vec2 stick_{0};
  bool textEntry_ = false;
};
