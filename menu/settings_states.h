// SettingsStates — "ON" or "OFF" on each settings toggle, in step with the settings, so the state
// reads as words and not only as a dimmed button.
#pragma once

#include "core/behaviour.h"

class GameManager;
class ToggleAdverts;
class ToggleAudio;
class UiText;

class SettingsStates : public Behaviour {
 public:
  Ref<ToggleAudio> audio;
  Ref<GameManager> game;
  Ref<ToggleAdverts> advertsSetting;
  Ref<UiText> music;  // the labels on the toggles
  Ref<UiText> sound;
  Ref<UiText> vibration;
  Ref<UiText> adverts;
  void OnLateFrame() override;
};
