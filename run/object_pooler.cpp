#include "run/object_pooler.h"

#include "core/engine.h"
#include "core/event_counters.h"
#include "core/scene_object.h"

namespace Brixvale {

void ObjectPooler::OnCreate() {
  if (poolerInstance) {
    RemoveFromObject();
    return;
  }
  poolerInstance = this;
}

void ObjectPooler::OnStart() {
  for (auto& entry : typesOfObjectsToPool) PoolObjects(entry);
}

void ObjectPooler::PoolObjects(ObjectsPooled& entry) {
  if (!entry.objectToPool) return;
  GetEngine().Counters().Declare("contacts", entry.objectToPool->Name());  // copies carry the template's name
  entry.listOfPooledObjects.reserve(entry.listOfPooledObjects.size() + static_cast<std::size_t>(std::max(0, entry.timesToPool)));
  // Copies are made inactive, under the pool's parent: none of their steps runs (no burst, no
  // sound) until a user hands one out and activates it.
  for (int i = 0; i < entry.timesToPool; ++i) {
    SceneObject& copy = GetEngine().Clone(*entry.objectToPool, Vec3{0}, Maths::kIdentity, poolerParent.Get(), false);
    entry.listOfPooledObjects.emplace_back(copy);
  }
}

SceneObject* ObjectPooler::GetSpecificObject(std::string_view name) const {
  for (const auto& entry : typesOfObjectsToPool)
    if (entry.itemName == name) return entry.GetActiveSceneObject();
  return nullptr;
}

void ObjectPooler::DeactivateAllSceneObjects() {
  for (auto& entry : typesOfObjectsToPool) entry.DeactivateAllGO();
}

}  // namespace Brixvale
