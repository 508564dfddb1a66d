/*
 * Turns the run's score into coins and shows them beside the stored balance. UpdateTotalCoins has
 * to run before a payment, because both payments work from the currentCoins it leaves. The balance
 * label is read again from the saved preferences each frame, so a payment shows up without a
 * further call.
 */
#include "menu/coin_collector.h"

#include <algorithm>
#include <string>

#include "core/animator_ref.h"
#include "core/engine.h"
#include "core/event_counters.h"
#include "core/log.h"
#include "core/saved_prefs.h"
#include "core/ui_text.h"
#include "progress/coin_bank.h"
#include "progress/saved_keys.h"
#include "run/brx_game_controller.h"

void CoinCollector::ShowBalance() {
  savedCoins = GetEngine().Prefs().GetInt(SavedKeys::SavedCoins, 0);
  if (UiText* t = totalCoins.Get()) t->SetNumber(savedCoins);
}

void CoinCollector::OnStart() {
  ShowBalance();
  UpdateTotalCoins();
}

void CoinCollector::OnFrame() {
  if (UiText* t = totalCoins.Get()) t->SetNumber(GetEngine().Prefs().GetInt(SavedKeys::SavedCoins, 0));
}

void CoinCollector::UpdateTotalCoins() {
  const auto* controller = Brixvale::BRXGameController::instance.Get();
  currentCoins = controller ? std::max(0, controller->RunScore()) : 0;  // a run that lost points pays nothing
  ShowBalance();
  ShowEarned(currentCoins);
  Log::Info("Updated total coins");
  if (currentCoins != 0)
    if (AnimatorRef* a = animator.Get()) a->Play("skull");
}

void CoinCollector::Add(long long coins) {
  CoinBank bank(GetEngine().Prefs());
  savedCoins = bank.Balance();
  // A refused payment yields no value, so coinsToSave falls back to the old balance and the
  // counter below gains 0.
  coinsToSave = bank.Add(coins).value_or(savedCoins);
  GetEngine().Counters().Add("coins_paid", coinsToSave - savedCoins);
}

void CoinCollector::A_SaveCollectedCoins() {
  Add(currentCoins);
  Log::Info("saved total coins");
}

void CoinCollector::Give_2X() {
  // The 2LL makes the product 64-bit, so doubling a large score cannot overflow an int.
  Add(2LL * currentCoins);
  if (currentCoins != 0)
    if (AnimatorRef* a = animator.Get()) a->Play("skull");
}

void CoinCollector::LateUpdateText() { ShowBalance(); }

void CoinCollector::ShowEarned(long long coins) {
  if (UiText* t = earnedCoins.Get()) t->SetText((coins < 0 ? "" : "+") + std::to_string(coins) + " coins");
}
