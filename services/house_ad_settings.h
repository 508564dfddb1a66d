// HouseAdSettings — how the house adverts behave: how often and how fast they load, how long a
// card keeps its close control back, and the interstitials' frequency cap. Seconds are real
// seconds (a held game does not slow them), except the cap's, which are seconds of play
// (InterstitialCap).
#pragma once

struct HouseAdSettings {
  float fill = 0.9f;                  // share of loads that succeed, 0 … 1 (0: all fail, 1: all fill)
  float loadDelay = 1.0f;             // seconds a load takes
  float interstitialCloseAfter = 2;   // seconds before an interstitial's close control shows
  float rewardedSeconds = 5;          // a rewarded video's countdown to its reward
  float appOpenCloseAfter = 1;        // seconds before the app-open card's close control shows
  float interstitialEvery = 180;      // seconds of play from one interstitial to the next (0: no wait)
  bool interstitialFirstRunFree = true;  // none in the game's first run
};
