/*
 * Mirrors engine colliders in a Bullet world so that its collision step can be run and timed
 * alone. Add builds a shape and object per collider, Follow reads the colliders' poses, and Step
 * detects collisions from the places last given. In Game tuning the two share a list of pending
 * moves, so a pose change reaches Bullet only when Step follows Follow.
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
  // A mirrored object has a negative scale, which would otherwise give negative extents.
  const Vec3 s = glm::abs(scale);
  switch (c.shape) {
    case Collider::Shape::Box:
      // Bullet takes half extents: size 2 at scale 3 gives 3. The floor keeps a flat box from
      // having zero thickness.
      return std::make_unique<btBoxShape>(ToBt(glm::max(c.size * s * 0.5f, Vec3{0.001f})));
    case Collider::Shape::Sphere:
      return std::make_unique<btSphereShape>(std::max(c.radius * std::max({s.x, s.y, s.z}), 0.001f));
    case Collider::Shape::Capsule: {
      const float r = std::max(c.radius * std::max(s.x, s.z), 0.001f);
      // Bullet's capsule height excludes the caps: height 2 with radius 0.5 passes 1. A capsule
      // shorter than its two caps passes 0 and becomes a sphere.
      return std::make_unique<btCapsuleShape>(r, std::max(0.0f, c.height * s.y - 2 * r));
    }
  }
  return nullptr;
}

// A manifold may hold points still apart (positive distance), so one counts only if some point has
// distance 0 or less, and the break counts it once.
std::size_t Touching(const btCollisionDispatcher& dispatcher) {
  std::size_t n = 0;
  for (int i = 0; i < dispatcher.getNumManifolds(); ++i) {
    const btPersistentManifold* pm = dispatcher.getManifoldByIndexInternal(i);
    for (int k = 0; k < pm->getNumContacts(); ++k)
      if (pm->getContactPoint(k).getDistance() <= 0) {
        ++n;
        break;
      }
  }
  return n;
}

btTransform PlaceOf(const Collider& c) {
  const WorldPose pose = c.Owner().World();
  // The centre is scaled, then rotated, then shifted: centre (0,1,0) at scale 2, unrotated, at
  // position (5,0,0) lands at (5,2,0).
  const Vec3 p = pose.position + pose.rotation * (pose.scale * c.center);
  return btTransform(ToBt(pose.rotation), ToBt(p));
}
}  // namespace

struct BareCollisionWorld::Impl {
  struct Copy {
    // Not owned: Follow reads through it, so the collider must outlive its copy.
    const Collider* collider;
    std::unique_ptr<btCollisionShape> shape;
    std::unique_ptr<btCollisionObject> object;
    std::uint64_t pose;  // the owner's pose version it was placed at
  };
  struct Move {
    btCollisionObject* object;
    btTransform place;
  };
  explicit Impl(Tuning t) : tuning(t) {
    // As core/physics.cpp tunes its broadphase: a moving volume reaches ahead along its motion.
    if (tuning == Tuning::Game) broadphase.m_prediction = 2;
  }
  // Members are destroyed in reverse order, so the copies go before the world, which must not
  // still list their objects.
  ~Impl() {
    for (Copy& c : copies) world.removeCollisionObject(c.object.get());
  }
  Tuning tuning;
  std::uint32_t masks[32] = {};
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btCollisionWorld world{&dispatcher, &broadphase, &config};
  std::vector<Copy> copies;
  std::vector<Move> moves;  // gathered by Follow, placed by Step
  std::size_t touching = 0;  // kept, so that the game step's reading of contacts is not optimised away
};

BareCollisionWorld::BareCollisionWorld(const Physics& layers, Tuning tuning) : impl_(std::make_unique<Impl>(tuning)) {
  for (int a = 0; a < 32; ++a)
    for (int b = 0; b < 32; ++b)
      if (layers.LayersCollide(a, b)) impl_->masks[a] |= LayerSet::Bit(b);
}

BareCollisionWorld::~BareCollisionWorld() = default;

void BareCollisionWorld::Add(const Collider& collider) {
  Impl::Copy copy{&collider, ShapeOf(collider, collider.Owner().LossyScale()), std::make_unique<btCollisionObject>(),
                  collider.Owner().PoseVersion()};
  btCollisionObject& o = *copy.object;
  o.setCollisionShape(copy.shape.get());
  o.setActivationState(DISABLE_DEACTIVATION);
  o.setCollisionFlags(collider.isTrigger ? btCollisionObject::CF_NO_CONTACT_RESPONSE : 0);
  // Must precede addCollisionObject, which computes the object's first broadphase bounds from this
  // transform.
  o.setWorldTransform(PlaceOf(collider));
  const int layer = collider.Owner().Layer();
  impl_->world.addCollisionObject(&o, static_cast<int>(LayerSet::Bit(layer)), static_cast<int>(impl_->masks[layer]));
  impl_->copies.push_back(std::move(copy));
  impl_->moves.reserve(impl_->copies.size());
}

void BareCollisionWorld::Clear() {
  for (Impl::Copy& c : impl_->copies) impl_->world.removeCollisionObject(c.object.get());
  impl_->copies.clear();
  // Pending moves point at the objects just freed.
  impl_->moves.clear();
}

void BareCollisionWorld::Follow() {
  Impl& m = *impl_;
  if (m.tuning == Tuning::Stock) {
    for (Impl::Copy& c : m.copies) c.object->setWorldTransform(PlaceOf(*c.collider));
    return;
  }
  for (Impl::Copy& c : m.copies) {
    const std::uint64_t pose = c.collider->Owner().PoseVersion();
    if (pose == c.pose) continue;
    c.pose = pose;
    // If Follow runs twice before a Step, an object may appear twice; Step applies moves in order,
    // so the latest place wins.
    m.moves.push_back({c.object.get(), PlaceOf(*c.collider)});
  }
}

void BareCollisionWorld::Step() {
  Impl& m = *impl_;
  if (m.tuning == Tuning::Stock) {
    m.world.performDiscreteCollisionDetection();
    return;
  }
  for (const Impl::Move& move : m.moves) {
    move.object->setWorldTransform(move.place);
    // Setting the transform leaves the broadphase bounds stale, and the pair search below relies
    // on them.
    m.world.updateSingleAabb(move.object);
  }
  m.moves.clear();
  // Fresh points each step, as the engine asks, so that a pair touches only while it does.
  for (int i = 0; i < m.dispatcher.getNumManifolds(); ++i) m.dispatcher.getManifoldByIndexInternal(i)->clearManifold();
  m.world.computeOverlappingPairs();
  m.dispatcher.dispatchAllCollisionPairs(m.broadphase.getOverlappingPairCache(), m.world.getDispatchInfo(), &m.dispatcher);
  m.touching = Touching(m.dispatcher);  // which pairs to report
}

std::size_t BareCollisionWorld::Count() const { return impl_->copies.size(); }

std::size_t BareCollisionWorld::PairCount() const {
  return static_cast<std::size_t>(impl_->broadphase.getOverlappingPairCache()->getNumOverlappingPairs());
}

std::size_t BareCollisionWorld::TouchingCount() const { return Touching(impl_->dispatcher); }
