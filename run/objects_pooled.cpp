/*
 * Finds a free copy by scanning for the first inactive one. Nothing marks it as taken, so a caller
 * must activate it before asking again or it gets the same copy.
 */
#include "run/objects_pooled.h"

#include "core/scene_object.h"

namespace Brixvale {

SceneObject* ObjectsPooled::GetActiveSceneObject() const {
  for (const auto& ref : listOfPooledObjects)
    if (SceneObject* o = ref.Get(); o && !o->ActiveInHierarchy()) return o;
  // With every copy in use none is added, so callers must handle null.
  return nullptr;
}

void ObjectsPooled::DeactivateAllGO() {
  for (const auto& ref : listOfPooledObjects)
    if (SceneObject* o = ref.Get()) o->SetActive(false);
}

}  // namespace Brixvale
