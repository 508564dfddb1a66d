// HeadlessLoop — the frame loop without a window: fixed frames of simulated time, as fast as the
// machine goes. Tests, the autoplay bot and the benchmarks run through it.
#pragma once

#include <cstdint>
#include <functional>

class Engine;

class HeadlessLoop {
 public:
  explicit HeadlessLoop(Engine& engine, float framesPerSecond = 60) : engine_(engine), fps_(framesPerSecond) {}
  float FrameSeconds() const { return 1.0f / fps_; }
  void RunFrames(std::uint64_t frames);     // stops early when the game asks to quit
  void RunSeconds(double seconds);          // frames until that much real time is simulated
  // Runs frames until done() holds (checked after each) or maxFrames pass; true when done.
  bool RunUntil(const std::function<bool()>& done, std::uint64_t maxFrames);

 private:
  Engine& engine_;
  float fps_;
};
