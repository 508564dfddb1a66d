#include "menu/toggle_reduced_shake.h"

#include "core/engine.h"
#include "core/saved_prefs.h"
#include "core/ui_image.h"

// Only a stored 1 is reduced: any other value was not written by this switch, and full is the
// default.
void ToggleReducedShake::OnCreate() {
  reduced = GetEngine().Prefs().GetInt(kKey, 0) == 1;
  Show();
}

void ToggleReducedShake::Toggle() {
  reduced = !reduced;
  GetEngine().Prefs().SetInt(kKey, reduced ? 1 : 0);
  Show();
}

void ToggleReducedShake::Show() {
  if (UiImage* i = image.Get()) i->color.a = reduced ? 1.0f : 0.5f;
}
