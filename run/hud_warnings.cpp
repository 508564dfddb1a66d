/*
 * Compares the player's health, fuel and gun with their limits each frame and switches four
 * warning objects to match; without a player or after game over all are hidden.
 */
#include "run/hud_warnings.h"

#include "core/scene_object.h"
#include "run/brx_game_controller.h"
#include "run/brx_player.h"

namespace Brixvale {

void HudWarnings::Show(const Ref<SceneObject>& warning, bool shown) {
  if (SceneObject* o = warning.Get(); o && o->ActiveSelf() != shown) o->SetActive(shown);
}

void HudWarnings::OnFrame() {
  const BRXGameController* c = BRXGameController::instance.Get();
  const BRXPlayer* p = c ? c->GetPlayer() : nullptr;
  const bool on = p && !c->isGameOver;
  if (hitLeft_ > 0) hitLeft_ -= Time().deltaTime;
  if (p) {
    // Set after the countdown step above, so a new hit gets its full hitSeconds.
    if (lastHealth_ >= 0 && lastHealth_ - p->health >= minDamage) hitLeft_ = hitSeconds;
    lastHealth_ = p->health;
  }
  const MountedWeapon* gun = p ? p->GetGunScript() : nullptr;
  Show(hit, on && hitLeft_ > 0);
  // Without the check on the maximum, a zero maximum would count as low.
  Show(lowHealth, on && p->healthMax > 0 && p->health <= p->healthMax * lowHealthShare);
  Show(lowFuel, on && p->fuelMax > 0 && p->fuel <= p->fuelMax * lowFuelShare);
  Show(overheated, on && gun && gun->Overheated());
}

}  // namespace Brixvale
