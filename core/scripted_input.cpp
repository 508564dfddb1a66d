/*
 * Keeps a list of frame-stamped writes and replays them into an Input. The hold, tap and click
 * calls just add entries through At; no Input is touched until Feed runs with a matching frame
 * number. Feed leaves the list as it is, so feeding the same frame twice repeats its writes.
 */
#include "core/scripted_input.h"

void ScriptedInput::At(std::uint64_t frame, std::function<void(Input&)> action) {
  events_.push_back({frame, std::move(action)});
}

void ScriptedInput::HoldKey(Key k, std::uint64_t from, std::uint64_t until) {
  At(from, [k](Input& in) { in.SetKey(k, true); });
  At(until, [k](Input& in) { in.SetKey(k, false); });
}

void ScriptedInput::TapKey(Key k, std::uint64_t frame) {
  At(frame, [k](Input& in) {
    in.SetKey(k, true);
    in.SetKey(k, false);
  });
}

void ScriptedInput::HoldButton(std::string name, std::uint64_t from, std::uint64_t until) {
  At(from, [name](Input& in) { in.SetVirtualButton(name, true); });
  At(until, [name](Input& in) { in.SetVirtualButton(name, false); });
}

void ScriptedInput::TapButton(std::string name, std::uint64_t frame) {
  At(frame, [name](Input& in) {
    in.SetVirtualButton(name, true);
    in.SetVirtualButton(name, false);
  });
}

void ScriptedInput::Click(Vec2 pixels, std::uint64_t frame) {
  At(frame, [pixels](Input& in) { in.SetPointer(pixels, true); });
  At(frame + 1, [pixels](Input& in) { in.SetPointer(pixels, false); });
}

void ScriptedInput::Feed(Input& input, std::uint64_t frame) {
  // Entries of one frame run in the order they were added: HoldKey(k, 10, 20) followed by
  // HoldKey(k, 20, 30) leaves k down at frame 20, while the reverse order would leave it up.
  for (const auto& e : events_)
    if (e.frame == frame) e.action(input);
}
