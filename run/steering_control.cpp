/*
 * Brings touch and axis input together in one button, whose events call Press() and Release() to
 * steer through the run controller. OnFrame() turns the axis into button presses, and repeats
 * Press() while the button is held but steering has not taken hold.
 */
#include "run/steering_control.h"

#include "core/engine.h"
#include "core/run_tape.h"
#include "core/scene_object.h"
#include "core/ui_button.h"
#include "run/brx_game_controller.h"
#include "run/brx_player.h"

namespace Brixvale {

void SteeringControl::OnStart() {
  button_ = Get<UiButton>();
  if (UiButton* b = button_.Get()) {
    b->onPressed.Add(*this, &SteeringControl::Press);
    b->onReleased.Add(*this, &SteeringControl::Release);
  }
}

void SteeringControl::OnFrame() {
  UiButton* b = button_.Get();
  if (!b || b->Removed()) return;
  // Multiplying by direction makes this control's own side positive: axis -1 on the left control
  // gives 1, past the 0.5 threshold.
  const bool toward = GetEngine().Tape().GetAxisRaw("Horizontal") * direction > 0.5f;
  if (toward && !b->Pressed()) {
    b->Press();
    // Marks the press as the axis's own, so that a centred axis does not end a finger's hold.
    heldByAxis_ = b->Pressed();
  } else if (!toward && heldByAxis_) {
    heldByAxis_ = false;
    b->Release(false);
  }
  // Held while the other side let go (a stick flicked across): that release straightened the
  // vehicle, so this side steers again.
  const BRXGameController* c = BRXGameController::instance.Get();
  if (b->Pressed() && (!steering_ || (c && !c->buttonHold))) Press();
}

void SteeringControl::Press() {
  BRXGameController* c = BRXGameController::instance.Get();
  const BRXPlayer* player = c ? c->GetPlayer() : nullptr;
  if (!player) return;
  c->TurnDirection(direction * player->turnRange);
  // While canSteer is false this stays false, which makes OnFrame() try again next frame.
  steering_ = c->canSteer;
}

void SteeringControl::Release() {
  steering_ = false;
  if (BRXGameController* c = BRXGameController::instance.Get()) c->SetSteeringBoolFalse();
}

}  // namespace Brixvale
