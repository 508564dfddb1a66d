/*
 * Shifts the actor along z each frame, while its facing is set apart from that, by
 * DirectionChange.
 */
#include "actors/move_in_direction.h"

#include "core/scene_object.h"

void MoveInDirection::DirectionChange() {
  const Vec3 facing = Maths::kForward * static_cast<float>(direction);
  // Direction 0 gives a zero vector, which has no facing.
  if (direction != 0) Owner().SetRotation(Maths::LookRotation(facing));
}

void MoveInDirection::OnFrame() {
  Owner().Translate(Maths::kForward * moveSpeed * Time().deltaTime * static_cast<float>(direction), true);
}
