/*
 * Places its object at the target's position plus offset, then turns it to face the target;
 * without a target the pose stays.
 */
#include "combat/camer_look_at_script.h"

#include "core/scene_object.h"

void CamerLookAtScript::Place() {
  if (SceneObject* t = target.Get()) Owner().SetPosition(t->Position() + offset);
}

void CamerLookAtScript::OnFrame() {
  Place();
  SceneObject* t = target.Get();
  if (!t) return;
  const Vec3 forward = Maths::Normalize(t->Position() - Owner().Position());
  // A zero offset leaves no direction to face.
  if (forward != Vec3{0}) Owner().SetRotation(Maths::LookRotation(forward));
}
