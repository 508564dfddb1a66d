/*
 * Sets all three panels together, so opening one also closes the others; empty references are
 * skipped.
 */
#include "menu/menu_manager.h"

#include "core/scene_object.h"

void MenuManager::Show(bool vehicles, bool weapons, bool menu) {
  if (SceneObject* p = vehiclePanel.Get()) p->SetActive(vehicles);
  if (SceneObject* p = weaponsPanel.Get()) p->SetActive(weapons);
  if (SceneObject* p = menuPanel.Get()) p->SetActive(menu);
}
