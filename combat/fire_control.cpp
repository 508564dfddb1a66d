/*
 * Turns presses and releases into start and stop calls on the game controller. While firing_ is
 * set, Release ends held firing, OnFrame ends toggled firing once the gun or the control drops
 * out, and OnDisable ends both.
 */
#include "combat/fire_control.h"

#include "combat/car_mounted_gun.h"
#include "combat/ui_manager.h"
#include "core/engine.h"
#include "core/scene_object.h"
#include "progress/player_settings.h"
#include "run/brx_game_controller.h"
#include "run/brx_player.h"

using Brixvale::BRXGameController;

CarMountedGun* FireControl::Gun() {
  const BRXGameController* c = BRXGameController::instance.Get();
  const Brixvale::BRXPlayer* p = c ? c->GetPlayer() : nullptr;
  return CarMountedGun::Of(p);
}

// The mode is read at each press, so a change in the settings holds from the next press on.
void FireControl::Press() {
  if (!PlayerSettings::FireToggles(GetEngine().Prefs())) {
    // If the setting changed during toggled firing, clearing the mark lets the coming release stop
    // it.
    toggled_ = false;
    Start();
  } else if (firing_) {
    // Checked before CanFire, so a second press stops even a gun that can no longer fire.
    Stop();
  } else if (CanFire()) {
    toggled_ = true;
    Start();
  } else if (const CarMountedGun* gun = Gun(); gun && gun->currentAmmo <= 0 && CanFireButEmpty()) {
    if (UImanager* ui = UImanager::uiInstance.Get()) ui->NoAmmoPrompt();
  }
}

void FireControl::Release() {
  if (firing_ && !toggled_) Stop();
}

// Leaves ammunition out, so callers can tell an empty magazine, which prompts, from a blocked
// control, which does not.
bool FireControl::CanFireButEmpty() const {
  const BRXGameController* c = BRXGameController::instance.Get();
  const SceneObject* l = lock.Get();
  return c && !c->isGameOver && !c->isPaused && !(l && l->ActiveInHierarchy()) && Owner().ActiveInHierarchy();
}

bool FireControl::CanFire() const {
  const CarMountedGun* gun = Gun();
  return gun && gun->currentAmmo > 0 && !gun->reachedMaxHeat && CanFireButEmpty();
}

void FireControl::OnFrame() {
  if (!firing_ || !toggled_) return;
  const CarMountedGun* gun = Gun();
  // Prompts here because the stop below can come before a physics step finds the magazine empty.
  if (gun && gun->currentAmmo <= 0 && CanFireButEmpty())
    if (UImanager* ui = UImanager::uiInstance.Get()) ui->NoAmmoPrompt();
  // CanFire is false without a gun, so the pointer is valid on the right-hand side.
  if (!CanFire() || !gun->isShooting) Stop();
}

void FireControl::OnDisable() {
  if (firing_) Stop();
}

void FireControl::Start() {
  firing_ = true;
  if (BRXGameController* c = BRXGameController::instance.Get()) c->StartShooting();
}

void FireControl::Stop() {
  firing_ = false;
  toggled_ = false;
  if (BRXGameController* c = BRXGameController::instance.Get()) c->StopShooting();
}
