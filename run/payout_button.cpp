/*
 * A click on this object's button saves the collected coins once, then disables it and the
 * pay-to-continue button.
 */
#include "run/payout_button.h"

#include "core/scene_object.h"
#include "core/ui_button.h"
#include "menu/coin_collector.h"

namespace Brixvale {

void PayoutButton::OnStart() {
  if (UiButton* b = Get<UiButton>()) b->onClick.Add(*this, &PayoutButton::Collect);
}

void PayoutButton::Collect() {
  CoinCollector* w = wallet.Get();
  // With no wallet, paid stays false and a later click can still collect.
  if (paid || !w) return;
  w->A_SaveCollectedCoins();
  paid = true;
  if (UiButton* b = Get<UiButton>()) b->interactable = false;
  if (UiButton* pay = payToContinue.Get()) pay->interactable = false;
}

}  // namespace Brixvale
