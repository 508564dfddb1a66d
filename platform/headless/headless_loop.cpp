/*
 * Drives the engine by ticking it with one constant frame time, checking for a quit request before
 * each tick.
 */
#include "platform/headless/headless_loop.h"

#include <cmath>

#include "core/engine.h"

void HeadlessLoop::RunFrames(std::uint64_t frames) {
  for (std::uint64_t i = 0; i < frames && !engine_.QuitRequested(); ++i) engine_.Tick(FrameSeconds());
}

void HeadlessLoop::RunSeconds(double seconds) {
  // Rounds to whole frames: 0.5 seconds at 60 gives 30. Negative times run none.
  RunFrames(static_cast<std::uint64_t>(std::llround(std::max(0.0, seconds) * fps_)));
}

bool HeadlessLoop::RunUntil(const std::function<bool()>& done, std::uint64_t maxFrames) {
  for (std::uint64_t i = 0; i < maxFrames && !engine_.QuitRequested(); ++i) {
    engine_.Tick(FrameSeconds());
    if (done()) return true;
  }
  return false;
}
