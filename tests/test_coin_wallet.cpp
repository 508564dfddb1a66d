// The coin wallet's sums, and the vibration setting of GameManager.
#include "tests/run_fixture.h"
#include "core/animator_ref.h"
#include "core/log.h"
#include "core/saved_prefs.h"
#include "menu/coin_collector.h"
#include "progress/coin_bank.h"
#include "progress/saved_keys.h"

#include <algorithm>
#include <climits>
#include <optional>

namespace {

// Pays a run's score into the saved coin balance and checks the sums, the texts and the upper
// limit, then how GameManager loads and stores its vibration and coin settings. Start stores the
// balance, loads a run with the wallet under the hidden game-over screen, sets the score and only
// then shows the screen, because the wallet takes the score at that moment. The settings tests
// need no wallet, and some create an Engine of their own to begin with separate preferences.
class WalletTest : public RunTest {
 protected:
  // A run with a given score and stored balance (none = absent), and its wallet on the game-over screen.
  void Start(int score, std::optional<int> stored) {
    if (stored) engine.Prefs().SetInt("SavedCoins", *stored);
    Load([this](Scene& s, Fixture& f) {
      SceneObject& w = s.CreateObject("Wallet", f.gameOver);
      wallet = &w.Add<CoinCollector>();
      wallet->animator = w.Add<AnimatorRef>();
      wallet->totalCoins = s.CreateObject("Total", &w).Add<UiText>();
      wallet->earnedCoins = s.CreateObject("Earned", &w).Add<UiText>();
    });
    if (!stored) engine.Prefs().DeleteKey("SavedCoins");  // the run's GameManager stored 1000
    C().score = score;
    fixture.gameOver->SetActive(true);  // the screen shows: the wallet takes the score
    Tick();
  }
  CoinCollector* wallet = nullptr;
};

TEST_F(WalletTest, CollectAddsTheScoreOnce) {
  Start(120, 1000);
  wallet->A_SaveCollectedCoins();
  EXPECT_EQ(engine.Prefs().GetInt("SavedCoins"), 1120);
  EXPECT_EQ(wallet->animator->State(), "skull");
}

TEST_F(WalletTest, DoubleAddsTwiceAndBothAddUp) {
  Start(120, 1000);
  // Doubling pays 2 × 120 = 240, and the plain payout below still adds its own 120: 1000 + 240 +
  // 120 = 1360.
  wallet->Give_2X();
  EXPECT_EQ(engine.Prefs().GetInt("SavedCoins"), 1240);
  wallet->A_SaveCollectedCoins();
  EXPECT_EQ(engine.Prefs().GetInt("SavedCoins"), 1360);
  Tick();
  EXPECT_EQ(wallet->totalCoins->text, "1360");
}

TEST_F(WalletTest, TheRunsEarningsShowApartFromTheBalance) {
  Start(0, 1000);
  struct Case {
    int score;
    const char* earned;
  };
  for (const Case& c : {Case{600, "+600 coins"}, Case{0, "+0 coins"}, Case{-500, "+0 coins"}}) {
    SCOPED_TRACE(c.score);
    engine.Prefs().SetInt("SavedCoins", 1000);
    C().score = c.score;
    fixture.gameOver->SetActive(false);
    fixture.gameOver->SetActive(true);  // the screen shows again: the wallet takes the new score
    Tick();
    EXPECT_EQ(wallet->earnedCoins->text, c.earned);
    EXPECT_EQ(wallet->totalCoins->text, "1000");
    wallet->A_SaveCollectedCoins();
    Tick();
    EXPECT_EQ(wallet->earnedCoins->text, c.earned) << "the run's earnings stay after the payout";
    EXPECT_EQ(wallet->totalCoins->text, std::to_string(1000 + std::max(0, c.score))) << "a run never takes coins";
  }
}

TEST_F(WalletTest, AbsentBalanceCountsAsZero) {
  Start(120, std::nullopt);
  wallet->A_SaveCollectedCoins();
  EXPECT_EQ(engine.Prefs().GetInt("SavedCoins"), 120);
}

TEST_F(WalletTest, ZeroScorePlaysNoAnimationAndChangesNothing) {
  Start(0, 500);
  wallet->A_SaveCollectedCoins();
  wallet->Give_2X();
  EXPECT_EQ(engine.Prefs().GetInt("SavedCoins"), 500);
  EXPECT_EQ(wallet->animator->PlayCount(), 0);
}

TEST_F(WalletTest, BalanceNearTheTopDoesNotWrapNegative) {
  // The sum would be 4000000000, beyond the largest 32-bit int, so the balance must stop at
  // 2147483647.
  Start(2000000000, 2000000000);
  wallet->A_SaveCollectedCoins();
  EXPECT_EQ(engine.Prefs().GetInt("SavedCoins"), 2147483647);
}

TEST_F(RunTest, VibrationSettingIsLoadedStoredAndFollowedEachFrame) {
  struct Case {
    std::optional<int> stored;
    bool on;
  };
  // Only a stored 1 means on. An absent value counts as on and is written as 1, while a stored 2
  // means off and stays 2.
  const Case cases[] = {{std::nullopt, true}, {1, true}, {0, false}, {2, false}};
  for (const Case& k : cases) {
    Engine e;
    if (k.stored) e.Prefs().SetInt("WLK_VIB", *k.stored);
    auto& gm = e.CreateObject("Menu").Add<GameManager>();
    EXPECT_EQ(gm.Toggle_Vibrations, k.on);
    EXPECT_EQ(e.Prefs().GetInt("WLK_VIB"), k.stored.value_or(1));
    e.Tick(1 / 60.f);
    EXPECT_EQ(e.GetHaptics().Active(), k.on);
    gm.Vibrate();
    EXPECT_EQ(e.GetHaptics().Pulses(), k.on ? 1u : 0u);
  }
}

TEST_F(EngineTest, VibrationToggleStoresZeroThenOne) {
  auto& gm = Make("Menu").Add<GameManager>();
  gm.Vibrations_Toggle();
  EXPECT_EQ(engine.Prefs().GetInt("WLK_VIB"), 0);
  Tick();
  EXPECT_FALSE(engine.GetHaptics().Active());
  gm.Vibrations_Toggle();
  EXPECT_EQ(engine.Prefs().GetInt("WLK_VIB"), 1);
}

TEST_F(EngineTest, FreshInstallGetsAThousandCoinsButAStoredZeroStays) {
  auto& gm = Make("Menu").Add<GameManager>();
  EXPECT_EQ(gm.Coins, 1000);
  EXPECT_EQ(engine.Prefs().GetInt("SavedCoins"), 1000);
  Engine other;
  // A stored 0 must be told apart from an absent balance, or a player who had spent everything
  // would be given 1000 again.
  other.Prefs().SetInt("SavedCoins", 0);
  EXPECT_EQ(other.CreateObject("Menu").Add<GameManager>().Coins, 0);
}

}  // namespace

// Every payout, reward, prize and purchase goes through the bank: its sums hold at the int range,
// and a purchase is all or nothing.
TEST(CoinBankTest, AddsWithinTheIntRangeAndSpendsAllOrNothing) {
  struct Add {
    std::optional<int> stored;
    long long coins;
    int after;
  };
  const Add adds[] = {
      {std::nullopt, 120, 120},
      {1000, -1500, 1000},  // nothing is ever taken
      {INT_MAX - 5, 100, INT_MAX},
      {-20, 100, 80},  // a balance set below zero from outside still takes rewards
      {10, 2LL * INT_MAX, INT_MAX},
  };
  for (const Add& a : adds) {
    SavedPrefs prefs;
    if (a.stored) prefs.SetInt(SavedKeys::SavedCoins, *a.stored);
    EXPECT_EQ(CoinBank(prefs).Add(a.coins), a.after) << a.coins;
    EXPECT_EQ(prefs.GetInt(SavedKeys::SavedCoins), a.after) << a.coins;
  }

  SavedPrefs prefs;
  CoinBank bank(prefs);
  EXPECT_TRUE(bank.Open(1000));
  EXPECT_FALSE(bank.Open(5));  // a balance is there already
  EXPECT_FALSE(bank.Spend(1001, "Vehicle_1"));
  EXPECT_EQ(bank.Balance(), 1000);
  EXPECT_FALSE(prefs.HasKey("Vehicle_1"));
  EXPECT_TRUE(bank.Spend(1000, "Vehicle_1"));
  EXPECT_EQ(bank.Balance(), 0);
  EXPECT_EQ(prefs.GetInt("Vehicle_1"), 1);
}

// A balance stored as another type reads as 0, but no sum made from that 0 is stored over it.
TEST(CoinBankTest, ABalanceTheGameCannotReadIsLoggedAndLeftAsItIs) {
  SavedPrefs prefs;
  prefs.SetFloat(SavedKeys::SavedCoins, 250000);
  CoinBank bank(prefs);
  Log::Capture log;
  EXPECT_EQ(bank.Balance(), 0);
  EXPECT_EQ(bank.Add(600), std::nullopt);
  EXPECT_FALSE(bank.Readable());
  EXPECT_FALSE(bank.Spend(1, "Vehicle_1"));
  EXPECT_FALSE(bank.Open(1000));
  EXPECT_EQ(prefs.GetFloat(SavedKeys::SavedCoins), 250000);
  EXPECT_FALSE(prefs.HasKey("Vehicle_1"));
  EXPECT_EQ(log.Count("'SavedCoins' holds a float where the game keeps an int; what the game worked out from it is not stored"), 3);
  EXPECT_TRUE(bank.Spend(0, "Weapon_0")) << "a gift needs no balance";
  EXPECT_EQ(prefs.GetFloat(SavedKeys::SavedCoins), 250000);
  prefs.SetInt(SavedKeys::SavedCoins, 5);  // a value set anew is the game's again
  EXPECT_EQ(bank.Add(600), 605);
}
