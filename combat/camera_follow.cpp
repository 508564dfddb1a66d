/*
 * Eases toward currentTarget plus offset while aiming at target, so the two may differ; both must
 * exist for the camera to move.
 */
#include "combat/camera_follow.h"

#include "core/scene_object.h"

void CameraFollow::OnFrame() {
  SceneObject* followed = currentTarget.Get();
  SceneObject* looked = target.Get();
  if (!followed || !looked) return;
  SceneObject& self = Owner();
  const Vec3 goal = followed->Position() + offset;
  // velocity carries SmoothDamp's state from frame to frame.
  const Vec3 at = Maths::SmoothDamp(self.Position(), goal, velocity, time, Time().deltaTime);
  self.SetPosition(at);
  const Vec3 d = Maths::Normalize(looked->Position() - at);
  self.SetRotation(Maths::LookRotation(d + lookDirection + looked->Forward()));
}
