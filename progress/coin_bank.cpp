#include "progress/coin_bank.h"

#include <algorithm>
#include <limits>

#include "core/saved_prefs.h"
#include "progress/saved_keys.h"

int CoinBank::Balance() const { return prefs_.GetInt(SavedKeys::SavedCoins, 0); }

int CoinBank::Add(long long coins) {
  const long long sum = static_cast<long long>(Balance()) + coins;
  const int balance = static_cast<int>(std::clamp<long long>(sum, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
  prefs_.SetInt(SavedKeys::SavedCoins, balance);
  return balance;
}

bool CoinBank::Spend(int price, std::string_view ownedKey) {
  const int balance = Balance();
  if (balance < price) return false;
  SavedPrefs::Batch purchase(prefs_);
  prefs_.SetInt(SavedKeys::SavedCoins, balance - price);
  if (!ownedKey.empty()) prefs_.SetInt(ownedKey, 1);
  return purchase.Commit();
}

bool CoinBank::Open(int startingBalance) {
  if (prefs_.HasKey(SavedKeys::SavedCoins)) return false;
  prefs_.SetInt(SavedKeys::SavedCoins, startingBalance);
  return true;
}
