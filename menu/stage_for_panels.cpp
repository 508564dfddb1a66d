/*
 * Checks the panels late each frame and touches the stage only when its active flag must change.
 */
#include "menu/stage_for_panels.h"

#include "core/scene_object.h"

void StageForPanels::OnLateFrame() {
  SceneObject* s = stage.Get();
  if (!s) return;
  bool open = false;
  for (const auto& p : panels)
    if (const SceneObject* panel = p.Get(); panel && panel->ActiveInHierarchy()) open = true;
  if (s->ActiveSelf() != open) s->SetActive(open);
}
