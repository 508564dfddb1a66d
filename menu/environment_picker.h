// EnvironmentPicker — which street look the next runs are built with: the city by day, or the
// night district once it is bought ("Envi_0"). The choice is kept under "SelectedEnvironment".
#pragma once

#include <vector>

#include "core/behaviour.h"
#include "progress/loadout.h"

class SceneObject;

class EnvironmentPicker : public Behaviour {
 public:
  enum Look { kCityDay = Loadout::kCityDay, kNightDistrict = Loadout::kNightDistrict };
  std::vector<Ref<SceneObject>> chosenMarks;  // one per look, shown on the chosen one

  void OnFrame() override;
  void Choose(int look);  // a look that is not owned stays unchosen
  BRX_NAMED_OPS(BRX_OP(EnvironmentPicker, Choose))
};
