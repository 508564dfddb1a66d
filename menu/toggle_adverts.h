// ToggleAdverts — the player's say over the adverts they did not ask for (interstitials, banners,
// the app-open advert): stored as "AdvertsOn" (1 on, also when absent; 0 off) for the ad
// networks to read, and shown by dimming its button. Rewarded videos stay behind their buttons.
#pragma once

#include "core/behaviour.h"

class UiImage;

class ToggleAdverts : public Behaviour {
 public:
  Ref<UiImage> image;  // dimmed while adverts are off
  bool advertsOn = true;

  void OnCreate() override;
  void Toggle();
  BRX_NAMED_OPS(BRX_OP(ToggleAdverts, Toggle))

 private:
  void Show();
};
