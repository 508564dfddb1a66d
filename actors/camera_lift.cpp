/*
 * Each frame moves lift_ toward 1 while any climber on the vehicle's list is active, otherwise
 * back toward 0, and tilts the owner by an eased share of angle.
 */
#include "actors/camera_lift.h"

#include "actors/zombie_climbings.h"
#include "core/scene_object.h"
#include "run/brx_game_controller.h"
#include "run/brx_player.h"

void CameraLift::OnFrame() {
  const auto* c = Brixvale::BRXGameController::instance.Get();
  const Brixvale::BRXPlayer* player = c ? c->GetPlayer() : nullptr;
  const ZombieClimbings* climbers = ZombieClimbings::Of(player);
  bool riding = false;
  if (climbers)
    for (const auto& z : climbers->climbedZombies)
      if (const SceneObject* o = z.Get(); o && o->ActiveInHierarchy()) riding = true;
  const float next = Maths::MoveTowards(lift_, riding ? 1.0f : 0.0f, rate * Time().deltaTime);
  if (next == lift_) return;
  lift_ = next;
  // Smoothstep: a lift of 0.25 eases to 0.15625, or 1.875 of the default 12 degrees.
  const float eased = lift_ * lift_ * (3 - 2 * lift_);
  Owner().SetLocalEulerAngles({eased * angle, 0, 0});
}
