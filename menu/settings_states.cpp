/*
 * Reads the live setting from each linked component every late frame and writes it as a word. A
 * missing component leaves its labels untouched, so a screen may link only some of them.
 */
#include "menu/settings_states.h"

#include "core/ui_text.h"
#include "menu/game_manager.h"
#include "menu/toggle_adverts.h"
#include "menu/toggle_audio.h"
#include "menu/toggle_reduced_shake.h"

namespace {
void Say(const Ref<UiText>& ref, bool on) {
  UiText* label = ref.Get();
  if (!label) return;
  const char* text = on ? "ON" : "OFF";
  // Skips labels that already show the right word.
  if (label->text != text) label->SetText(text);
}
}  // namespace

void SettingsStates::OnLateFrame() {
  if (const ToggleAudio* a = audio.Get()) {
    // The audio flags say "muted", so they are inverted to read as "ON".
    Say(music, !a->isMusicMuted);
    Say(sound, !a->isSoundMuted);
  }
  if (const GameManager* g = game.Get()) Say(vibration, g->Toggle_Vibrations);
  if (const ToggleAdverts* a = advertsSetting.Get()) Say(adverts, a->advertsOn);
  if (const ToggleReducedShake* r = shakeSetting.Get()) Say(reducedShake, r->reduced);
}
