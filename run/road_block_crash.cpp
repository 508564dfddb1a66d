#include "run/road_block_crash.h"

#include "core/collider.h"
#include "core/log.h"
#include "core/scene_object.h"
#include "run/game_over_override.h"
#include "run/object_pooler.h"

namespace Brixvale {

void RoadBlockCrash::OnTriggerBegin(Collider& other) {
  SceneObject& block = other.Owner();
  if (!block.Get<GameOverOverride>()) return;
  ObjectPooler* pool = ObjectPooler::poolerInstance.Get();
  SceneObject* debris = pool ? pool->GetSpecificObject(debrisSpawnName) : nullptr;
  if (!debris) {
    Log::Info("no crash debris available");
    return;
  }
  // Between the block and the vehicle's nose, facing the way the vehicle drove.
  const Vec3 at = (block.Position() + Owner().Position()) * 0.5f;
  debris->SetPositionAndRotation({at.x, 0, at.z}, Owner().Rotation());
  debris->SetActive(true);
}

}  // namespace Brixvale
