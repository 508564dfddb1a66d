// Collider — a box, sphere or capsule on its object, in the physics world while active.
//
// A trigger reports OnTriggerBegin/OnTriggerEnd to the behaviours of both objects when another
// collider starts or stops touching it (solid pairs report nothing: there are no dynamics). The
// collider takes its object's world position, rotation and scale at every physics step, and its
// layer from the object. Deactivating or destroying it drops its contacts without an end step.
#pragma once

#include <cstdint>

#include "core/component.h"
#include "core/maths.h"

class Collider : public Component {
 public:
  enum class Shape { Box, Sphere, Capsule };

  Shape shape = Shape::Box;
  Vec3 center{0};        // offset in the object's own axes
  Vec3 size{1};          // box edge lengths
  float radius = 0.5f;   // sphere and capsule
  float height = 2;      // capsule, end to end, along the object's y
  bool isTrigger = false;

  Collider& SetBox(Vec3 edges, Vec3 offset = Vec3{0});
  Collider& SetSphere(float r, Vec3 offset = Vec3{0});
  Collider& SetCapsule(float r, float h, Vec3 offset = Vec3{0});
  Collider& SetTrigger(bool trigger = true) {
    isTrigger = trigger;
    return *this;
  }
  void Refresh();        // take changed shape fields into the world now
  // Half of what it takes across its object's x axis (a box's half edge or the radius), at the
  // object's own x scale.
  float HalfWidth() const;

  bool InWorld() const { return slot_ >= 0; }

  void OnEnable() override;
  void OnDisable() override;
  ~Collider() override;

 private:
  friend class Physics;
  int slot_ = -1;
  std::uint32_t serial_ = 0;
};
