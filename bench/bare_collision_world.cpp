/*
 * Each Add turns one engine collider into a Bullet shape and collision object, registers the
 * object with the world and files it in a list beside a pointer to its source. Follow walks that
 * list to refresh transforms, and Step then runs detection on what Follow last wrote, so moves
 * show up only in that order. The source pointers are not owned: a collider has to outlive its
 * copy, or at least not be followed after it is gone.
 */
#include "bench/bare_collision_world.h"

#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>
#include <btBulletCollisionCommon.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "core/collider.h"
#include "core/layer_set.h"
#include "core/physics.h"
#include "core/scene_object.h"

namespace {
btVector3 ToBt(Vec3 v) { return {v.x, v.y, v.z}; }
btQuaternion ToBt(Quat q) { return {q.x, q.y, q.z, q.w}; }

// Sized as core/physics sizes it: the collider's fields times its object's world scale.
std::unique_ptr<btCollisionShape> ShapeOf(const Collider& c, Vec3 scale) {
  // Mirrored scales are made positive, since sizes and radii must not go negative.
  const Vec3 s = glm::abs(scale);
  switch (c.shape) {
    case Collider::Shape::Box:
      return std::make_unique<btBoxShape>(ToBt(glm::max(c.size * s * 0.5f, Vec3{0.001f})));
    case Collider::Shape::Sphere:
      return std::make_unique<btSphereShape>(std::max(c.radius * std::max({s.x, s.y, s.z}), 0.001f));
    case Collider::Shape::Capsule: {
      const float r = std::max(c.radius * std::max(s.x, s.z), 0.001f);
      // Bullet wants the distance between the cap centres, not the full height: at scale 1, height
      // 1.8 and radius 0.4 give 1.0. A capsule shorter than its two caps becomes a sphere.
      return std::make_unique<btCapsuleShape>(r, std::max(0.0f, c.height * s.y - 2 * r));
    }
  }
  return nullptr;
}

btTransform PlaceOf(const Collider& c) {
  const WorldPose pose = c.Owner().World();
  const Vec3 p = pose.position + pose.rotation * (pose.scale * c.center);
  return btTransform(ToBt(pose.rotation), ToBt(p));
}
}  // namespace

struct BareCollisionWorld::Impl {
  struct Copy {
    const Collider* collider;
    std::unique_ptr<btCollisionShape> shape;
    std::unique_ptr<btCollisionObject> object;
  };
  // The world still points at the objects, and copies is destroyed before it, so they are taken
  // out first.
  ~Impl() {
    for (Copy& c : copies) world.removeCollisionObject(c.object.get());
  }
  std::uint32_t masks[32] = {};
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btCollisionWorld world{&dispatcher, &broadphase, &config};
  std::vector<Copy> copies;
};

BareCollisionWorld::BareCollisionWorld(const Physics& layers) : impl_(std::make_unique<Impl>()) {
  for (int a = 0; a < 32; ++a)
    for (int b = 0; b < 32; ++b)
      if (layers.LayersCollide(a, b)) impl_->masks[a] |= LayerSet::Bit(b);
}

BareCollisionWorld::~BareCollisionWorld() = default;

void BareCollisionWorld::Add(const Collider& collider) {
  Impl::Copy copy{&collider, ShapeOf(collider, collider.Owner().LossyScale()), std::make_unique<btCollisionObject>()};
  btCollisionObject& o = *copy.object;
  o.setCollisionShape(copy.shape.get());
  o.setActivationState(DISABLE_DEACTIVATION);
  // Assigning the flags outright also clears the static flag a new Bullet object starts with.
  o.setCollisionFlags(collider.isTrigger ? btCollisionObject::CF_NO_CONTACT_RESPONSE : 0);
  o.setWorldTransform(PlaceOf(collider));
  const int layer = collider.Owner().Layer();
  // Layer, mask and scale are read only here; Follow does not pick up later changes to them.
  impl_->world.addCollisionObject(&o, static_cast<int>(LayerSet::Bit(layer)), static_cast<int>(impl_->masks[layer]));
  // Moving the copy moves only the owning pointers, so the addresses Bullet holds stay valid, also
  // when the vector grows.
  impl_->copies.push_back(std::move(copy));
}

void BareCollisionWorld::Clear() {
  for (Impl::Copy& c : impl_->copies) impl_->world.removeCollisionObject(c.object.get());
  impl_->copies.clear();
}

void BareCollisionWorld::Follow() {
  for (Impl::Copy& c : impl_->copies) c.object->setWorldTransform(PlaceOf(*c.collider));
}

void BareCollisionWorld::Step() { impl_->world.performDiscreteCollisionDetection(); }

std::size_t BareCollisionWorld::Count() const { return impl_->copies.size(); }
