// CoinCollector — the coin wallet: turns the run's score into coins on request, once or twice over.
#pragma once

#include "core/behaviour.h"

class AnimatorRef;
class UiText;

class CoinCollector : public Behaviour {
 public:
  Ref<AnimatorRef> animator;
  Ref<UiText> totalCoins;
  Ref<UiText> earnedCoins;  // what the run earns ("+600 coins"), apart from the balance
  int currentCoins = 0;  // coins earned in this run
  int savedCoins = 0;
  int coinsToSave = 0;

  void OnEnable() override { UpdateTotalCoins(); }
  void OnStart() override;
  void OnFrame() override;
  void UpdateTotalCoins();
  void A_SaveCollectedCoins();
  void Give_2X();
  void LateUpdateText();
  void ShowEarned(long long coins);  // on earnedCoins: "+600 coins", "-500 coins"
  BRX_NAMED_OPS(BRX_OP(CoinCollector, UpdateTotalCoins), BRX_OP(CoinCollector, A_SaveCollectedCoins),
                BRX_OP(CoinCollector, Give_2X), BRX_OP(CoinCollector, LateUpdateText))

 private:
  void ShowBalance();
  void Add(long long coins);
};
