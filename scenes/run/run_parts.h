// The pieces the run scene is built from (scenes/run_scene.cpp puts them together).
#pragma once

#include <span>
#include <vector>

#include "core/maths.h"
#include "core/ref.h"
#include "run/spawn.h"

class Camera;
class ObjectTemplate;
class Scene;
class SceneObject;
namespace Brixvale {
class BRXGameController;
class BRXPlayer;
class ObjectPooler;
}

namespace run_parts {

// The street looks a run can be built with: the city by day, and the night district once bought.
enum class StreetLook { CityDay = 0, NightDistrict = 1 };

// The street piece and its root, which leapfrogs forward: a few tiles, each dressed for the place
// where it lies. The city's districts and its day, dusk and night follow the distance (startAhead:
// as though the run had started that far along); the night district keeps its one look and light.
SceneObject& BuildStreet(Scene& scene, StreetLook look, float startAhead = 0);
// The street's sky, fog and light on the run's camera.
void LightStreet(SceneObject& street, Camera& camera);

// The projectiles of the five weapons and the launcher's missile.
struct Armoury {
  const ObjectTemplate* bullets[5] = {};
  const ObjectTemplate* missile = nullptr;
};
Armoury BuildArmoury(Scene& scene);

// A vehicle's roof gun with its five weapon models, turret detector, climb points and shock.
void Arm(SceneObject& car, Vec3 bodySize, const Armoury& armoury);

// A vehicle's look (body, details, wheels) under body: the garage shows the same model the run drives.
void BuildVehicleLook(SceneObject& body, int index, std::vector<Ref<SceneObject>>& wheels);

// The vehicle's tuning (health, fuel, speed, turning) on a fresh BRXPlayer of car.
Brixvale::BRXPlayer& AddTunedPlayer(SceneObject& car, int index);

// The look of weapon model index under parent, with its "Muzzle" child.
SceneObject& BuildWeaponModel(SceneObject& parent, int index);

// The six vehicles in garage order, inactive until the garage shows one.
std::vector<Ref<SceneObject>> BuildVehicles(Scene& scene, const Armoury& armoury);

// The scenery zombies on both pavements (no colliders), kept around the vehicle.
SceneObject& BuildPavementCrowd(Scene& scene);

// One kind of pooled object: its name, its template and how many copies the pool holds.
struct PoolKind {
  const char* name;
  const ObjectTemplate* objectToPool;
  int copies;
};
void AddPoolKinds(Brixvale::ObjectPooler& pool, std::span<const PoolKind> kinds);

// The pool of road objects and effects, with its kinds filled in.
Brixvale::ObjectPooler& BuildPool(Scene& scene);

// The pooled hit effects (thrown bodies, smashed obstacles, the crash, bursts), added to pool.
void BuildHitEffects(Scene& scene, Brixvale::ObjectPooler& pool);
// The red flash at the screen's edges when the vehicle is hurt.
void BuildDamageFlash(Scene& scene);

// What the spawner picks from, and the pickups it clones, in the controller's fields.
void SetSpawnLists(Scene& scene, Brixvale::BRXGameController& controller);

// The HUD, pause, game-over and continue screens, wired into the controller.
void BuildScreens(Scene& scene, Brixvale::BRXGameController& controller);
// The tutorial pages over the held run, shown when the stored choice asks for them.
void BuildTutorial(Scene& scene, Brixvale::BRXGameController& controller);

}  // namespace run_parts
