/*
 * Carries a cloned bullet or missile along its direction and ends it in a single burst, set off by
 * contact, by the distance timer or by the self-burst timer. SetDirection has to run before
 * OnStart, because it cancels pending calls and would take the self-burst timer with them.
 */
#include "combat/bullet_projectile.h"

#include "core/collider.h"
#include "core/engine.h"
#include "core/event_counters.h"
#include "core/log.h"
#include "core/physics.h"
#include "core/scene_object.h"
#include "run/brx_game_controller.h"
#include "run/brx_touchable.h"
#include "run/object_pooler.h"
#include "run/vibration.h"

void BulletProjectile::SetDirection(Vec3 newDirection, float distance) {
  direction = newDirection;
  CancelInvokes();
  // Flight time is distance over speed: a distance of 15 at speed 20 bursts after 0.75 s, if the
  // direction has unit length.
  Invoke("Explode", distance / moveSpeed);
}

void BulletProjectile::OnStart() {
  if (explodable) Invoke("Explode", timeToExplode);  // the distance timer stays: the earlier wins
  if (Maths::Normalize(direction) != Vec3{0}) Owner().SetRotation(Maths::LookRotation(direction));
}

void BulletProjectile::OnFrame() {
  // Without explodable the direction keeps its length, so an offset added to it changes the speed
  // as well.
  const Vec3 v = explodable ? Maths::Normalize(direction) : direction;
  Owner().Translate(v * moveSpeed * Time().deltaTime, true);
}

void BulletProjectile::OnTriggerBegin(Collider& other) {
  if (other.Owner().CompareTag("Player") || other.Owner().CompareTag("Detector")) return;
  Explode();
}

void BulletProjectile::Explode() {
  if (Owner().DestroyRequested()) return;  // already burst this frame
  CancelInvokes();
  Engine& engine = GetEngine();
  SceneObject& self = Owner();
  const Vec3 at = self.Position();
  Brixvale::ObjectPooler* pool = Brixvale::ObjectPooler::poolerInstance.Get();
  // With no pool or no pooled object the burst still kills, only without its effect.
  if (SceneObject* effect = pool ? pool->GetSpecificObject(spawnName) : nullptr) {
    effect->SetPositionAndRotation(at, self.Rotation());
    effect->SetActive(true);
  } else {
    Log::Info("no particle");
  }
  engine.GetPhysics().OverlapSphere(at, explosionRad, zombieLayer, hits_);
  for (Collider* c : hits_) {
    auto* touchable = c->Owner().Get<Brixvale::BRXTouchable>();
    if (!touchable) continue;
    // Read before the kill, so a victim that was already inactive is not counted again.
    const bool alive = c->Owner().ActiveInHierarchy();
    touchable->KillFrom(at);  // the burst throws its victims outward
    if (alive) engine.Counters().Add("kills", "burst");
  }
  if (auto* controller = Brixvale::BRXGameController::instance.Get())
    if (Vibration* v = controller->Get<Vibration>()) v->Vibrate();
  engine.Counters().Add("bursts");
  engine.Destroy(self);
}
