// BasicUI — button hooks that ask the placements for an interstitial a moment after the press,
// so the click's own feedback is seen first.
#pragma once

#include "core/behaviour.h"

class BasicUI : public Behaviour {
 public:
  static constexpr float kDelay = 0.3f;
  void PlayInterstitialAd_Primary();    // the mediation network's, 0.3 s later
  void PlayInterstitialAd_Secondary();  // the mobile ads SDK's, 0.3 s later
  BRX_NAMED_OPS(BRX_OP(BasicUI, PlayInterstitialAd_Primary), BRX_OP(BasicUI, PlayInterstitialAd_Secondary),
                BRX_OP(BasicUI, PrimaryInterstitial_Ad), BRX_OP(BasicUI, SecondaryInterstitial_Ad))

 private:
  void PrimaryInterstitial_Ad();
  void SecondaryInterstitial_Ad();
};
