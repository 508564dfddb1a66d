// GameManager — the main menu's controller: the first start (consent, profile, the tutorial
// question), the gamer ID, avatar and coin balance on the menu, the environment purchase, the
// vibration setting and pulse, and the loading panel. The run scene carries one too (inMenu
// false), which only loads the coins and the vibration setting, keeps the haptics switch current
// and serves Vibrate.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/behaviour.h"
#include "run/vibration.h"

class AudioPlayer;
class SceneObject;
class UiImage;
class UiInputField;
class UiSlider;
class UiText;

class GameManager : public Behaviour, public Vibration {
 public:
  bool Toggle_Vibrations = true;
  bool inMenu = true;
  Ref<SceneObject> PrivacyPolicy_Panel;
  Ref<SceneObject> Details_Panel;
  Ref<UiInputField> InputFeild_UI;
  Ref<UiText> GamerID_Display;
  Ref<UiText> GamerIDpanel_Display;
  Ref<UiText> Gendertext_Display;
  Ref<UiText> Avatartext_Display;
  std::vector<std::string> avatar_Sprite;  // pictures; picture n belongs to avatar choice n + 1
  Ref<UiImage> Avatar_Display;
  Ref<SceneObject> Loading_panel;
  Ref<UiSlider> Progress_Bar;
  Ref<SceneObject> EnvironmetSelection_Panel;
  std::vector<Ref<SceneObject>> Environment_locks;
  Ref<SceneObject> needTutorialsPanel;
  std::vector<std::string> Environment_playerprefs;
  int gender_val = 0;
  int Avatar_val = 0;
  Ref<UiText> coins_txt;
  int Coins = 0;  // working copy of "SavedCoins"
  Ref<AudioPlayer> onBuy;
  float loadingBarSeconds = 0;  // how long the loading panel's bar shows at least (scene data)

  static constexpr int kEnvironmentPrice = 100000;
  static constexpr int kStartingCoins = 1000;  // a first start's balance

  void OnCreate() override;
  void OnFrame() override;
  void submit_details();
  void Gender_select(int gender_type) { gender_val = gender_type + 1; }
  void Avatar_Select(int avatar_type) { Avatar_val = avatar_type + 1; }
  void ToggleTuitorials(int value);
  void buy_environment(int index);
  void loadScene(const std::string& index);
  Routine loadAsync(std::string index);
  void Vibrate() override;
  void Vibrations_Toggle();
  // Coins brought up to the stored balance, which rewards and other screens may have changed
  // since creation: spend only what is really there.
  int CurrentCoins();
  // Pays price from the stored balance and stores ownershipKey as 1, in one commit: after a crash
  // either both are there or neither. False, with nothing changed, when the coins do not reach or
  // the store refuses the pair.
  bool Purchase(int price, std::string_view ownershipKey);
  BRX_NAMED_OPS(BRX_OP(GameManager, Vibrate), BRX_OP(GameManager, Vibrations_Toggle),
                BRX_OP(GameManager, submit_details), BRX_OP(GameManager, Gender_select),
                BRX_OP(GameManager, Avatar_Select), BRX_OP(GameManager, ToggleTuitorials),
                BRX_OP(GameManager, buy_environment))
};
