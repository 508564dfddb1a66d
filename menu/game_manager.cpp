/*
 * Runs the menu's profile form, purchases, vibration setting and scene loading on top of the saved
 * preferences. OnCreate prepares the coin balance and the vibration flag in any scene, and the
 * privacy panel and player name only in the menu. OnFrame then copies stored values to the labels
 * and pictures, so a change made elsewhere appears without a call to this class. Purchases go
 * through Purchase, which also refreshes Coins.
 */
#include "menu/game_manager.h"

#include "core/audio_player.h"
#include "core/engine.h"
#include "core/haptics.h"
#include "core/log.h"
#include "core/saved_prefs.h"
#include "core/scene_object.h"
#include "core/ui_image.h"
#include "core/ui_input_field.h"
#include "core/ui_text.h"
#include "progress/coin_bank.h"
#include "progress/saved_keys.h"
#include "run/brx_load_level.h"

namespace {
void Show(const Ref<SceneObject>& o, bool shown) {
  if (SceneObject* s = o.Get()) s->SetActive(shown);
}

void Tint(const Ref<UiText>& label, bool given) {
  if (UiText* t = label.Get()) t->color = given ? Vec4{1, 1, 1, 1} : Vec4{1, 0, 0, 1};
}
}  // namespace

void GameManager::OnCreate() {
  SavedPrefs& prefs = GetEngine().Prefs();
  CoinBank coins(prefs);
  coins.Open(kStartingCoins);
  Coins = coins.Balance();
  // On a first start no choice is stored yet, so vibrations are switched on and that choice is
  // saved.
  if (prefs.HasKey(SavedKeys::WLK_VIB)) {
    Toggle_Vibrations = prefs.GetInt(SavedKeys::WLK_VIB) == 1;
  } else {
    Toggle_Vibrations = true;
    prefs.SetInt(SavedKeys::WLK_VIB, 1);
  }
  if (!inMenu) return;
  Environment_playerprefs = {SavedKeys::Envi.name};
  // This key is written by submit_details together with the profile, so the privacy panel comes
  // back at each start until the form has been completed.
  if (!prefs.HasKey(SavedKeys::PP_aggred)) {
    Show(PrivacyPolicy_Panel, true);
    return;
  }
  Show(PrivacyPolicy_Panel, false);
  if (UiText* id = GamerID_Display.Get()) id->SetText(prefs.GetString(SavedKeys::GamerID));
}

void GameManager::OnFrame() {
  // The flag is passed on each frame, so Vibrations_Toggle only has to change it. This stands
  // before the menu test because it applies in other scenes too.
  GetEngine().GetHaptics().SetActive(Toggle_Vibrations);
  if (!inMenu) return;
  const SavedPrefs& prefs = GetEngine().Prefs();
  if (UiText* coins = coins_txt.Get()) coins->SetNumber(prefs.GetInt(SavedKeys::SavedCoins));
  if (UiText* id = GamerID_Display.Get()) {
    const std::string_view stored = prefs.ViewString(SavedKeys::GamerID);
    if (id->text != stored) id->SetText(stored);
  }
  if (UiImage* avatar = Avatar_Display.Get(); avatar && !avatar_Sprite.empty()) {
    // Stored avatars count from 1: a stored 3 shows avatar_Sprite[2]. A stored 0 becomes −1 and is
    // caught by the range check below.
    int index = prefs.HasKey(SavedKeys::Avatar_Val) ? prefs.GetInt(SavedKeys::Avatar_Val) - 1 : 0;
    // A stored choice outside the pictures (a damaged or edited store) shows the first one.
    if (index < 0 || index >= static_cast<int>(avatar_Sprite.size())) index = 0;
    const std::string& picture = avatar_Sprite[static_cast<std::size_t>(index)];
    if (avatar->picture != picture) avatar->picture = picture;
  }
  if (const SceneObject* picker = EnvironmetSelection_Panel.Get(); picker && picker->ActiveSelf() && !Environment_playerprefs.empty()) {
    const bool owned = prefs.GetInt(Environment_playerprefs.front()) == 1;
    for (const auto& lock : Environment_locks) Show(lock, !owned);
  }
}

void GameManager::submit_details() {
  const std::string text = InputFeild_UI ? InputFeild_UI->Text() : std::string();
  // Zero means that no gender or avatar has been picked yet, so real choices must be numbered from
  // 1.
  const bool named = !text.empty(), gendered = gender_val != 0, pictured = Avatar_val != 0;
  if (named && gendered && pictured) {
    SavedPrefs& prefs = GetEngine().Prefs();
    SavedPrefs::Batch profile(prefs);  // consent without a profile would never ask again
    prefs.SetInt(SavedKeys::PP_aggred, 1);
    prefs.SetString(SavedKeys::GamerID, text);
    prefs.SetInt(SavedKeys::Gender_Val, gender_val);
    prefs.SetInt(SavedKeys::Avatar_Val, Avatar_val);
    Show(Details_Panel, false);
    Show(needTutorialsPanel, true);
    Log::Info("Sumbmited details");
  }
  // The labels are tinted on success and failure alike: what is missing turns red, and what has
  // since been filled in turns white again.
  Tint(GamerIDpanel_Display, named);
  Tint(Gendertext_Display, gendered);
  Tint(Avatartext_Display, pictured);
}

void GameManager::ToggleTuitorials(int value) { GetEngine().Prefs().SetInt(SavedKeys::hasTuitorials, value); }

int GameManager::CurrentCoins() {
  Coins = CoinBank(GetEngine().Prefs()).Balance();
  return Coins;
}

// Besides buy_environment, the reward calendar calls this with a price of 0 inside its own open
// batch, so a true result there is not yet a finished commit.
bool GameManager::Purchase(int price, std::string_view ownershipKey) {
  const bool bought = CoinBank(GetEngine().Prefs()).Spend(price, ownershipKey);
  CurrentCoins();  // the new balance, or the old one when the store refused
  return bought;
}

void GameManager::buy_environment(int index) {
  (void)index;  // there is one buyable environment
  // The list is filled by OnCreate only in the menu, so an empty one falls back to the same key's
  // name. A refused purchase returns before the sound.
  if (!Purchase(kEnvironmentPrice, Environment_playerprefs.empty() ? SavedKeys::Envi.name : Environment_playerprefs.front())) return;
  if (AudioPlayer* sound = onBuy.Get()) sound->Play();
}

void GameManager::loadScene(const std::string& index) {
  Show(Loading_panel, true);
  StartRoutine(loadAsync(index));
}

Routine GameManager::loadAsync(std::string index) {
  return Brixvale::LoadSceneWithProgress(GetEngine(), std::move(index), Progress_Bar, loadingBarSeconds);
}

void GameManager::Vibrate() { GetEngine().GetHaptics().SoftPulse(); }

void GameManager::Vibrations_Toggle() {
  Toggle_Vibrations = !Toggle_Vibrations;
  GetEngine().Prefs().SetInt(SavedKeys::WLK_VIB, Toggle_Vibrations ? 1 : 0);
}
