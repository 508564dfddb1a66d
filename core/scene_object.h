// SceneObject — a node of the scene: name, tag, layer, active flag, transform, components.
//
// [SECTION] identity      name, tag, layer, id (creation order)
// [SECTION] activity      own flag and the flag as seen through the parents
// [SECTION] hierarchy     parent, ordered children, Find("Base/TextScore"), Root()
// [SECTION] transform     local and world position, rotation, Euler angles (0 … 360), scale
// [SECTION] components    Add<T>(), Get<T>(), GetInChildren<T>()
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/component.h"
#include "core/maths.h"

class Scene;

// World position, rotation and scale of an object.
struct WorldPose {
  Vec3 position;
  Quat rotation;
  Vec3 scale;
};

class SceneObject : public Object {
 public:
  SceneObject(Scene& scene, std::string name, std::uint64_t id);
  ~SceneObject() override;

  // [SECTION] identity
  const std::string& Name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  const std::string& Tag() const { return tag_; }
  void SetTag(std::string tag);
  bool CompareTag(std::string_view tag) const { return tag_ == tag; }
  int Layer() const { return layer_; }   // physics layer 0 … 31
  void SetLayer(int layer);
  std::uint64_t Id() const { return id_; }
  Scene& GetScene() const { return *scene_; }
  Engine& GetEngine() const;

  // [SECTION] activity
  bool ActiveSelf() const { return activeSelf_; }
  bool ActiveInHierarchy() const { return activeInHierarchy_; }
  void SetActive(bool active);          // runs enable/disable steps of the subtree where it changes
  // The frame it last came into view: made, its scene took over, or it turned active in the
  // hierarchy (what the widget event system asks of a press that may have begun before it).
  std::uint64_t ShownSinceFrame() const { return shownFrame_; }
  bool DestroyRequested() const { return destroyRequested_; }

  // [SECTION] hierarchy
  SceneObject* Parent() const { return parent_; }
  // Re-parents (none = top level); keepWorld keeps the world position, rotation and scale.
  void SetParent(SceneObject* parent, bool keepWorld = true);
  int ChildCount() const { return static_cast<int>(children_.size()); }
  void ReserveChildren(std::size_t count) { children_.reserve(count); }  // room for ones attached in play
  SceneObject* Child(int index) const;
  SceneObject* FindChild(std::string_view name) const;  // direct child by name
  SceneObject* Find(std::string_view path) const;       // "Base/TextScore": children by name, in turn
  SceneObject& Root();                                  // topmost ancestor (itself without parent)
  bool IsChildOf(const SceneObject& ancestor) const;

  // [SECTION] transform
  Vec3 LocalPosition() const { return localPosition_; }
  void SetLocalPosition(Vec3 p) {
    localPosition_ = p;
    Moved();
  }
  Quat LocalRotation() const { return localRotation_; }
  void SetLocalRotation(Quat q) {
    localRotation_ = glm::normalize(q);
    Moved();
  }
  Vec3 LocalScale() const { return localScale_; }
  void SetLocalScale(Vec3 s) {
    localScale_ = s;
    Moved();
  }
  Vec3 LocalEulerAngles() const { return Maths::ToEuler(localRotation_); }
  void SetLocalEulerAngles(Vec3 degrees) { SetLocalRotation(Maths::Euler(degrees)); }

  Vec3 Position() const;                 // world
  void SetPosition(Vec3 world);
  Quat Rotation() const;                 // world
  void SetRotation(Quat world);
  Vec3 EulerAngles() const { return Maths::ToEuler(Rotation()); }  // world, each in 0 … 360
  void SetEulerAngles(Vec3 degrees) { SetRotation(Maths::Euler(degrees)); }
  Vec3 LossyScale() const;               // world scale, ignoring skew
  WorldPose World() const {              // all three at once
    if (worldDirty_) RefreshWorld();
    return world_;
  }
  void SetPositionAndRotation(Vec3 p, Quat q);
  // Grows whenever the world pose may have changed: a move of this object or of a parent, or a new
  // parent. Equal readings mean an unchanged pose (what the collision world skips).
  std::uint64_t PoseVersion() const {
    // Read clean, so that the next move anywhere above counts again.
    if (worldDirty_) RefreshWorld();
    return poseVersion_;
  }

  Vec3 Forward() const { return Rotation() * Maths::kForward; }
  Vec3 Right() const { return Rotation() * Maths::kRight; }
  Vec3 Up() const { return Rotation() * Maths::kUp; }
  void Translate(Vec3 delta, bool worldSpace = false);     // own axes unless worldSpace
  void Rotate(Vec3 eulerDegrees, bool worldSpace = false); // about own axes unless worldSpace
  Vec3 TransformPoint(Vec3 local) const;
  Vec3 TransformDirection(Vec3 local) const;
  Vec3 InverseTransformPoint(Vec3 world) const;
  Mat4 WorldMatrix() const;

  // [SECTION] components
  template <class T, class... A> T& Add(A&&... args) {
    auto component = std::make_unique<T>(std::forward<A>(args)...);
    T& added = *component;
    static_cast<Component&>(added).type_ = &ComponentTypeOf<T>();
    Attach(std::move(component));
    return added;
  }
  // Typed lookups read the components' type tags (see ComponentType), not type information.
  template <class T> T* Get() const {
    for (const auto& c : components_)
      if (!c->removed_)
        if (auto* t = c->template As<T>()) return t;
    return nullptr;
  }
  template <class T> T* GetInChildren(bool includeInactive = false) const {
    if (auto* t = Get<T>()) return t;
    for (SceneObject* child : children_)
      if (includeInactive || child->activeInHierarchy_)
        if (auto* t = child->GetInChildren<T>(includeInactive)) return t;
    return nullptr;
  }
  template <class T> void GetAll(std::vector<T*>& out) const {
    for (const auto& c : components_)
      if (!c->removed_)
        if (auto* t = c->template As<T>()) out.push_back(t);
  }
  const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }
  const std::vector<Behaviour*>& Behaviours() const { return behaviours_; }

 private:
  friend class Engine;
  friend class Scene;
  void Attach(std::unique_ptr<Component> component);
  void DetachFromParent();
  // The world pose is cached: a move marks this subtree stale, the next reading recomputes it from
  // the parent's (the same operations in the same order as a walk from the top).
  void Moved();
  void RefreshWorld() const;

  Scene* scene_;
  std::string name_;
  std::string tag_ = "Untagged";
  int layer_ = 0;
  std::uint64_t id_;
  std::uint64_t order_ = 0;  // place in its scene's objects, which the tag lists follow
  bool tagListed_ = false;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = true;
  std::uint64_t shownFrame_ = 0;
  bool destroyRequested_ = false;
  bool dead_ = false;  // destroy steps done; freed at the end of the frame
  SceneObject* parent_ = nullptr;
  std::vector<SceneObject*> children_;
  Vec3 localPosition_{0};
  Quat localRotation_{1, 0, 0, 0};
  Vec3 localScale_{1};
  // A stale object's children are stale too, so a move stops where it meets a stale one.
  mutable bool worldDirty_ = true;
  std::uint64_t poseVersion_ = 0;  // counts the times the pose went stale
  int cleanChildren_ = 0;          // children whose pose is not stale
  mutable WorldPose world_;
  std::vector<std::unique_ptr<Component>> components_;
  std::vector<Behaviour*> behaviours_;
};
