// Ad_Manager — the run scene's rewarded adverts: shows the mediation banner when it is created,
// offers a rewarded video per reward type and grants the reward when the video closes.
//
// Reward types: 0 = 100 coins, 1 = revive, 2 = double coins; any other grants nothing.
// Display types: 0 = a mediation interstitial, 1 = the mediation banner; any other shows nothing.
#pragma once

#include "core/behaviour.h"

class CoinCollector;
class RunPayout;
class UiButton;
struct AudioClip;
namespace Brixvale {
class BRXGameController;
}

class Ad_Manager : public Behaviour {
 public:
  int skulls = 0;  // the balance as the last reward read or wrote it
  Ref<Brixvale::BRXGameController> bRXGameController;
  Ref<CoinCollector> coinCollector;
  Ref<UiButton> Button_2x;  // the double-coins control, may be left empty
  // The run's payout rule, when the screen has one: the double-coins reward then replaces the
  // plain payout instead of adding to it, and a run already paid is not revived.
  Ref<RunPayout> payout;
  const AudioClip* coinSound = nullptr;  // the free coins arriving, played by the run controller

  void OnCreate() override;
  void OnDestroy() override;
  void Set_AdDisplay(int type);
  void Set_RewardedAd(int type);  // a video, if one is available now; the reward when it closes
  void Reward_player(int type);   // the reward at once, without an advert
  BRX_NAMED_OPS(BRX_OP(Ad_Manager, Set_AdDisplay), BRX_OP(Ad_Manager, Set_RewardedAd),
                BRX_OP(Ad_Manager, Reward_player))
};
