// StreetFill — a run street held at a fixed number of active road objects, taken from the pool.
//
// Kinds come in the spawner's own proportions (its pick list, weighted by spawn chance, shuffled
// once and taken in turn). Copies are placed ahead of the vehicle across the street and moved one
// span further ahead before the vehicle or its turret detector can reach them, so they never touch
// it and never go back to the pool: their return-to-pool timers are pushed out of the run.
#pragma once

#include <string>
#include <vector>

#include "core/ref.h"
#include "core/random.h"

class SceneObject;
namespace Brixvale {
class BRXGameController;
class ObjectPooler;
}  // namespace Brixvale

class StreetFill {
 public:
  // The kind of the i-th object of a street filled from controller's pick list.
  static std::vector<std::string> Kinds(const Brixvale::BRXGameController& controller, int count);

  // Takes count copies from pool; false when the pool ran out of one kind.
  bool Fill(Brixvale::ObjectPooler& pool, const Brixvale::BRXGameController& controller, int count);
  void KeepAhead(float vehicleZ);  // before each frame
  int ActiveCount() const;

 private:
  static constexpr float kClearance = 10;  // past the detector's front (2.5 ahead + 5 radius)
  std::vector<Ref<SceneObject>> placed_;
  float span_ = 0;
  Random rng_{7};
};
