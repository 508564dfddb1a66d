// The pieces the run scene is built from (scenes/run_scene.cpp puts them together).
#pragma once

#include <vector>

#include "core/ref.h"
#include "run/spawn.h"

class ObjectTemplate;
class Scene;
class SceneObject;
namespace Brixvale {
class BRXGameController;
class ObjectPooler;
}

namespace run_parts {

// The street piece (a few identical tiles) and its root, which leapfrogs forward.
SceneObject& BuildStreet(Scene& scene);

// The six vehicles in garage order, inactive until the garage shows one.
std::vector<Ref<SceneObject>> BuildVehicles(Scene& scene);

// The pool of road objects and effects, with its kinds filled in.
Brixvale::ObjectPooler& BuildPool(Scene& scene);

// What the spawner picks from, and the pickups it clones, in the controller's fields.
void SetSpawnLists(Scene& scene, Brixvale::BRXGameController& controller);

// The HUD, pause, game-over and continue screens, wired into the controller.
void BuildScreens(Scene& scene, Brixvale::BRXGameController& controller);

}  // namespace run_parts
