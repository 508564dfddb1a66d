// CarMob — a hostile mob car with a private stock of barrels; it prepares the stock but does not
// attack yet.
#pragma once

#include <vector>

#include "core/behaviour.h"
#include "core/object_template.h"

class SceneObject;
namespace Brixvale {
class BRXPlayer;
}

class CarMob : public Behaviour {
 public:
  float maxHealth = 100;
  float currentHealth = 0;
  float timeBetweenAttacks = 3;
  float currentTimeBetweenAttacks = 0;
  Ref<Brixvale::BRXPlayer> player;
  const ObjectTemplate* barrelTemplate = nullptr;
  int timesToPool = 5;
  std::vector<Ref<SceneObject>> pooledObjects;

  void OnStart() override;
  void ThrowBarrel() {}
  SceneObject* GetInActiveBarrel() const;  // kept for the throw that is still to come
};
