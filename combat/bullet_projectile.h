// BulletProjectile — a bullet or missile: flies straight, bursts on contact (not with the
// vehicle or the turret detector) or when its timers run out, killing every zombie in the blast.
#pragma once

#include <string>
#include <vector>

#include "core/behaviour.h"
#include "core/layer_set.h"
#include "core/maths.h"

class BulletProjectile : public Behaviour {
 public:
  float moveSpeed = 20;
  bool explodable = false;   // normalized flight and a self-burst timer
  float timeToExplode = 2;
  std::string spawnName;     // pool kind of the burst effect
  Vec3 direction{0};
  float explosionRad = 2;
  LayerSet zombieLayer;

  void SetDirection(Vec3 newDirection, float distance);
  void OnCreate() override { hits_.reserve(64); }  // made with the clone, not in a later frame
  void OnStart() override;
  void OnFrame() override;
  void OnTriggerBegin(Collider& other) override;
  void Explode();
  BRX_NAMED_OPS(BRX_OP(BulletProjectile, Explode))

 private:
  std::vector<Collider*> hits_;  // what the burst reaches
};
