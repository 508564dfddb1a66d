// FrameTime — the engine's clock of frames and physics steps.
//
// deltaTime is the scaled length of this frame: real time × timeScale, capped at maximumDeltaTime.
// Inside a physics step it reads fixedDeltaTime instead, so a timer counted down "by the frame
// time" in OnPhysicsStep counts physics steps. timeScale 0 pauses everything that counts it.
// timeScale is the effective scale: 0 while the engine holds time (Engine::HoldTime), the game's
// own (Engine::TimeScale) otherwise.
//
// The limits below are the engine's for whatever sets the clocks (the game, a replay file): a
// physics step within its bounds, a time scale up to a hundredfold, a real frame of up to 1e6 s (a
// machine asleep for days).
#pragma once

#include <cmath>
#include <cstdint>

struct FrameTime {
  static constexpr float kShortestFixedStep = 0.0005f;  // a physics step is longer than this
  static constexpr float kLongestFixedStep = 10;        // and shorter than this
  static constexpr float kLargestTimeScale = 100;
  static constexpr float kLongestRealStep = 1e6f;
  static constexpr float kLongestFrame = 1.0f / 3.0f;  // of scaled time
  // A real frame's length as the engine takes it: never negative, never endless.
  static float RealStep(float seconds) {
    return std::isfinite(seconds) ? std::fmin(std::fmax(0.0f, seconds), kLongestRealStep) : 0.0f;
  }

  float deltaTime = 0;                  // seconds of scaled time (physics step length inside one)
  float frameDeltaTime = 0;             // seconds of scaled time of the frame, wherever read
  float unscaledDeltaTime = 0;          // real seconds of the frame
  float timeScale = 1;                  // effective: 0 pauses, and reads 0 while time is held
  float fixedDeltaTime = 0.02f;         // physics step length, scaled seconds
  float maximumDeltaTime = kLongestFrame;  // cap on a frame's scaled length
  double time = 0;                      // scaled seconds since start, at this frame
  double unscaledTime = 0;              // real seconds since start
  double fixedTime = 0;                 // scaled seconds of physics stepped so far
  std::uint64_t frameCount = 0;         // frames ticked so far (1 during the first)
  bool inPhysicsStep = false;           // true while OnPhysicsStep and contacts run
};
