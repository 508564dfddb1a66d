#include "progress/coin_bank.h"

#include <algorithm>
#include <limits>
#include <optional>

#include "core/saved_prefs.h"
#include "progress/saved_keys.h"

int CoinBank::Balance() const { return prefs_.GetInt(SavedKeys::SavedCoins, 0); }

int CoinBank::Add(long long coins) {
  const std::optional<int> balance = prefs_.IntToChange(SavedKeys::SavedCoins);
  if (!balance) return Balance();
  if (coins <= 0) return *balance;
  const long long sum = static_cast<long long>(*balance) + coins;
  const int now = static_cast<int>(std::min<long long>(sum, std::numeric_limits<int>::max()));
  prefs_.SetInt(SavedKeys::SavedCoins, now);
  return now;
}

bool CoinBank::Spend(int price, std::string_view ownedKey) {
  const std::optional<int> balance = prefs_.IntToChange(SavedKeys::SavedCoins);
  if (!balance || price < 0 || *balance < price) return false;
  SavedPrefs::Batch purchase(prefs_);
  prefs_.SetInt(SavedKeys::SavedCoins, *balance - price);
  if (!ownedKey.empty()) prefs_.SetInt(ownedKey, 1);
  return purchase.Commit();
}

bool CoinBank::Open(int startingBalance) {
  if (prefs_.HasKey(SavedKeys::SavedCoins)) return false;
  prefs_.SetInt(SavedKeys::SavedCoins, startingBalance);
  return true;
}
