#include "menu/game_manager.h"

#include "core/engine.h"
#include "core/haptics.h"
#include "core/saved_prefs.h"

void GameManager::OnCreate() {
  SavedPrefs& prefs = GetEngine().Prefs();
  if (prefs.HasKey("SavedCoins")) {
    Coins = prefs.GetInt("SavedCoins");
  } else {
    Coins = 1000;
    prefs.SetInt("SavedCoins", 1000);
  }
  if (prefs.HasKey("WLK_VIB")) {
    Toggle_Vibrations = prefs.GetInt("WLK_VIB") == 1;
  } else {
    Toggle_Vibrations = true;
    prefs.SetInt("WLK_VIB", 1);
  }
  if (!inMenu) return;
}

void GameManager::OnFrame() {
  GetEngine().GetHaptics().SetActive(Toggle_Vibrations);
  if (!inMenu) return;
}

void GameManager::Vibrate() { GetEngine().GetHaptics().SoftPulse(); }

void GameManager::Vibrations_Toggle() {
  Toggle_Vibrations = !Toggle_Vibrations;
  GetEngine().Prefs().SetInt("WLK_VIB", Toggle_Vibrations ? 1 : 0);
}
