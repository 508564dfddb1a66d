// InterstitialCap — the frequency cap the house networks put on interstitials, as real ad
// networks cap them: none in the first run after the game starts, then at most one per
// `everySeconds` of play.
//
// Play is game time (Time().deltaTime: a paused run, a held game and an advert on screen count
// nothing; headless, simulated time), counted across scenes from the game's start and again from
// each interstitial shown. A run is one run controller (BRXGameController) from its first frame:
// a revive stays in it, a restart or a run from the menu is the next one. Rewarded videos, the
// title card, banners and the offerwall are not capped: the player asks for them or they cover
// nothing.
#pragma once

#include <cstdint>
#include <string>

class InterstitialCap {
 public:
  // everySeconds 0 and firstRunFree false: no cap.
  InterstitialCap(float everySeconds, bool firstRunFree) : every_(everySeconds), firstRunFree_(firstRunFree) {}

  // Each frame: the game time it took and the run now on (its controller's id, 0 for none).
  void Advance(float playSeconds, std::uint64_t run);
  // Empty while an interstitial may fill; otherwise why it may not, for the no-fill's line.
  std::string Refusal() const;
  void Shown();  // one went up: the next waits everySeconds of play

  double PlaySinceShown() const { return sinceShown_; }

 private:
  float every_;
  bool firstRunFree_;
  double sinceShown_ = 0;
  std::uint64_t firstRun_ = 0;  // the first run's controller, once one came
  bool pastFirstRun_ = false;
};
