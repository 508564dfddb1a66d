/*
 * Deactivates the owner while the travelled distance is below the subclass's threshold, or when
 * there is no controller.
 */
#include "actors/distance_gate.h"

#include "core/log.h"
#include "core/scene_object.h"
#include "run/brx_game_controller.h"

void DistanceGate::Check() {
  const auto* c = Brixvale::BRXGameController::instance.Get();
  if (c && c->totalDistanceTravelled >= Threshold(*c)) {
    Log::Info(Allowed());
    return;
  }
  Owner().SetActive(false);
}
