#include "menu/toggle_reduced_shake.h"

#include "core/engine.h"
#include "core/saved_prefs.h"
#include "core/ui_image.h"
#include "progress/player_settings.h"
#include "progress/saved_keys.h"

// Only a stored 1 is reduced: any other value was not written by this switch, and full is the
// default.
void ToggleReducedShake::OnCreate() {
  reduced = PlayerSettings::ReducedShake(GetEngine().Prefs());
  Show();
}

void ToggleReducedShake::Toggle() {
  reduced = !reduced;
  GetEngine().Prefs().SetInt(SavedKeys::ReducedShake, reduced ? 1 : 0);
  Show();
}

void ToggleReducedShake::Show() {
  if (UiImage* i = image.Get()) i->color.a = reduced ? 1.0f : 0.5f;
}
