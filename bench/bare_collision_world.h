// BareCollisionWorld — a plain Bullet collision world holding copies of the engine's colliders:
// the same shapes at the same world scale, groups and masks from the engine's layer matrix, the
// same broadphase and dispatcher kinds. Following the engine's colliders and stepping it times
// Bullet's share of a physics step with nothing of the engine around it.
#pragma once

#include <cstddef>
#include <memory>

class Collider;
class Physics;

class BareCollisionWorld {
 public:
  explicit BareCollisionWorld(const Physics& layers);  // groups and masks as this world filters
  ~BareCollisionWorld();
  BareCollisionWorld(const BareCollisionWorld&) = delete;
  BareCollisionWorld& operator=(const BareCollisionWorld&) = delete;

  void Add(const Collider& collider);  // a copy, at its collider's current place
  void Clear();
  void Follow();  // every copy takes its collider's current world transform
  void Step();    // what Physics::Step asks of Bullet
  std::size_t Count() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};
