/*
 * Catches climbers that touch the vehicle, drains health while the list holds some, and clears
 * them with one shock. A touch claims a free climb point and adds the zombie to climbedZombies;
 * OnFrame sends the run's controller a health loss scaled by that list's size, and KillOffZombies
 * empties the list, reopens the points and starts the cooldown. The drain and cooldown timers run
 * independently.
 */
#include "actors/zombie_climbings.h"

#include "actors/climbable.h"
#include "combat/ui_manager.h"
#include "core/audio_player.h"
#include "core/collider.h"
#include "core/engine.h"
#include "core/event_counters.h"
#include "core/log.h"
#include "core/particle_emitter.h"
#include "core/scene_object.h"
#include "run/brx_game_controller.h"
#include "run/brx_player.h"

// Null without a player, without a climbing script, or when that script is another kind of
// ClimberShock, so callers test the result.
ZombieClimbings* ZombieClimbings::Of(const Brixvale::BRXPlayer* player) {
  ClimberShock* climbers = player ? player->GetClimbingScript() : nullptr;
  return climbers ? climbers->As<ZombieClimbings>() : nullptr;
}

void ZombieClimbings::OnCreate() {
  climbedZombies.reserve(16);
  for (const ClimbPoint& point : climbingPoints)
    if (SceneObject* at = point.climbTransform.Get()) at->ReserveChildren(4);  // climbers ride on it
  EventCounters& counters = GetEngine().Counters();
  for (const char* name : {"climbers_caught", "drains", "shocks"}) counters.Declare(name);
  counters.Declare("kills", "shock");
}

void ZombieClimbings::OnTriggerBegin(Collider& other) {
  SceneObject& zombie = other.Owner();
  Climbable* climber = zombie.Get<Climbable>();
  if (!zombie.CompareTag("Zombie") || !climber || !climber->canClimbCars) return;
  // The first free point whose transform still exists is taken, so the order of climbingPoints
  // decides who clings where.
  for (ClimbPoint& point : climbingPoints) {
    SceneObject* at = point.climbTransform.Get();
    if (!point.canClimb || !at) continue;
    climber->ClimbCars(*at);
    point.canClimb = false;
    break;
  }
  climbedZombies.emplace_back(zombie);  // counted even without a free point
  GetEngine().Counters().Add("climbers_caught");
}

void ZombieClimbings::OnFrame() {
  const float dt = Time().deltaTime;
  if (currentCoolerTImer > 0) {
    currentCoolerTImer -= dt;
    if (UImanager* ui = UImanager::uiInstance.Get()) ui->SetElectricCoolerTimer(currentCoolerTImer / electricCoolerTimer);
  }
  if (currentAttackTimer > 0) currentAttackTimer -= dt;
  // The attack timer also runs down with nobody aboard, so the first climber after a quiet spell
  // drains at the next OnFrame. With the defaults, three climbers cost 30 health every 2 seconds.
  if (!climbedZombies.empty() && currentAttackTimer <= 0) {
    if (auto* c = Brixvale::BRXGameController::instance.Get())
      GetEngine().SendNamedCall(c->Owner(), "ChangeHealth", -10.0f * static_cast<float>(climbedZombies.size()));
    currentAttackTimer = ClimbedZombieAttackTimer;
    GetEngine().Counters().Add("drains");
  }
}

void ZombieClimbings::KillOffZombies() {
  // A call during the cooldown does nothing; one with no climbers still plays the effects and
  // starts the cooldown.
  if (currentCoolerTImer > 0) return;
  Log::Info("called main function");
  // Each effect and the sound once per shock: playing them again in the same call would only
  // double the burst and restart the sound.
  for (const auto& fx : electricExplosionFX)
    if (ParticleEmitter* e = fx.Get()) e->Play();
  if (!electricExplosionFX.empty())
    if (ParticleEmitter* first = electricExplosionFX.front().Get())
      if (AudioPlayer* a = first->Get<AudioPlayer>()) a->Play();
  Engine& engine = GetEngine();
  for (const auto& z : climbedZombies) {
    SceneObject* zombie = z.Get();
    if (!zombie) continue;
    if (Climbable* c = zombie->Get<Climbable>()) c->KillZombie();
    zombie->SetParent(nullptr);
    engine.Counters().Add("kills", "shock");
  }
  for (ClimbPoint& point : climbingPoints) point.canClimb = true;
  climbedZombies.clear();
  currentCoolerTImer = electricCoolerTimer;
  engine.Counters().Add("shocks");
}
