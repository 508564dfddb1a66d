// ObjectPooler — ready-made inactive copies of the run's road objects and effects, by kind name.
// A copy is free while inactive; users place it and activate it; deactivating returns it.
#pragma once

#include <string_view>
#include <vector>

#include "core/behaviour.h"
#include "run/objects_pooled.h"

namespace Brixvale {

class ObjectPooler : public Behaviour {
 public:
  static inline Ref<ObjectPooler> poolerInstance;  // the live pool
  std::vector<ObjectsPooled> typesOfObjectsToPool;
  Ref<SceneObject> poolerParent;

  void OnCreate() override;
  void OnStart() override;
  void PoolObjects(ObjectsPooled& entry);
  SceneObject* GetSpecificObject(std::string_view name) const;  // an inactive copy, or none
  void DeactivateAllSceneObjects();
};

}  // namespace Brixvale
