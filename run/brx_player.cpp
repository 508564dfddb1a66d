/*
 * Eases the steering lean toward the horizontal axis while it is held and back to zero after
 * release, and passes shooting on to the gun if one is mounted. Each frame's axis read sets
 * isHolding for the next frame, so the return starts one frame after release.
 */
#include "run/brx_player.h"

#include "core/animator_ref.h"
#include "core/engine.h"
#include "core/run_tape.h"
#include "core/scene_object.h"

namespace Brixvale {

void BRXPlayer::SetTurnfront() {
  if (AnimatorRef* a = childCarAnimator.Get()) a->SetFloat("turnfront", lerpValue);
}

void BRXPlayer::OnFrame() {
  if (!isHolding) {
    lerpValue += (0 - lerpValue) * 0.2f;
    SetTurnfront();
  }
  xaxis = GetEngine().Tape().GetAxis("Horizontal");
  SetChildAnimValue(xaxis, xaxis != 0);
}

void BRXPlayer::SetChildAnimValue(float value, bool holding) {
  isHolding = holding;
  // Closes a tenth of the gap per call: held at 1 from 0, the lean goes 0.1, then 0.19.
  if (holding) lerpValue += (value - lerpValue) * 0.1f;
  SetTurnfront();
}

void BRXPlayer::SetChildAnimZero() {
  if (AnimatorRef* a = childCarAnimator.Get()) a->SetFloat("turnfront", 0);
}

void BRXPlayer::StartShooting() {
  if (MountedWeapon* gun = GetGunScript()) gun->StartShooting();
}

void BRXPlayer::StopShooting() {
  if (MountedWeapon* gun = GetGunScript()) gun->StopShooting();
}

void BRXPlayer::Die() {
  SceneObject& self = Owner();
  if (deathEffect) GetEngine().Clone(*deathEffect, self.Position(), self.Rotation());
  self.SetActive(false);
}

}  // namespace Brixvale
