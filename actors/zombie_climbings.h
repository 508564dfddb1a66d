// ZombieClimbings — on the player vehicle: catches climbers, drains health while they cling, and
// the electric shock that throws them all off (then cools down).
#pragma once

#include <vector>

#include "actors/climb_point.h"
#include "run/climber_shock.h"

class ParticleEmitter;
class SceneObject;
namespace Brixvale {
class BRXPlayer;
}

class ZombieClimbings : public ClimberShock {
 public:
  static ZombieClimbings* Of(const Brixvale::BRXPlayer* player);  // the vehicle's handler, when it has one

  std::vector<ClimbPoint> climbingPoints;        // in priority order
  std::vector<Ref<ParticleEmitter>> electricExplosionFX;  // the first carries the shock sound
  std::vector<Ref<SceneObject>> climbedZombies;  // in order of contact
  float electricCoolerTimer = 5;
  float currentCoolerTImer = 0;
  float ClimbedZombieAttackTimer = 2;
  float currentAttackTimer = 0;

  void OnCreate() override;
  void OnTriggerBegin(Collider& other) override;
  void OnFrame() override;
  void KillOffZombies() override;
  float GetElectricCoolValue() const { return currentCoolerTImer / electricCoolerTimer; }
  BRX_NAMED_OPS(BRX_OP(ZombieClimbings, KillOffZombies))
};
