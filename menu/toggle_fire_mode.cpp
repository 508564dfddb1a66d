/*
 * Loads the fire mode at creation; each Toggle flips the flag, stores it as 1 or 0 and rewrites
 * the label, if there is one.
 */
#include "menu/toggle_fire_mode.h"

#include "core/engine.h"
#include "core/saved_prefs.h"
#include "core/ui_text.h"
#include "progress/player_settings.h"
#include "progress/saved_keys.h"

void ToggleFireMode::OnCreate() {
  toggles = PlayerSettings::FireToggles(GetEngine().Prefs());
  Show();
}

void ToggleFireMode::Toggle() {
  toggles = !toggles;
  GetEngine().Prefs().SetInt(SavedKeys::FireToggle, toggles ? 1 : 0);
  Show();
}

void ToggleFireMode::Show() {
  if (UiText* t = state.Get()) t->SetText(toggles ? "TOGGLE" : "HOLD");
}
