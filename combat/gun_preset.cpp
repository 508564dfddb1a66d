/*
 * Hands the weapon's values to the player's gun in one SetGunProperties call, delayed by 0.2 after
 * OnStart and found by its registered name, so the string must match the method. Stored selection
 * 0 schedules nothing.
 */
#include "combat/gun_preset.h"

#include "combat/car_mounted_gun.h"
#include "core/engine.h"
#include "core/saved_prefs.h"
#include "run/brx_game_controller.h"
#include "run/brx_player.h"
#include "menu/vehicle_selection.h"

void GunPreset::OnStart() {
  if (VehicleSelection::StoredSelection(GetEngine().Prefs()) != 0) Invoke("AddThisProperties", 0.2f);
}

void GunPreset::AddThisProperties() {
  const auto* c = Brixvale::BRXGameController::instance.Get();
  const Brixvale::BRXPlayer* player = c ? c->GetPlayer() : nullptr;
  if (CarMountedGun* gun = player ? player->GetGunScript() : nullptr)
    gun->SetGunProperties(firerate, projectileTemplate, fireport.Get(), muzzleFlash, ammoMax, coolDownTimerMax, shootClip);
}
