// Physics — the collision world (Bullet, no dynamics): contacts for triggers, overlap queries.
//
// Engine::Tick runs Step() once per fixed physics step, after every OnPhysicsStep: it takes every
// collider's current transform, finds the touching pairs and reports the changes as begin and end
// contacts, in a fixed order (so that a seeded run replays the same).
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "core/layer_set.h"
#include "core/maths.h"

class Collider;
class Engine;

class Physics {
 public:
  explicit Physics(Engine& engine);
  ~Physics();

  // Layer matrix: whether colliders on layers a and b can touch (default: every pair).
  void SetLayerCollision(int a, int b, bool collide);
  bool LayersCollide(int a, int b) const;

  // Colliders touching the sphere whose layer is in layers, in creation order. Fills out.
  void OverlapSphere(Vec3 center, float radius, LayerSet layers, std::vector<Collider*>& out);

  std::size_t ColliderCount() const;   // in the world now
  std::size_t ContactCount() const;    // touching pairs with a trigger

  // Engine use.
  void Step();
  void Prepare(Collider& c);  // its collision object and shape, made now, out of the world
  void Add(Collider& c);
  void Remove(Collider& c);
  void Release(Collider& c);  // the collider is going away

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};
