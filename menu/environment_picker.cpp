/*
 * Keeps the choice in the saved preferences alone: Choose writes it and OnFrame reads it back to
 * switch the marks.
 */
#include "menu/environment_picker.h"

#include "core/engine.h"
#include "core/log.h"
#include "core/saved_prefs.h"
#include "core/scene_object.h"
#include "progress/loadout.h"
#include "progress/saved_keys.h"


void EnvironmentPicker::Choose(int look) {
  SavedPrefs& prefs = GetEngine().Prefs();
  if ((look != kCityDay && look != kNightDistrict) || !Loadout::Owned(prefs, look)) return;
  prefs.SetInt(SavedKeys::SelectedEnvironment, look);
  Log::Info("Environment chosen ", look);
}

void EnvironmentPicker::OnFrame() {
  // A mark's position in chosenMarks is compared with the look's number, so the list must follow
  // the values of Look.
  const int chosen = Loadout::ChosenStreet(GetEngine().Prefs());
  for (std::size_t i = 0; i < chosenMarks.size(); ++i)
    if (SceneObject* mark = chosenMarks[i].Get(); mark && mark->ActiveSelf() != (static_cast<int>(i) == chosen))
      mark->SetActive(static_cast<int>(i) == chosen);
}
