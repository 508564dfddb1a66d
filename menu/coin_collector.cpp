/*
 * Keeps the coin balance in the saved prefs and treats its own fields as copies. UpdateTotalCoins
 * takes the run's score into currentCoins, which the two payout operations then add to the stored
 * balance through Add. The labels are refreshed from the store, not from the fields.
 */
#include "menu/coin_collector.h"

#include <algorithm>
#include <limits>
#include <string>

#include "core/animator_ref.h"
#include "core/engine.h"
#include "core/event_counters.h"
#include "core/log.h"
#include "core/saved_prefs.h"
#include "core/ui_text.h"
#include "run/brx_game_controller.h"

void CoinCollector::ShowBalance() {
  savedCoins = GetEngine().Prefs().GetInt("SavedCoins", 0);
  if (UiText* t = totalCoins.Get()) t->SetNumber(savedCoins);
}

void CoinCollector::OnStart() {
  ShowBalance();
  UpdateTotalCoins();
}

void CoinCollector::OnFrame() {
  // Read again each frame, so a balance changed elsewhere shows without a call to this class.
  if (UiText* t = totalCoins.Get()) t->SetNumber(GetEngine().Prefs().GetInt("SavedCoins", 0));
}

void CoinCollector::UpdateTotalCoins() {
  const auto* controller = Brixvale::BRXGameController::instance.Get();
  // Without a game controller the run counts as 0 coins.
  currentCoins = controller ? controller->score : 0;
  ShowBalance();
  ShowEarned(currentCoins);
  Log::Info("Updated total coins");
  if (currentCoins != 0)
    if (AnimatorRef* a = animator.Get()) a->Play("skull");
}

void CoinCollector::Add(long long coins) {
  savedCoins = GetEngine().Prefs().GetInt("SavedCoins", 0);
  // A balance past the int range would wrap to a negative one: hold it at the top instead.
  const long long sum = static_cast<long long>(savedCoins) + coins;
  coinsToSave = static_cast<int>(std::clamp<long long>(sum, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
  GetEngine().Prefs().SetInt("SavedCoins", coinsToSave);
  // Counts what was really added after the clamp: 2147483000 plus 1000 stores 2147483647 and
  // counts 647.
  GetEngine().Counters().Add("coins_paid", coinsToSave - savedCoins);
}

void CoinCollector::A_SaveCollectedCoins() {
  Add(currentCoins);
  Log::Info("saved total coins");
}

void CoinCollector::Give_2X() {
  // Doubled as long long, since twice a large int score could overflow before Add clamps it.
  Add(2LL * currentCoins);
  if (currentCoins != 0)
    if (AnimatorRef* a = animator.Get()) a->Play("skull");
}

void CoinCollector::LateUpdateText() { ShowBalance(); }

void CoinCollector::ShowEarned(long long coins) {
  if (UiText* t = earnedCoins.Get()) t->SetText((coins < 0 ? "" : "+") + std::to_string(coins) + " coins");
}
