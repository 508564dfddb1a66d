/*
 * Schedules each request by operation name, so the string given to Invoke must match a BRX_OP
 * entry; the placements are looked up only once the delay is over.
 */
#include "services/basic_ui.h"

#include "services/ads.h"

void BasicUI::PlayInterstitialAd_Primary() { Invoke("PrimaryInterstitial_Ad", kDelay); }
void BasicUI::PlayInterstitialAd_Secondary() { Invoke("SecondaryInterstitial_Ad", kDelay); }

void BasicUI::PrimaryInterstitial_Ad() {
  if (Ads* ads = Ads::instance.Get()) ads->Interstitial_Ad();
}

void BasicUI::SecondaryInterstitial_Ad() {
  if (Ads* ads = Ads::instance.Get()) ads->SecondaryInterstitial_Ad();
}
