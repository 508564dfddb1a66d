/*
 * Loads the stored fire mode at creation and flips it on each Toggle, saving before Show writes
 * the matching word on the label.
 */
#include "menu/toggle_fire_mode.h"

#include "core/engine.h"
#include "core/saved_prefs.h"
#include "core/ui_text.h"

bool ToggleFireMode::Toggles(const SavedPrefs& prefs) { return prefs.GetInt(kKey, 0) == 1; }

void ToggleFireMode::OnCreate() {
  toggles = Toggles(GetEngine().Prefs());
  Show();
}

void ToggleFireMode::Toggle() {
  toggles = !toggles;
  GetEngine().Prefs().SetInt(kKey, toggles ? 1 : 0);
  Show();
}

void ToggleFireMode::Show() {
  if (UiText* t = state.Get()) t->SetText(toggles ? "TOGGLE" : "HOLD");
}
