#include "menu/run_payout.h"

#include <algorithm>

#include "core/scene_object.h"
#include "core/ui_button.h"
#include "menu/coin_collector.h"
#include "run/brx_game_controller.h"

namespace {
void Close(const Ref<UiButton>& button) {
  if (UiButton* b = button.Get()) b->interactable = false;
}
}  // namespace

// The screen shows: the run has its score. The wallet takes the same score for its labels.
void RunPayout::OnEnable() {
  if (const auto* c = controller.Get()) earned = std::max(0, c->RunScore());
  // Twice nothing is no reward worth an advert.
  if (UiButton* b = doubleCoins.Get(); b && !paid) b->interactable = earned > 0;
}

void RunPayout::OnStart() {
  if (UiButton* b = Get<UiButton>()) b->onClick.Add(*this, &RunPayout::Collect);
}

void RunPayout::Collect() {
  CoinCollector* w = wallet.Get();
  if (paid || !w) return;
  w->currentCoins = earned;
  w->A_SaveCollectedCoins();
  paid = true;
  PlayCoins();
  CloseRun();
}

void RunPayout::PayDouble() {
  CoinCollector* w = wallet.Get();
  if (doubled || !w) return;
  w->currentCoins = earned;
  if (paid)
    w->A_SaveCollectedCoins();
  else
    w->Give_2X();
  paid = doubled = true;
  w->ShowEarned(Amount());
  PlayCoins();
  CloseRun();
}

void RunPayout::PlayCoins() {
  if (Brixvale::BRXGameController* c = controller.Get()) c->PlayOnce(coinSound);
}

void RunPayout::CloseRun() {
  if (UiButton* b = Get<UiButton>()) b->interactable = false;
  Close(payToContinue);
  Close(adRevive);
  Close(doubleCoins);
}

// The scene is going: whatever the run earned and nobody collected is paid now. The controller is
// read through the field, since its instance may already be gone in the same teardown.
void RunPayout::OnDestroy() {
  CoinCollector* w = wallet.Get();
  const Brixvale::BRXGameController* c = controller.Get();
  if (paid || !w || !c || c->RunScore() <= 0) return;
  earned = c->RunScore();
  w->currentCoins = earned;
  w->A_SaveCollectedCoins();
  paid = true;
}

