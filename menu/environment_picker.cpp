/*
 * Keeps the chosen street look in the saved preferences and marks it on screen. ChosenLook checks
 * ownership again on each read, and OnFrame follows it, so Choose only has to store a valid look.
 */
#include "menu/environment_picker.h"

#include "core/engine.h"
#include "core/log.h"
#include "core/saved_prefs.h"
#include "core/scene_object.h"

namespace {
bool Owned(const SavedPrefs& prefs, int look) { return look == EnvironmentPicker::kCityDay || prefs.GetInt("Envi_0") == 1; }
}  // namespace

int EnvironmentPicker::ChosenLook(const SavedPrefs& prefs) {
  const int look = prefs.GetInt("SelectedEnvironment", kCityDay);
  return (look == kNightDistrict && Owned(prefs, look)) ? kNightDistrict : kCityDay;
}

void EnvironmentPicker::Choose(int look) {
  SavedPrefs& prefs = GetEngine().Prefs();
  // The range check comes first because Owned judges every look except the city by "Envi_0" and
  // would accept an unknown number.
  if ((look != kCityDay && look != kNightDistrict) || !Owned(prefs, look)) return;
  prefs.SetInt("SelectedEnvironment", look);
  Log::Info("Environment chosen ", look);
}

void EnvironmentPicker::OnFrame() {
  const int chosen = ChosenLook(GetEngine().Prefs());
  for (std::size_t i = 0; i < chosenMarks.size(); ++i)
    if (SceneObject* mark = chosenMarks[i].Get(); mark && mark->ActiveSelf() != (static_cast<int>(i) == chosen))
      mark->SetActive(static_cast<int>(i) == chosen);
}
