// PavementCrowd — zombies loitering on the pavements beyond the street edges: scenery only, with
// no collider and no contact handler, so they never touch the vehicle, the gun or the spawner.
// Members walk slowly along the pavement; one left behind the vehicle steps in again ahead of it,
// so a fixed crowd lines an endless street. Its own random stream keeps the run's stream untouched.
#pragma once

#include <vector>

#include "core/behaviour.h"
#include "core/random.h"

class SceneObject;

class PavementCrowd : public Behaviour {
 public:
  std::vector<Ref<SceneObject>> members;  // actor roots, each facing +z at yaw 0
  float ahead = 70;        // the crowd reaches this far ahead of the vehicle…
  float behind = 1.5f;     // …and from this far behind it (none stands beside the camera)
  float innerX = 4.4f;     // the pavement, measured from the centre line, on either side
  float outerX = 7.2f;
  float walkSpeed = 0.5f;  // units per second along the pavement, for those that walk
  std::uint64_t seed = 11;

  void OnStart() override;
  void OnFrame() override;

 private:
  void Place(SceneObject& member, int index, float z);
  float VehicleZ() const;
  Random rng_;
};
