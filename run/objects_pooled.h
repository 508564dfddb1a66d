// ObjectsPooled — one kind of the object pool: its name, template, count and the copies made.
#pragma once

#include <string>
#include <vector>

#include "core/object_template.h"
#include "core/ref.h"

class SceneObject;

namespace Brixvale {

class ObjectsPooled {
 public:
  std::string itemName;
  const ObjectTemplate* objectToPool = nullptr;
  int timesToPool = 0;
  std::vector<Ref<SceneObject>> listOfPooledObjects;  // creation order

  SceneObject* GetActiveSceneObject() const;  // the first copy that is not active (despite the name)
  void DeactivateAllGO();
};

}  // namespace Brixvale
