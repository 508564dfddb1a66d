// RunAdverts — what the run asks of the scene's advert placements (Ads, with the services above
// the run): the interstitial after a road block ends the run.
#pragma once

#include "core/behaviour.h"

class RunAdverts : public Behaviour {
 public:
  virtual void SecondaryInterstitial_Ad() = 0;
};
