/*
 * Finds the player and stocks a pool of switched-off barrels at start; the lookup later hands out
 * the first barrel that is not active in the hierarchy, or null when all are in use.
 */
#include "actors/car_mob.h"

#include "core/engine.h"
#include "core/log.h"
#include "core/scene_object.h"
#include "run/brx_game_controller.h"
#include "run/brx_player.h"

void CarMob::OnStart() {
  if (const auto* c = Brixvale::BRXGameController::instance.Get()) player = c->playerObject;
  if (!barrelTemplate) return;
  for (int i = 0; i < timesToPool; ++i) {
    SceneObject& barrel = GetEngine().Clone(*barrelTemplate, Vec3{0}, Maths::kIdentity);
    barrel.SetActive(false);
    pooledObjects.emplace_back(barrel);
  }
}

SceneObject* CarMob::GetInActiveBarrel() const {
  for (const auto& b : pooledObjects)
    if (SceneObject* o = b.Get(); o && !o->ActiveInHierarchy()) return o;
  Log::Info("No item to return. pool limit has reached");
  return nullptr;
}
