/*
 * Decides on each enable whether the zombie may climb; once ClimbCars has made it a child of a
 * climb point, OnFrame pulls it there.
 */
#include "actors/climbable.h"

#include "core/log.h"
#include "core/random.h"
#include "core/scene_object.h"
#include "run/brx_game_controller.h"
#include "run/brx_remove_after_time.h"
#include "run/brx_touchable.h"

using Brixvale::BRXGameController;

void Climbable::OnEnable() {
  climbed = false;
  // Drawn before the distance test, so each enable takes a number from the run's stream even when
  // climbing is not yet allowed.
  const int r = RunRng().Range(0, 100);
  const BRXGameController* c = BRXGameController::instance.Get();
  const bool past = c && c->CanSpawnClimbers() &&
                    c->totalDistanceTravelled >= c->climbingZombiesSpawnDistance + climbsAfter;
  if (r <= 5 && past) canClimbCars = true;
  if (past) Log::Info("climber spawned");
}

void Climbable::OnFrame() {
  if (!climbed) return;
  SceneObject* point = targetPosition.Get();
  if (!point) return;
  // One unit per frame, not scaled by time: the pull is a snap over a few frames.
  Owner().SetPosition(Maths::MoveTowards(Owner().Position(), point->Position(), 1.0f));
}

void Climbable::ClimbCars(SceneObject& point) {
  targetPosition = &point;
  Owner().SetRotation(point.Rotation());
  Owner().SetParent(&point, true);
  // Drops the pending timed removal, which could otherwise take the zombie away while it clings.
  if (auto* timer = Get<Brixvale::BRXRemoveAfterTime>()) timer->CancelInvokes();
  climbed = true;
}

void Climbable::KillZombie() {
  if (auto* t = Get<Brixvale::BRXTouchable>()) t->Kill();
}
