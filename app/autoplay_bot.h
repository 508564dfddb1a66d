// AutoplayBot — plays the run through its controls, from what it sees on the street: steers
// around obstacles, road blocks and civilians, rams zombies, takes fuel and health when low, holds
// the trigger while the gun has a target, fires the launcher when it is ready, shocks clinging
// zombies off, revives with score when it can, and collects the coins before restarting.
//
// It is an input source: it steers and fights through the input a pad would give (the on-screen
// controls follow it) and taps the game-over screen's buttons with the pointer, so every decision
// goes through the same widgets a player uses.
#pragma once

#include <cstdint>
#include <vector>

#include "core/input.h"
#include "core/maths.h"

class Engine;
class SceneObject;
class UiButton;

class AutoplayBot : public InputSource {
 public:
  explicit AutoplayBot(Engine& engine);
  void Feed(Input& input, std::uint64_t frame) override;

  std::uint64_t Decisions() const { return decisions_; }
  int maxRevivesPerRun = 2;   // then it cashes the run in
  int reactionFrames = 5;     // it looks again every few frames, as a player would

 private:
  enum class Steer { None, Left, Right };
  float ChooseLane(const SceneObject& vehicle, float speed, float fuelShare, float healthShare);
  void SteerTo(Input& input, Steer want);
  void Fight(Input& input, std::uint64_t frame);  // shoot, launch, shock
  bool ClickWhenReady(Input& input, UiButton* button, std::uint64_t frame);
  Vec2 ScreenPoint(const SceneObject& widget) const;

  Engine& engine_;
  Steer holding_ = Steer::None;
  std::uint64_t nextClickFrame_ = 0;
  bool pointerDown_ = false;
  std::uint64_t decisions_ = 0;
  const void* run_ = nullptr;  // the controller of the run being played
  int revives_ = 0;
  Steer decided_ = Steer::None;
  const char* tap_ = nullptr;  // a combat control to tap next
  std::uint64_t nextTapFrame_ = 0;
  std::vector<SceneObject*> seen_;
  std::vector<SceneObject*> pickups_;
};
