// MenuManager — switches the start menu between its main panel and the two garage panels.
#pragma once

#include "core/behaviour.h"

class SceneObject;

class MenuManager : public Behaviour {
 public:
  Ref<SceneObject> menuPanel;
  Ref<SceneObject> vehiclePanel;
  Ref<SceneObject> weaponsPanel;

  void OnStart() override { OpenMenuPanel(); }
  void OpenMenuPanel() { Show(false, false, true); }
  void OpenVehiclesPanel() { Show(true, false, false); }
  void OpenWeaponsPanel() { Show(false, true, false); }
  BRX_NAMED_OPS(BRX_OP(MenuManager, OpenMenuPanel), BRX_OP(MenuManager, OpenVehiclesPanel),
                BRX_OP(MenuManager, OpenWeaponsPanel))

 private:
  void Show(bool vehicles, bool weapons, bool menu);  // in the order vehicles, weapons, menu
};
