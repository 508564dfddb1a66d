/*
 * Changes the stored coin balance by reading it, checking it and writing it back, with no cached
 * copy. Add and Spend stop when IntToChange gives no value, so an unreadable balance is not
 * overwritten.
 */
#include "progress/coin_bank.h"

#include <algorithm>
#include <limits>
#include <optional>

#include "core/saved_prefs.h"
#include "progress/saved_keys.h"

int CoinBank::Balance() const { return prefs_.GetInt(SavedKeys::SavedCoins, 0); }

std::optional<int> CoinBank::Add(long long coins) {
  const std::optional<int> balance = prefs_.IntToChange(SavedKeys::SavedCoins);
  if (!balance || coins <= 0) return balance;
  const long long sum = static_cast<long long>(*balance) + coins;
  // Near the top, 2147483600 plus 100 stores 2147483647.
  const int now = static_cast<int>(std::min<long long>(sum, std::numeric_limits<int>::max()));
  prefs_.SetInt(SavedKeys::SavedCoins, now);
  return now;
}

bool CoinBank::Readable() const { return prefs_.IntToChange(SavedKeys::SavedCoins).has_value(); }

bool CoinBank::Spend(int price, std::string_view ownedKey) {
  // A negative price would skip the balance check below and hand out the item for nothing.
  if (price < 0) return false;
  SavedPrefs::Batch purchase(prefs_);
  if (price > 0) {  // a gift leaves the balance alone, even one the game cannot read
    const std::optional<int> balance = prefs_.IntToChange(SavedKeys::SavedCoins);
    if (!balance || *balance < price) return false;
    prefs_.SetInt(SavedKeys::SavedCoins, *balance - price);
  }
  if (!ownedKey.empty()) prefs_.SetInt(ownedKey, 1);
  return purchase.Commit();
}

bool CoinBank::Open(int startingBalance) {
  // A stored 0 counts too, so a player who spent everything gets no second starting balance.
  if (prefs_.HasKey(SavedKeys::SavedCoins)) return false;
  prefs_.SetInt(SavedKeys::SavedCoins, startingBalance);
  return true;
}
