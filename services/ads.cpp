/*
 * Passes advert requests on to the services hub, looked up at each call, so without a hub they do
 * nothing. The first instance to be created holds the shared reference that other behaviours use.
 */
#include "services/ads.h"

#include "core/log.h"
#include "services/qm_utils.h"

void Ads::OnCreate() {
  Load_Interstitial_Ad();  // a second one asks too, before it goes
  if (Ads* other = instance.Get(); other && other != this) {
    RemoveFromObject();
    return;
  }
  instance = this;
}

void Ads::OnEnable() { Load_Interstitial_Ad(); }

void Ads::OnDestroy() {
  // Only the registered instance clears the reference; a duplicate being removed must leave the
  // first one registered.
  if (instance.Get() == this) instance.Reset();
}

void Ads::Load_Interstitial_Ad() {
  if (QMutils* hub = QMutils::instance.Get()) hub->LoadInterstitialAD();
}

void Ads::Interstitial_Ad() {
  Log::Info("Interstitial Ad");
  if (QMutils* hub = QMutils::instance.Get()) hub->ShowInterstitialAD();
}

void Ads::Button_Interstitial() {
  if (QMutils* hub = QMutils::instance.Get()) hub->ShowInterstitialAD();
}

void Ads::SecondaryInterstitial_Ad() {
  Log::Info("Interstitial Ad");
  if (QMutils* hub = QMutils::instance.Get()) hub->ShowSecondaryInterstitialAd();
}

void Ads::RewAds() {
  if (QMutils* hub = QMutils::instance.Get()) hub->ShowRewardedVideo([](bool) {});
}
