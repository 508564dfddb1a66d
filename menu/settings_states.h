// SettingsStates — "ON" or "OFF" on each settings toggle, in step with the settings, so the state
// reads as words and not only as a dimmed button.
#pragma once

#include "core/behaviour.h"

class GameManager;
class ToggleAudio;
class UiText;

class SettingsStates : public Behaviour {
 public:
  Ref<ToggleAudio> audio;
  Ref<GameManager> game;
  Ref<UiText> music;  // the labels on the three toggles
  Ref<UiText> sound;
  Ref<UiText> vibration;
  void OnLateFrame() override;
};
