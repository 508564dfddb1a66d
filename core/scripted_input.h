// ScriptedInput — a timeline of input events by frame, for tests and recorded play.
//
//   ScriptedInput script;
//   script.HoldKey(Key::Right, 10, 30);      // held from frame 10 up to frame 30
//   script.TapButton("Cancel", 40);
//   engine.SetInputSource(&script);
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/input.h"

class ScriptedInput : public InputSource {
 public:
  void At(std::uint64_t frame, std::function<void(Input&)> action);   // any write, at that frame
  void HoldKey(Key k, std::uint64_t from, std::uint64_t until);        // down at from, up at until
  void TapKey(Key k, std::uint64_t frame);                             // down and up between frames
  void HoldButton(std::string name, std::uint64_t from, std::uint64_t until);
  void TapButton(std::string name, std::uint64_t frame);
  void Click(Vec2 pixels, std::uint64_t frame);                        // pointer down, up next frame

  void Feed(Input& input, std::uint64_t frame) override;

 private:
  struct Event {
    std::uint64_t frame;
    std::function<void(Input&)> action;
  };
  std::vector<Event> events_;
};
