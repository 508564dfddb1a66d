/*
 * Ends the run through the controller when a "Player" object enters, then fires onCollide, even if
 * there is no controller.
 */
#include "run/game_over_override.h"

#include "core/collider.h"
#include "core/scene_object.h"
#include "run/brx_game_controller.h"

namespace Brixvale {

void GameOverOverride::OnTriggerBegin(Collider& other) {
  if (!other.Owner().CompareTag("Player")) return;
  if (BRXGameController* c = BRXGameController::instance.Get()) c->CallGameOver(true);
  onCollide.Invoke();
}

}  // namespace Brixvale
