/*
 * Holds back interstitials by two tests that Refusal makes in turn: whether a second run has
 * begun, and how much play Advance has added since Shown last zeroed it.
 */
#include "services/interstitial_cap.h"

#include <cmath>

namespace {
// "2:05": minutes and seconds, rounded up, as a player reads a wait.
std::string Clock(double seconds) {
  // Rounding comes before the split: 119.5 becomes 120 and reads 2:00, not 1:60.
  const long long whole = static_cast<long long>(std::ceil(seconds));
  const long long s = whole % 60;
  return std::to_string(whole / 60) + (s < 10 ? ":0" : ":") + std::to_string(s);
}
}  // namespace

void InterstitialCap::Advance(float playSeconds, std::uint64_t run) {
  if (playSeconds > 0) sinceShown_ += playSeconds;
  if (run == 0 || pastFirstRun_) return;
  // Id 0 never gets here, so it can mark "no run seen yet".
  if (firstRun_ == 0)
    firstRun_ = run;
  else if (run != firstRun_)
    pastFirstRun_ = true;
}

std::string InterstitialCap::Refusal() const {
  if (firstRunFree_ && !pastFirstRun_) return "frequency cap: no interstitial in the game's first run (nor before it)";
  if (sinceShown_ < every_)
    return "frequency cap: one interstitial per " + Clock(every_) + " of play, the next in " + Clock(every_ - sinceShown_);
  return {};
}

void InterstitialCap::Shown() { sinceShown_ = 0; }
