#include "menu/toggle_adverts.h"

#include "core/engine.h"
#include "core/saved_prefs.h"
#include "core/ui_image.h"
#include "progress/player_settings.h"
#include "progress/saved_keys.h"

// Only a stored 0 is off: any other value was not written by this switch, and on is the default.
void ToggleAdverts::OnCreate() {
  advertsOn = PlayerSettings::AdvertsOn(GetEngine().Prefs());
  Show();
}

void ToggleAdverts::Toggle() {
  advertsOn = !advertsOn;
  GetEngine().Prefs().SetInt(SavedKeys::AdvertsOn, advertsOn ? 1 : 0);
  Show();
}

void ToggleAdverts::Show() {
  if (UiImage* i = image.Get()) i->color.a = advertsOn ? 1.0f : 0.5f;
}
