/*
 * Loads the palette choice at creation, flips and stores it on each Toggle, and brings button and
 * label up to date through Show.
 */
#include "menu/toggle_colour_safe.h"

#include "core/engine.h"
#include "core/saved_prefs.h"
#include "core/ui_image.h"
#include "core/ui_text.h"
#include "progress/player_settings.h"
#include "progress/saved_keys.h"

void ToggleColourSafe::OnCreate() {
  on = PlayerSettings::ColourSafe(GetEngine().Prefs());
  Show();
}

void ToggleColourSafe::Toggle() {
  on = !on;
  GetEngine().Prefs().SetInt(SavedKeys::ColourBlindPalette, on ? 1 : 0);
  Show();
}

void ToggleColourSafe::Show() {
  // Image and label are each optional.
  if (UiImage* i = image.Get()) i->color.a = on ? 1.0f : 0.5f;
  if (UiText* t = state.Get()) t->SetText(on ? "COLOUR-SAFE" : "STANDARD");
}
