/*
 * Turns a contact with the target tag, or the last lost hit, into a kill: the named call goes out,
 * a pooled effect takes this object's place, and the object is switched off and detached. Both
 * ways in end in Kill, which works out where the blow came from and hands it to KillFrom.
 */
#include "run/brx_touchable.h"

#include "core/collider.h"
#include "core/engine.h"
#include "core/event_counters.h"
#include "core/log.h"
#include "core/random.h"
#include "core/saved_prefs.h"
#include "core/scene_object.h"
#include "progress/loadout.h"
#include "run/brx_game_controller.h"
#include "run/brx_player.h"
#include "run/object_pooler.h"
#include "run/riding_zombie.h"
#include "run/thrown_body.h"
#include "run/vibration.h"

namespace Brixvale {

void BRXTouchable::OnStart() {
  Owner().SetEulerAngles({0, RunRng().Range(rotationRange.x, rotationRange.y), 0});
  currentHits = maxHits;
  if (Loadout::Vehicle(GetEngine().Prefs()) == 0) defaultCarCallBack.Invoke();
}

void BRXTouchable::OnTriggerBegin(Collider& other) {
  if (!other.Owner().CompareTag(touchTargetTag)) return;
  GetEngine().Counters().Add("contacts", Owner().Name());
  const bool zombie = Owner().CompareTag("Zombie") || Owner().CompareTag("BossZombie");
  if (!hasHealth) {
    const RidingZombie* climber = Get<RidingZombie>();
    // A climber the car cannot hit survives the contact, but the vibration still plays.
    if (!climber || climber->CanHitByCar()) {
      Kill();
      if (zombie) GetEngine().Counters().Add("kills", "ram");
    }
    Vibrate();
    return;
  }
  GetEngine().SendNamedCallToTag(functionTarget, "ChangeHealthPercentage", 70);
  Kill();
  if (zombie) GetEngine().Counters().Add("kills", "ram");
  Vibrate();
}

void BRXTouchable::Kill() {
  const BRXGameController* c = BRXGameController::instance.Get();
  const BRXPlayer* player = c ? c->GetPlayer() : nullptr;
  if (player && player->Owner().ActiveInHierarchy()) {
    const SceneObject& v = player->Owner();
    // The carry is the vehicle's forward direction times its speed, or zero once the run is over.
    KillFrom(v.Position(), c->isGameOver ? Vec3{0} : v.Forward() * player->speed);
  } else {
    // With no active vehicle, the blow comes from just behind this object along the world's
    // forward axis.
    KillFrom(Owner().Position() - Maths::kForward);
  }
}

void BRXTouchable::KillFrom(Vec3 origin, Vec3 carry) {
  Engine& engine = GetEngine();
  if (!touchFunction.empty()) engine.SendNamedCallToTag(functionTarget, touchFunction, functionParameter);
  SceneObject& self = Owner();
  ObjectPooler* pool = ObjectPooler::poolerInstance.Get();
  if (SceneObject* effect = pool ? pool->GetSpecificObject(onTouchSpawnName) : nullptr) {
    effect->SetPositionAndRotation(self.Position(), self.Rotation());
    // The throw is set up before the effect is enabled and while this object is still active and
    // in place.
    if (ThrownBody* body = effect->Get<ThrownBody>()) body->Throw(self, origin, carry);
    effect->SetActive(true);
  } else {
    Log::Info("either no availableparticle or tag may not be defined");
  }
  self.SetActive(false);
  self.SetParent(nullptr);
}

void BRXTouchable::ReduceHealth() {
  --currentHits;
  // With maxHits at 3 the third call kills; at zero or below, the first one does.
  if (currentHits <= 0) Kill();
}

void BRXTouchable::Vibrate() {
  if (BRXGameController* c = BRXGameController::instance.Get())
    if (Vibration* v = c->Get<Vibration>()) v->Vibrate();
}

}  // namespace Brixvale
