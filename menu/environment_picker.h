// EnvironmentPicker — which street look the next runs are built with: the city by day, or the
// night district once it is bought ("Envi_0"). The choice is kept under "SelectedEnvironment".
#pragma once

#include <vector>

#include "core/behaviour.h"

class SceneObject;
class SavedPrefs;

class EnvironmentPicker : public Behaviour {
 public:
  enum Look { kCityDay = 0, kNightDistrict = 1 };
  std::vector<Ref<SceneObject>> chosenMarks;  // one per look, shown on the chosen one

  void OnFrame() override;
  void Choose(int look);  // a look that is not owned stays unchosen
  // The look a run is built with: the stored choice, when it is owned; else the city by day.
  static int ChosenLook(const SavedPrefs& prefs);
  BRX_NAMED_OPS(BRX_OP(EnvironmentPicker, Choose))
};
