#include "core/physics.h"

#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>
#include <btBulletCollisionCommon.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <mutex>

#include "core/behaviour.h"
#include "core/collider.h"
#include "core/engine.h"
#include "core/log.h"
#include "core/scene_object.h"

namespace {

// Bullet allocates a broadphase proxy and tree node each time a collider enters the world, which
// pooled objects do all through a run. This block cache keeps what Bullet frees and hands it back,
// so that steady play allocates nothing. One per process (Bullet's allocator hook is global); it
// only grows to the peak number of live blocks.
class BulletBlockCache {
 public:
  static void Install() {
    static const bool installed = [] {
      btAlignedAllocSetCustom(&Allocate, &Free);
      // What a collider entering the world takes (Bullet pads each request for its alignment),
      // ready for the largest street: later peaks of live colliders need no new memory.
      constexpr std::size_t kPad = sizeof(void*) + 15;
      Reserve(sizeof(btDbvtProxy) + kPad, 512);
      Reserve(sizeof(btDbvtNode) + kPad, 1024);
      return true;
    }();
    (void)installed;
  }

 private:
  static constexpr std::size_t kHeader = 16;   // keeps the block 16-byte aligned
  static constexpr std::size_t kGrain = 32;
  static constexpr std::size_t kClasses = 64;  // blocks up to 2 KiB are kept; larger go to malloc
  struct State {
    std::mutex mutex;
    void* free[kClasses] = {};
  };
  static State& Get() {
    static State* state = new State;  // never destroyed: Bullet may free after static teardown
    return *state;
  }
  static void* Allocate(std::size_t size) {
    const std::size_t cls = (size + kGrain - 1) / kGrain;
    if (cls >= kClasses) {
      auto* raw = static_cast<std::size_t*>(std::malloc(size + kHeader));
      if (!raw) return nullptr;
      *raw = kClasses;
      return reinterpret_cast<char*>(raw) + kHeader;
    }
    State& s = Get();
    {
      std::lock_guard lock(s.mutex);
      if (void* block = s.free[cls]) {
        s.free[cls] = *static_cast<void**>(block);
        return block;
      }
    }
    auto* raw = static_cast<std::size_t*>(std::malloc(cls * kGrain + kHeader));
    if (!raw) return nullptr;
    *raw = cls;
    return reinterpret_cast<char*>(raw) + kHeader;
  }
  static void Reserve(std::size_t size, int count) {
    void* blocks[1024];
    count = std::min(count, 1024);
    for (int i = 0; i < count; ++i) blocks[i] = Allocate(size);
    for (int i = 0; i < count; ++i) Free(blocks[i]);
  }
  static void Free(void* block) {
    if (!block) return;
    auto* raw = reinterpret_cast<std::size_t*>(static_cast<char*>(block) - kHeader);
    const std::size_t cls = *raw;
    if (cls >= kClasses) {
      std::free(raw);
      return;
    }
    State& s = Get();
    std::lock_guard lock(s.mutex);
    *static_cast<void**>(block) = s.free[cls];
    s.free[cls] = block;
  }
};

btVector3 ToBt(Vec3 v) { return {v.x, v.y, v.z}; }
btQuaternion ToBt(Quat q) { return {q.x, q.y, q.z, q.w}; }

// What a collider's Bullet shape was built from; a change rebuilds it.
struct ShapeKey {
  Collider::Shape kind;
  Vec3 dims;
  bool operator==(const ShapeKey&) const = default;
};

ShapeKey KeyOf(const Collider& c, Vec3 scale) {
  const Vec3 s = glm::abs(scale);
  switch (c.shape) {
    case Collider::Shape::Box: return {c.shape, c.size * s};
    case Collider::Shape::Sphere: return {c.shape, Vec3{c.radius * std::max({s.x, s.y, s.z}), 0, 0}};
    case Collider::Shape::Capsule: return {c.shape, Vec3{c.radius * std::max(s.x, s.z), c.height * s.y, 0}};
  }
  return {c.shape, Vec3{0}};
}

std::unique_ptr<btCollisionShape> MakeShape(const ShapeKey& k) {
  switch (k.kind) {
    case Collider::Shape::Box: return std::make_unique<btBoxShape>(ToBt(glm::max(k.dims * 0.5f, Vec3{0.001f})));
    case Collider::Shape::Sphere: return std::make_unique<btSphereShape>(std::max(k.dims.x, 0.001f));
    case Collider::Shape::Capsule: {
      const float r = std::max(k.dims.x, 0.001f);
      return std::make_unique<btCapsuleShape>(r, std::max(0.0f, k.dims.y - 2 * r));
    }
  }
  return nullptr;
}
}  // namespace

struct Physics::Impl {
  struct Slot {
    Collider* collider = nullptr;
    std::uint32_t serial = 0;  // 0 = not in the world
    std::unique_ptr<btCollisionObject> object;
    std::unique_ptr<btCollisionShape> shape;
    ShapeKey key{};
    int layer = 0;
    // What the world last took, so that a collider that has not moved is left alone.
    bool placed = false;
    std::uint64_t pose = 0;
    Collider::Shape shape0 = Collider::Shape::Box;
    Vec3 center{0}, size{0};
    float radius = 0, height = 0;
  };
  struct Pair {
    std::uint32_t serialA, serialB;  // serialA < serialB
    int slotA, slotB;
    bool operator<(const Pair& o) const { return serialA < o.serialA || (serialA == o.serialA && serialB < o.serialB); }
    bool operator==(const Pair& o) const { return serialA == o.serialA && serialB == o.serialB; }
  };

  explicit Impl(Engine& e) : engine(e) {
    std::fill(std::begin(matrix), std::end(matrix), 0xFFFFFFFFu);
    queryObject.setCollisionShape(&queryShape);
    // Room for a busy street, so that stepping does not allocate.
    for (auto* v : {&current, &next}) v->reserve(512);
    for (auto* v : {&ended, &begun}) v->reserve(128);
    // A moving collider's tree volume reaches a body length ahead along its motion, so that a
    // walking zombie is re-inserted and re-paired every few steps instead of every step. Contacts
    // are unchanged: pairs still pass the narrow phase, and they are reported in serial order.
    broadphase.m_prediction = 2;
    live.reserve(512);
    freeSlots.reserve(512);  // bullets and missiles hand theirs back while driving
    slots.reserve(2048);     // a pool's copies take theirs when first handed out
  }
  ~Impl() {
    for (Slot& s : slots)
      if (s.serial) world.removeCollisionObject(s.object.get());
  }

  bool Valid(int slot, std::uint32_t serial) const {
    return slot >= 0 && static_cast<std::size_t>(slot) < slots.size() && slots[slot].serial == serial;
  }

  void AddToWorld(Slot& s) {
    s.layer = s.collider->Owner().Layer();
    world.addCollisionObject(s.object.get(), static_cast<int>(LayerSet::Bit(s.layer)), static_cast<int>(matrix[s.layer]));
  }

  bool Unchanged(const Slot& s, std::uint64_t pose) const {
    const Collider& c = *s.collider;
    return s.placed && s.pose == pose && s.layer == c.Owner().Layer() && s.shape0 == c.shape && s.center == c.center &&
           s.size == c.size && s.radius == c.radius && s.height == c.height;
  }

  // Takes the collider's pose and fields into the world; false when nothing changed.
  bool Sync(Slot& s) {
    const Collider& c = *s.collider;
    const SceneObject& o = c.Owner();
    const std::uint64_t version = o.PoseVersion();
    if (Unchanged(s, version)) return false;
    const WorldPose pose = o.World();
    const Vec3 scale = pose.scale;
    const ShapeKey key = KeyOf(c, scale);
    if (!(key == s.key)) {
      s.key = key;
      s.shape = MakeShape(key);
      s.object->setCollisionShape(s.shape.get());
      world.removeCollisionObject(s.object.get());  // a new shape needs a new broadphase proxy
      AddToWorld(s);
    } else if (o.Layer() != s.layer) {
      world.removeCollisionObject(s.object.get());
      AddToWorld(s);
    }
    const Quat r = pose.rotation;
    const Vec3 p = pose.position + r * (scale * c.center);
    s.object->setWorldTransform(btTransform(ToBt(r), ToBt(p)));
    s.placed = true;
    s.pose = version;
    s.shape0 = c.shape;
    s.center = c.center;
    s.size = c.size;
    s.radius = c.radius;
    s.height = c.height;
    return true;
  }

  // Bullet's own update would recompute every collider's bounds each step; only moved ones need it.
  void SyncAll() {
    for (int slot : live) {
      Slot& s = slots[slot];
      if (Sync(s)) world.updateSingleAabb(s.object.get());
    }
  }

  void Dispatch(const Pair& p, bool begin) {
    // Either side may be deactivated by the other side's behaviours: test before each call.
    for (int side = 0; side < 2; ++side) {
      if (!Valid(p.slotA, p.serialA) || !Valid(p.slotB, p.serialB)) return;
      Collider& self = *slots[side == 0 ? p.slotA : p.slotB].collider;
      Collider& other = *slots[side == 0 ? p.slotB : p.slotA].collider;
      const auto& behaviours = self.Owner().Behaviours();
      for (std::size_t i = 0; i < behaviours.size(); ++i) {
        Behaviour* b = behaviours[i];
        if (!b->IsActiveAndEnabled() || b->Removed()) continue;
        if (begin)
          b->OnTriggerBegin(other);
        else
          b->OnTriggerEnd(other);
        if (!Valid(p.slotA, p.serialA) || !Valid(p.slotB, p.serialB)) return;
      }
    }
  }

  struct SphereQuery : btCollisionWorld::ContactResultCallback {
    SphereQuery(const std::vector<Slot>& s, const btCollisionObject& q, LayerSet l, std::vector<Collider*>& o)
        : slots(s), query(q), layers(l), out(o) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
      const auto* obj = static_cast<const btCollisionObject*>(proxy->m_clientObject);
      const int slot = obj->getUserIndex();
      return slot >= 0 && slots[slot].serial && layers.Contains(slots[slot].layer);
    }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                             const btCollisionObjectWrapper* w1, int, int) override {
      if (cp.getDistance() > 0) return 0;
      const btCollisionObject* other = w0->getCollisionObject() == &query ? w1->getCollisionObject() : w0->getCollisionObject();
      Collider* c = slots[other->getUserIndex()].collider;
      if (std::find(out.begin(), out.end(), c) == out.end()) out.push_back(c);
      return 0;
    }
    const std::vector<Slot>& slots;
    const btCollisionObject& query;
    LayerSet layers;
    std::vector<Collider*>& out;
  };

  Engine& engine;
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btCollisionWorld world{&dispatcher, &broadphase, &config};
  std::vector<Slot> slots;
  std::vector<int> freeSlots;
  std::vector<int> live;  // slots in the world, in the order added
  std::uint32_t nextSerial = 1;
  std::uint32_t matrix[32];
  std::vector<Pair> current, next, ended, begun;
  btSphereShape queryShape{1};
  btCollisionObject queryObject;
};

Physics::Physics(Engine& engine) {
  BulletBlockCache::Install();
  impl_ = std::make_unique<Impl>(engine);
}
Physics::~Physics() = default;

void Physics::SetLayerCollision(int a, int b, bool collide) {
  if (a < 0 || a > 31 || b < 0 || b > 31) return;
  auto set = [&](int row, int col) {
    if (collide)
      impl_->matrix[row] |= LayerSet::Bit(col);
    else
      impl_->matrix[row] &= ~LayerSet::Bit(col);
  };
  set(a, b);
  set(b, a);
  // Colliders already in the world take the new filter.
  for (int slot : impl_->live) {
    auto& s = impl_->slots[slot];
    impl_->world.removeCollisionObject(s.object.get());
    impl_->AddToWorld(s);
  }
}

bool Physics::LayersCollide(int a, int b) const {
  if (a < 0 || a > 31 || b < 0 || b > 31) return false;
  return (impl_->matrix[a] & LayerSet::Bit(b)) != 0;
}

std::size_t Physics::ColliderCount() const { return impl_->live.size(); }
std::size_t Physics::ContactCount() const { return impl_->current.size(); }

void Physics::Prepare(Collider& c) {
  Impl& m = *impl_;
  if (c.slot_ < 0) {
    if (m.freeSlots.empty()) {
      m.slots.emplace_back();
      c.slot_ = static_cast<int>(m.slots.size() - 1);
    } else {
      c.slot_ = m.freeSlots.back();
      m.freeSlots.pop_back();
    }
    auto& s = m.slots[c.slot_];
    s.collider = &c;
    s.object = std::make_unique<btCollisionObject>();
    s.object->setUserIndex(c.slot_);
    s.object->setActivationState(DISABLE_DEACTIVATION);
  }
  auto& s = m.slots[c.slot_];
  if (const ShapeKey key = KeyOf(c, c.Owner().LossyScale()); !s.shape || !(key == s.key)) {
    s.key = key;  // a collider back from the pool keeps its shape
    s.shape = MakeShape(s.key);
    s.object->setCollisionShape(s.shape.get());
  }
}

void Physics::Add(Collider& c) {
  Impl& m = *impl_;
  if (c.slot_ >= 0 && m.slots[c.slot_].serial) return;
  Prepare(c);
  auto& s = m.slots[c.slot_];
  s.serial = m.nextSerial++;
  c.serial_ = s.serial;
  s.object->setCollisionFlags(c.isTrigger ? btCollisionObject::CF_NO_CONTACT_RESPONSE : 0);
  m.AddToWorld(s);
  m.live.push_back(c.slot_);
  s.placed = false;  // back from the pool: wherever it was, the world takes its pose again
  m.Sync(s);
  m.world.updateSingleAabb(s.object.get());
}

void Physics::Remove(Collider& c) {
  Impl& m = *impl_;
  if (c.slot_ < 0 || !m.slots[c.slot_].serial) return;
  auto& s = m.slots[c.slot_];
  const std::uint32_t serial = s.serial;
  m.world.removeCollisionObject(s.object.get());
  s.serial = 0;
  c.serial_ = 0;
  m.live.erase(std::find(m.live.begin(), m.live.end(), c.slot_));
  // No end step: the pair just stops existing.
  std::erase_if(m.current, [&](const Impl::Pair& p) { return p.serialA == serial || p.serialB == serial; });
}

void Physics::Release(Collider& c) {
  Remove(c);
  auto& s = impl_->slots[c.slot_];
  s = Impl::Slot{};
  impl_->freeSlots.push_back(c.slot_);
  c.slot_ = -1;
}

void Physics::Step() {
  Impl& m = *impl_;
  m.SyncAll();
  // Contacts are what this step's narrow phase finds. Bullet keeps a pair's old points while the
  // pair's tree volumes overlap, and a point along the motion is never dropped: it would hold a
  // trigger touching after its colliders parted.
  for (int i = 0; i < m.dispatcher.getNumManifolds(); ++i) m.dispatcher.getManifoldByIndexInternal(i)->clearManifold();
  // The collision step less Bullet's update of every collider's bounds, which SyncAll did for moved ones.
  m.world.computeOverlappingPairs();
  m.dispatcher.dispatchAllCollisionPairs(m.broadphase.getOverlappingPairCache(), m.world.getDispatchInfo(), &m.dispatcher);

  m.next.clear();
  const int manifolds = m.dispatcher.getNumManifolds();
  for (int i = 0; i < manifolds; ++i) {
    const btPersistentManifold* pm = m.dispatcher.getManifoldByIndexInternal(i);
    bool touching = false;
    for (int k = 0; k < pm->getNumContacts() && !touching; ++k) touching = pm->getContactPoint(k).getDistance() <= 0;
    if (!touching) continue;
    const int a = pm->getBody0()->getUserIndex();
    const int b = pm->getBody1()->getUserIndex();
    if (a < 0 || b < 0) continue;
    const auto& sa = m.slots[a];
    const auto& sb = m.slots[b];
    if (!sa.serial || !sb.serial) continue;
    if (!sa.collider->isTrigger && !sb.collider->isTrigger) continue;
    if (sa.serial < sb.serial)
      m.next.push_back({sa.serial, sb.serial, a, b});
    else
      m.next.push_back({sb.serial, sa.serial, b, a});
  }
  std::sort(m.next.begin(), m.next.end());
  m.next.erase(std::unique(m.next.begin(), m.next.end()), m.next.end());

  m.ended.clear();
  m.begun.clear();
  std::set_difference(m.current.begin(), m.current.end(), m.next.begin(), m.next.end(), std::back_inserter(m.ended));
  std::set_difference(m.next.begin(), m.next.end(), m.current.begin(), m.current.end(), std::back_inserter(m.begun));
  m.current.swap(m.next);

  for (const auto& p : m.ended) m.Dispatch(p, false);
  for (const auto& p : m.begun) m.Dispatch(p, true);
}


void Physics::OverlapSphere(Vec3 center, float radius, LayerSet layers, std::vector<Collider*>& out) {
  Impl& m = *impl_;
  out.clear();
  if (!(radius > 0)) return;
  m.SyncAll();
  m.queryShape.setUnscaledRadius(radius);
  m.queryObject.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(center)));
  Impl::SphereQuery query(m.slots, m.queryObject, layers, out);
  m.world.contactTest(&m.queryObject, query);
  std::sort(out.begin(), out.end(), [](const Collider* a, const Collider* b) { return a->serial_ < b->serial_; });
}

// [SECTION] Collider

float Collider::HalfWidth() const {
  return (shape == Shape::Box ? size.x * 0.5f : radius) * std::fabs(Owner().LocalScale().x);
}

Collider& Collider::SetBox(Vec3 edges, Vec3 offset) {
  shape = Shape::Box;
  size = edges;
  center = offset;
  return *this;
}

Collider& Collider::SetSphere(float r, Vec3 offset) {
  shape = Shape::Sphere;
  radius = r;
  center = offset;
  return *this;
}

Collider& Collider::SetCapsule(float r, float h, Vec3 offset) {
  shape = Shape::Capsule;
  radius = r;
  height = h;
  center = offset;
  return *this;
}

void Collider::OnEnable() { GetEngine().GetPhysics().Add(*this); }
void Collider::OnDisable() { GetEngine().GetPhysics().Remove(*this); }

void Collider::Refresh() {
  if (!InWorld()) return;
  Physics& p = GetEngine().GetPhysics();
  p.Remove(*this);
  p.Add(*this);
}

Collider::~Collider() {
  if (slot_ >= 0) GetEngine().GetPhysics().Release(*this);
}
