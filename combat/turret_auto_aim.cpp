#include "combat/turret_auto_aim.h"

#include <algorithm>

#include "combat/car_mounted_gun.h"
#include "core/collider.h"
#include "core/debug_draw.h"
#include "core/scene_object.h"

bool TurretAutoAim::IsZombie(const SceneObject& o) const { return o.Tag() == zombieTag || o.Tag() == bossZombie; }

void TurretAutoAim::OnStart() {
  parentTransform = Owner().Parent();
  SceneObject* front = vehicleFront.Get();
  SceneObject* parent = parentTransform.Get();
  if (front) startPosition = front->Position();
  if (front && parent) distance = Maths::Distance(parent->Position(), front->Position());
  detectedZombies.reserve(4096);  // killed zombies stay listed until their contact ends: a long run piles them up
}

void TurretAutoAim::OnFrame() {
  SceneObject* front = vehicleFront.Get();
  SceneObject* parent = parentTransform.Get();
  // Only z follows the parent, x and y stay as they were at the start: with distance 3 and the
  // parent at z 100, the front sits at z 103.
  if (front && parent) front->SetPosition({startPosition.x, startPosition.y, parent->Position().z + distance});
}

void TurretAutoAim::OnTriggerBegin(Collider& other) {
  if (IsZombie(other.Owner())) detectedZombies.emplace_back(other.Owner());
}

void TurretAutoAim::OnTriggerEnd(Collider& other) {
  if (IsZombie(other.Owner())) {
    auto it = std::find_if(detectedZombies.begin(), detectedZombies.end(),
                           [&](const Ref<SceneObject>& z) { return z.Get() == &other.Owner(); });
    // Removes one entry per contact ended, so a zombie listed twice stays listed until its second
    // contact ends.
    if (it != detectedZombies.end()) detectedZombies.erase(it);
  }
  // Runs for whatever left the trigger; the next late pass can hand over a zombie still in range.
  if (CarMountedGun* gun = gunInstance.Get()) gun->SetTarget(nullptr);
}

// The gun ends the pass on the last entry that either left play (none) or is in range (that
// zombie), so the pass finds that entry and hands it over once: the dead piled up in a long run
// cost a look each, not a target change each.
void TurretAutoAim::OnLateFrame() {
  CarMountedGun* gun = gunInstance.Get();
  SceneObject* parent = parentTransform.Get();
  if (!gun || !parent) return;
  const Vec3 from = parent->Position();
  bool aimed = false;
  SceneObject* aim = nullptr;
  SceneObject* inRange = nullptr;
  for (const auto& entry : detectedZombies) {
    SceneObject* z = entry.Get();
    if (!z || !z->ActiveInHierarchy()) {
      aimed = true;
      aim = nullptr;
    } else if (Maths::Distance(from, z->Position()) < gunDetectionRange) {
      aimed = true;
      aim = z;
      inRange = z;
    }
  }
  if (aimed) gun->SetTarget(aim);
  if (inRange) target = inRange;
}

void TurretAutoAim::OnDrawDebug(DebugDraw& draw) {
  if (detectedZombies.empty()) return;
  SceneObject* parent = parentTransform.Get();
  SceneObject* first = detectedZombies.front().Get();
  if (!parent || !first) return;
  draw.SetColor({0, 0, 1, 1});
  draw.Line(parent->Position(), first->Position());
}
