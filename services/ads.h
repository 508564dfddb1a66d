// Ads — the scene's placement point for interstitials, reached through Ads::instance (the run
// controller is handed the run scene's as its RunAdverts, for the road block's). Every new
// one asks the services hub to load a mediation interstitial; the first of a scene registers
// itself, a second removes its own behaviour.
#pragma once

#include "run/run_adverts.h"

class Ads : public RunAdverts {
 public:
  static inline Ref<Ads> instance;  // the registered placements

  void OnCreate() override;
  void OnEnable() override;
  void OnDestroy() override;
  void Load_Interstitial_Ad();      // a mediation interstitial, loaded and not shown
  void Interstitial_Ad();           // shows a mediation interstitial, with a log line
  void Button_Interstitial();       // the same, without one
  void SecondaryInterstitial_Ad() override;  // the mobile ads SDK's interstitial
  void RewAds();                    // a rewarded video that grants nothing
  BRX_NAMED_OPS(BRX_OP(Ads, Load_Interstitial_Ad), BRX_OP(Ads, Interstitial_Ad), BRX_OP(Ads, Button_Interstitial),
                BRX_OP(Ads, SecondaryInterstitial_Ad), BRX_OP(Ads, RewAds))
};
