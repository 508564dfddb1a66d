// RotateWheels — spins the player vehicle's wheels at a fixed rate while the run goes on.
#pragma once

#include <vector>

#include "core/behaviour.h"

class SceneObject;
namespace Brixvale {
class BRXPlayer;
}

class RotateWheels : public Behaviour {
 public:
  std::vector<Ref<SceneObject>> vehicleWheels;
  Ref<Brixvale::BRXPlayer> player;
  float speed = 5;  // × 100 degrees per second
  void OnStart() override;
  void OnFrame() override;
};
