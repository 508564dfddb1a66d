// CoinBank — the one place coins are added and spent. It keeps no balance of its own: each change
// reads the stored "SavedCoins" and stores the new balance at once, so every screen that shows
// coins shows the same.
//
//   CoinBank(prefs).Add(100);                         // a reward (none: the balance is unreadable)
//   if (CoinBank(prefs).Spend(price, "Vehicle_2")) …  // the price and the ownership, one commit
#pragma once

#include <optional>
#include <string_view>

class SavedPrefs;

class CoinBank {
 public:
  explicit CoinBank(SavedPrefs& prefs) : prefs_(prefs) {}

  int Balance() const;  // 0 when none is stored, or none the game can read
  // Adds coins, held within the int range rather than wrapping; nothing is ever taken away (a run
  // that lost points pays nothing). The balance now; none when the stored balance is one the game
  // cannot read, which is logged and left as it is: nothing is added to it.
  std::optional<int> Add(long long coins);
  // The stored balance can take a change (it is readable, or none is stored); a line names the
  // key when not. For a group that must not start when its coins could not be stored.
  bool Readable() const;
  // Pays price from the balance and stores ownedKey as 1 (when given) in one commit: after a crash
  // either both are there or neither. False, with nothing changed, when the coins do not reach, the
  // stored balance cannot be read, or the store refuses; a price of 0 (a gift) leaves the balance
  // alone. Inside an open batch it joins it (the answer is then whether it is whole).
  bool Spend(int price, std::string_view ownedKey = {});
  // A first start: the starting balance, stored only when none is stored yet. True when stored.
  bool Open(int startingBalance);

 private:
  SavedPrefs& prefs_;
};
