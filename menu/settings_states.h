// SettingsStates — "ON" or "OFF" on each settings toggle, in step with the settings, so the state
// reads as words and not only as a dimmed button.
#pragma once

#include "core/behaviour.h"

class GameManager;
class ToggleAdverts;
class ToggleAudio;
class ToggleReducedShake;
class UiText;

class SettingsStates : public Behaviour {
 public:
  Ref<ToggleAudio> audio;
  Ref<GameManager> game;
  Ref<ToggleAdverts> advertsSetting;
  Ref<ToggleReducedShake> shakeSetting;
  Ref<UiText> music;  // the labels on the toggles
  Ref<UiText> sound;
  Ref<UiText> vibration;
  Ref<UiText> adverts;
  Ref<UiText> reducedShake;
  void OnLateFrame() override;
};
