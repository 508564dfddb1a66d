/*
 * Hands this model's numbers to the player's gun after a short delay; the gun is looked up only
 * then, and if none is found nothing is copied or retried.
 */
#include "combat/gun_preset.h"

#include "combat/car_mounted_gun.h"
#include "core/engine.h"
#include "core/saved_prefs.h"
#include "progress/loadout.h"
#include "run/brx_game_controller.h"
#include "run/brx_player.h"

void GunPreset::OnStart() {
  // The name must match the operation registered in the header.
  if (Loadout::Vehicle(GetEngine().Prefs()) != 0) Invoke("AddThisProperties", 0.2f);
}

void GunPreset::AddThisProperties() {
  const auto* c = Brixvale::BRXGameController::instance.Get();
  const Brixvale::BRXPlayer* player = c ? c->GetPlayer() : nullptr;
  if (CarMountedGun* gun = CarMountedGun::Of(player))
    gun->SetGunProperties(firerate, projectileTemplate, fireport.Get(), muzzleFlash, ammoMax, coolDownTimerMax, shootClip);
}
