// StreetFill — a run street held at a fixed number of active road objects, taken from the pool.
//
// Kinds come in the spawner's own proportions (its pick list, weighted by spawn chance, shuffled
// once and taken in turn). No copy ever touches the vehicle or goes back to the pool: each is
// moved further ahead before the vehicle can reach it, and the return-to-pool timers are pushed
// out of the run.
//
// Zombies meet the turret's detector as a horde does in play: every kMeetEvery-th copy, when it is
// a zombie, is held in a short band from just past the vehicle's front through the detector's
// reach, moved one band ahead each time it comes near the vehicle. Up to 100 active that gives
// about the share of pairs of late play with hordes (0.3 broadphase pairs and 0.1 touching pairs
// per collider, averaged over a late-game expert run), so the contact tests and the detector's
// contacts run. Past that the band grows with the street instead of crowding (so the detector
// meets about as many at once as on a street of 100, and the share falls). Road objects never
// pair with each other (the layer matrix), so the detector is what they meet. The others are
// spread over a long span ahead, past the detector's reach.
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
  static constexpr int kMeetEvery = 3;
  static constexpr float kMeetFrom = 5;    // past the vehicle's front (3 ahead) by more than a zombie
  static constexpr float kMeetBand = 7;    // from there to past the detector's front (7.5 ahead)
  static constexpr int kHorde = 33;        // the copies one band holds at most (a street of 100's)
  struct Placed {
    Ref<SceneObject> object;
    bool meets;  // held in the detector's band
  };
  std::vector<Placed> placed_;
  float span_ = 0;
  float band_ = kMeetBand;
  Random rng_{7};
};
