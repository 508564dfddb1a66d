/*
 * Shows the stored vibration setting as the button image's alpha; ChangeButtonOpacity flips the
 * look without storing anything.
 */
#include "menu/opacity_changer.h"

#include "core/engine.h"
#include "core/log.h"
#include "core/saved_prefs.h"
#include "core/scene_object.h"
#include "core/ui_image.h"
#include "progress/saved_keys.h"

void OpacityChanger::OnStart() {
  SavedPrefs& prefs = GetEngine().Prefs();
  if (prefs.HasKey(SavedKeys::WLK_VIB)) {
    // Holds the opposite for now, since ChangeButtonOpacity flips it: a stored 1 gives false here,
    // then true and alpha 1.
    hasClicked = prefs.GetInt(SavedKeys::WLK_VIB) != 1;
  } else {
    hasClicked = false;
    prefs.SetInt(SavedKeys::WLK_VIB, 1);
  }
  if (UiImage* image = Get<UiImage>()) imgclr = image->color;
  ChangeButtonOpacity();
}

void OpacityChanger::ChangeButtonOpacity() {
  const bool was = hasClicked;
  hasClicked = !was;
  imgclr.a = was ? 0.5f : 1.0f;
  Log::Info(imgclr.a);
  if (UiImage* image = Get<UiImage>()) image->color = imgclr;
}
