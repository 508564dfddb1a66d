// BareCollisionWorld — a plain Bullet collision world holding copies of the engine's colliders:
// the same shapes at the same world scale, groups and masks from the engine's layer matrix, the
// same broadphase and dispatcher kinds. Following the engine's colliders and stepping it times
// Bullet's share of a physics step with nothing of the engine around it.
//
// Two tunings. Stock: Bullet's defaults, every copy placed before the step and its bounds
// recomputed by the step (performDiscreteCollisionDetection), the placing not timed. Game: the
// broadphase set as core/physics.cpp sets it, and the step doing what Physics::Step asks of Bullet
// — place the copies that moved and update only their bounds, clear the manifolds, find and test
// the pairs, read which pairs touch — with the placing inside the step, so inside its timing.
// What it leaves out is the engine's own work: reading each object's world pose (Follow gathers
// the moved ones beforehand, as a game with world poses already at hand would have them) and
// handing the contacts to behaviours.
#pragma once

#include <cstddef>
#include <memory>

class Collider;
class Physics;

class BareCollisionWorld {
 public:
  enum class Tuning { Stock, Game };

  BareCollisionWorld(const Physics& layers, Tuning tuning);  // groups and masks as this world filters
  ~BareCollisionWorld();
  BareCollisionWorld(const BareCollisionWorld&) = delete;
  BareCollisionWorld& operator=(const BareCollisionWorld&) = delete;

  void Add(const Collider& collider);  // a copy, at its collider's current place
  void Clear();
  void Follow();  // Stock: every copy takes its collider's world transform. Game: the moved ones' are gathered.
  void Step();    // what Physics::Step asks of Bullet
  std::size_t Count() const;
  std::size_t PairCount() const;      // broadphase pairs after the last step
  std::size_t TouchingCount() const;  // of them, those touching after the last step

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};
