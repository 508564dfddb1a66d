/*
 * Keeps an object's place in the tree and its transform, working out world poses only when they
 * are read. Local values are the stored truth. Moved marks a pose stale down the tree, and
 * RefreshWorld rebuilds it from the parent, which refreshes its own ancestors first. World setters
 * convert back into the parent's space through the same formula inverted. Tag, parent and activity
 * changes also go through the scene or engine, which keep their own records in step.
 */
#include "core/scene_object.h"

#include <algorithm>

#include "core/behaviour.h"
#include "core/engine.h"
#include "core/log.h"
#include "core/scene.h"

namespace {
using Trs = WorldPose;

// No object stands for the identity pose, so top-level objects go through the same formulas as
// children.
Trs WorldOf(const SceneObject* o) { return o ? o->World() : Trs{Vec3{0}, Maths::kIdentity, Vec3{1}}; }

Vec3 SafeDivide(Vec3 v, Vec3 by) {
  // An axis scaled to zero cannot be inverted; it yields 0 rather than an infinity or NaN that
  // would spread into the local values.
  auto d = [](float a, float b) { return b == 0 ? 0.0f : a / b; };
  return {d(v.x, by.x), d(v.y, by.y), d(v.z, by.z)};
}
}  // namespace

SceneObject::SceneObject(Scene& scene, std::string name, std::uint64_t id)
    : scene_(&scene), name_(std::move(name)), id_(id), shownFrame_(scene.GetEngine().FrameCount()) {}

SceneObject::~SceneObject() = default;

Engine& SceneObject::GetEngine() const { return scene_->GetEngine(); }

void SceneObject::SetTag(std::string tag) {
  // Must come before tag_ changes, because TagLeaves finds the list by the old tag.
  scene_->TagLeaves(*this);
  tag_ = std::move(tag);
  scene_->TagArrives(*this);
}

void SceneObject::SetLayer(int layer) { layer_ = std::clamp(layer, 0, 31); }

void SceneObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  GetEngine().OnActiveChanged(*this);
}

// [SECTION] hierarchy

void SceneObject::SetParent(SceneObject* parent, bool keepWorld) {
  if (parent == parent_) return;
  // A loop in the parents would keep Root and IsChildOf walking forever.
  if (parent && (parent == this || parent->IsChildOf(*this))) {
    Log::Error("cannot parent '", name_, "' under itself or its own child '", parent->Name(), "'");
    return;
  }
  // Read while the old parent is still in place; after Reparent the same call could give another
  // pose.
  const Trs world = WorldOf(this);
  GetEngine().Reparent(*this, parent);
  if (keepWorld) {
    const Trs p = WorldOf(parent_);
    // Inverse of RefreshWorld. With an unrotated parent at x 10 and scale 2, world x 16 becomes
    // local 3, and 10 + 2 * 3 gives 16 again.
    localPosition_ = SafeDivide(glm::inverse(p.rotation) * (world.position - p.position), p.scale);
    localRotation_ = glm::normalize(glm::inverse(p.rotation) * world.rotation);
    localScale_ = SafeDivide(world.scale, p.scale);
  }
  Moved();
}

void SceneObject::DetachFromParent() {
  if (!parent_) return;
  // A stale child was already taken off the count when it went stale, so only a clean one is
  // subtracted here.
  if (!worldDirty_) --parent_->cleanChildren_;
  auto& siblings = parent_->children_;
  siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
  parent_ = nullptr;
}

SceneObject* SceneObject::Child(int index) const {
  if (index < 0 || index >= ChildCount()) return nullptr;
  return children_[static_cast<std::size_t>(index)];
}

SceneObject* SceneObject::FindChild(std::string_view name) const {
  for (SceneObject* c : children_)
    if (c->name_ == name) return c;
  return nullptr;
}

SceneObject* SceneObject::Find(std::string_view path) const {
  const SceneObject* at = this;
  while (at && !path.empty()) {
    const auto slash = path.find('/');
    at = at->FindChild(path.substr(0, slash));
    // For "Base/TextScore" the first turn looks up "Base" and leaves "TextScore"; without a slash
    // the rest becomes empty and the loop ends.
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  }
  // An empty path never leaves this object and counts as not found.
  return at == this ? nullptr : const_cast<SceneObject*>(at);
}

SceneObject& SceneObject::Root() {
  SceneObject* at = this;
  while (at->parent_) at = at->parent_;
  return *at;
}

bool SceneObject::IsChildOf(const SceneObject& ancestor) const {
  for (const SceneObject* at = parent_; at; at = at->parent_)
    if (at == &ancestor) return true;
  return false;
}

// [SECTION] transform

Vec3 SceneObject::Position() const { return WorldOf(this).position; }

void SceneObject::SetPosition(Vec3 world) {
  Moved();
  if (!parent_) {
    localPosition_ = world;
    return;
  }
  const Trs p = WorldOf(parent_);
  localPosition_ = SafeDivide(glm::inverse(p.rotation) * (world - p.position), p.scale);
}

Quat SceneObject::Rotation() const { return WorldOf(this).rotation; }

void SceneObject::SetRotation(Quat world) {
  Moved();
  if (!parent_) {
    localRotation_ = glm::normalize(world);
    return;
  }
  localRotation_ = glm::normalize(glm::inverse(WorldOf(parent_).rotation) * world);
}

Vec3 SceneObject::LossyScale() const { return WorldOf(this).scale; }

void SceneObject::Moved() {
  // Stale already means the subtree is stale and the parent's count adjusted; going on would
  // subtract twice.
  if (worldDirty_) return;
  worldDirty_ = true;
  ++poseVersion_;
  if (parent_) --parent_->cleanChildren_;
  // Children nobody has read since they went stale are not visited at all.
  for (std::size_t i = 0; i < children_.size() && cleanChildren_ > 0; ++i) children_[i]->Moved();
}

void SceneObject::RefreshWorld() const {
  // Reading the parent's pose first makes it clean too, which keeps the rule that a clean object
  // never sits under a stale parent.
  const Trs p = WorldOf(parent_);
  world_ = {p.position + p.rotation * (p.scale * localPosition_), p.rotation * localRotation_, p.scale * localScale_};
  worldDirty_ = false;
  if (parent_) ++parent_->cleanChildren_;
}

void SceneObject::SetPositionAndRotation(Vec3 p, Quat q) {
  SetPosition(p);
  SetRotation(q);
}

// One walk up the parents instead of three (position, rotation, then the parent for the set).
void SceneObject::Translate(Vec3 delta, bool worldSpace) {
  const Trs p = WorldOf(parent_);
  const Vec3 position = p.position + p.rotation * (p.scale * localPosition_);
  // An own-axes delta is turned but not scaled: a step of 1 covers one world unit whatever the
  // object's scale.
  const Vec3 world = position + (worldSpace ? delta : (p.rotation * localRotation_) * delta);
  Moved();
  if (!parent_)
    localPosition_ = world;
  else
    localPosition_ = SafeDivide(glm::inverse(p.rotation) * (world - p.position), p.scale);
}

void SceneObject::Rotate(Vec3 eulerDegrees, bool worldSpace) {
  // The side of the product picks the axes: r on the left turns about world axes, on the right
  // about the object's own.
  const Quat r = Maths::Euler(eulerDegrees);
  if (worldSpace)
    SetRotation(r * Rotation());
  else
    SetLocalRotation(localRotation_ * r);
}

Vec3 SceneObject::TransformPoint(Vec3 local) const {
  const Trs w = WorldOf(this);
  return w.position + w.rotation * (w.scale * local);
}

Vec3 SceneObject::TransformDirection(Vec3 local) const { return Rotation() * local; }

Vec3 SceneObject::InverseTransformPoint(Vec3 world) const {
  const Trs w = WorldOf(this);
  return SafeDivide(glm::inverse(w.rotation) * (world - w.position), w.scale);
}

Mat4 SceneObject::WorldMatrix() const {
  const Trs w = WorldOf(this);
  Mat4 m = glm::mat4_cast(w.rotation);
  // Scaling the rotation's columns gives translation * rotation * scale, so the matrix maps points
  // as TransformPoint does.
  m[0] *= w.scale.x;
  m[1] *= w.scale.y;
  m[2] *= w.scale.z;
  m[3] = Vec4(w.position, 1);
  return m;
}

// [SECTION] components

void SceneObject::Attach(std::unique_ptr<Component> component) {
  Component& c = *component;
  // Owner, engine and both lists are set before the engine is told, so it meets a component that
  // is fully in place.
  c.owner_ = this;
  c.engine_ = &GetEngine();
  components_.push_back(std::move(component));
  if (c.behaviour_) behaviours_.push_back(c.behaviour_);
  GetEngine().OnComponentAttached(c);
}
