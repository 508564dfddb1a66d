// TurretAutoAim — the turret's detector: remembers the zombies that entered its trigger and, late
// in each frame, hands the gun its target in one pass over them in order of entry.
#pragma once

#include <string>
#include <vector>

#include "core/behaviour.h"
#include "core/maths.h"

class CarMountedGun;
class SceneObject;

class TurretAutoAim : public Behaviour {
 public:
  Ref<SceneObject> vehicleFront;
  Vec3 startPosition{0};
  Ref<SceneObject> parentTransform;
  float distance = 0;
  std::vector<Ref<SceneObject>> detectedZombies;  // in order of entry; duplicates allowed
  Ref<CarMountedGun> gunInstance;
  std::string zombieTag = "Zombie";
  std::string bossZombie = "BossZombie";
  float gunDetectionRange = 5;
  Ref<SceneObject> target;

  void OnStart() override;
  void OnFrame() override;
  void OnLateFrame() override;
  void OnTriggerBegin(Collider& other) override;
  void OnTriggerEnd(Collider& other) override;
  void OnDrawDebug(DebugDraw& draw) override;
  SceneObject* GetTarget() const { return target.Get(); }

 private:
  bool IsZombie(const SceneObject& o) const;
};
