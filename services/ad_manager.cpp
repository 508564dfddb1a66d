#include "services/ad_manager.h"

#include "core/engine.h"
#include "core/event_counters.h"
#include "core/log.h"
#include "core/run_tape.h"
#include "core/saved_prefs.h"
#include "core/ui_button.h"
#include "menu/coin_collector.h"
#include "menu/run_payout.h"
#include "progress/coin_bank.h"
#include "run/brx_game_controller.h"
#include "services/qm_utils.h"

namespace {
constexpr int kFreeCoins = 100;
}  // namespace

void Ad_Manager::OnCreate() {
  if (!GetEngine().Tape().Playing()) Set_AdDisplay(1);  // a replay shows no advert for real
  if (UiButton* b = Button_2x.Get()) b->interactable = true;
}

// The banner this run asked for goes with the run.
void Ad_Manager::OnDestroy() {
  if (QMutils* hub = QMutils::instance.Get()) hub->DestroyBannerAd();
}

void Ad_Manager::Set_AdDisplay(int type) {
  QMutils* hub = QMutils::instance.Get();
  if (!hub) return;
  if (type == 0) hub->ShowInterstitialAD();
  if (type == 1) hub->ShowBannerAd();
}

void Ad_Manager::Set_RewardedAd(int type) {
  // A replay grants the reward where its run got it, from the file.
  if (GetEngine().Tape().Playing()) return;
  QMutils* hub = QMutils::instance.Get();
  if (!hub || !hub->IsRewardedVideoAvailable()) return;
  hub->ShowRewardedVideo([manager = Ref<Ad_Manager>(this), type](bool result) {
    Ad_Manager* m = manager.Get();
    if (!m || !result) return;
    m->GetEngine().Tape().RecordReward(m->Owner(), type);
    m->Reward_player(type);
  });
}

void Ad_Manager::Reward_player(int type) {
  SavedPrefs& prefs = GetEngine().Prefs();
  skulls = CoinBank(prefs).Balance();
  RunPayout* run = payout.Get();
  switch (type) {
    case 0:
      skulls = CoinBank(prefs).Add(kFreeCoins).value_or(skulls);
      if (Brixvale::BRXGameController* c = bRXGameController.Get()) c->PlayOnce(coinSound);
      GetEngine().Counters().Add("ad_rewards", "coins");
      break;
    case 1:
      // A reward that comes late (the run revived or paid out meanwhile) is not a second life.
      if (run && run->paid) {
        Log::Info("revive reward refused: this run is paid out already");
      } else if (Brixvale::BRXGameController* c = bRXGameController.Get()) {
        if (c->isGameOver) {
          c->Rewiveplayer_AD();
          GetEngine().Counters().Add("ad_rewards", "revive");
        } else
          Log::Info("revive reward refused: the run is not over");
      }
      break;
    case 2:
      if (run)
        run->PayDouble();
      else if (CoinCollector* w = coinCollector.Get())
        w->Give_2X();
      if (UiButton* b = Button_2x.Get()) b->interactable = false;
      GetEngine().Counters().Add("ad_rewards", "double_coins");
      break;
    default:
      break;
  }
}
