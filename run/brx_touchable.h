// BRXTouchable — a road object that reacts to the vehicle: a named call to the run controller, a
// pooled hit effect, and back to the pool. Kill() is how any road object dies.
#pragma once

#include <string>

#include "core/behaviour.h"
#include "core/event_hook.h"
#include "core/maths.h"

namespace Brixvale {

class BRXTouchable : public Behaviour {
 public:
  std::string touchTargetTag = "Player";
  std::string touchFunction = "ChangeScore";  // empty = no call
  float functionParameter = 100;
  std::string functionTarget = "GameController";
  std::string onTouchSpawnName;               // pool kind of the effect shown on kill
  Vec2 rotationRange{0, 360};
  bool hasHealth = false;                     // a big zombie: contact costs 70% of maximum health
  int maxHits = 2;                            // gun hits a "BossZombie" takes
  int currentHits = 0;
  EventHook defaultCarCallBack;
  EventHook onTouch;

  void OnStart() override;
  void OnTriggerBegin(Collider& other) override;
  void Kill();  // the effect is thrown away from the vehicle and carried along with it
  // The same kill, the effect thrown away from origin (a burst) and carried along at carry.
  void KillFrom(Vec3 origin, Vec3 carry = Vec3{0});
  void ReduceHealth();

 private:
  void Vibrate();
};

}  // namespace Brixvale
