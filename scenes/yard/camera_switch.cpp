/*
 * Swaps the tags on a Tab press, reading the direction from the first camera's current tag, so no
 * state is kept here; with either camera gone, nothing changes.
 */
#include "scenes/yard/camera_switch.h"

#include "core/input.h"
#include "core/scene_object.h"

void CameraSwitch::OnFrame() {
  SceneObject *a = first.Get(), *b = second.Get();
  if (!a || !b || !GetInput().GetKeyDown(Key::Tab)) return;
  const bool firstIsMain = a->CompareTag("MainCamera");
  a->SetTag(firstIsMain ? "Untagged" : "MainCamera");
  b->SetTag(firstIsMain ? "MainCamera" : "Untagged");
}
