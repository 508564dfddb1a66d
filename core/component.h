// Component — anything attached to a scene object: behaviours, colliders, widgets, media.
//
// Lifecycle, as the engine runs it (the full frame order is written above Engine::Tick):
//   OnCreate   once, the first time the owner is active in the scene (or when added to an
//              active owner); for a loaded scene, after the whole scene is built
//   OnEnable   each time the component becomes enabled on an active owner (right after OnCreate
//              the first time)
//   OnDisable  each time it stops being so (owner deactivated, component disabled, destroyed)
//   OnDestroy  once, when the component or its owner is destroyed, if OnCreate ran
// A component removed from its object gets the same OnDisable and OnDestroy as a destroyed one,
// at the end of the frame or, when a scene load comes first, before the old scene goes.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "core/ref.h"

class Behaviour;
class Engine;
class SceneObject;

// A per-class type tag: every class added with SceneObject::Add<T> has one, and each component
// points at its own class's. A typed lookup (Get<T>) compares the tag's key with T's and, for a
// base or another class, reads the answer that a dynamic_cast gave the first time this class was
// asked for T (a base's offset within a complete object of one class never changes). So no lookup
// walks type information after the first for each (class, T) pair. The engine runs on one thread.
template <class T> inline const char kComponentTypeKey = 0;  // its address tells T from others
struct ComponentType {
  static constexpr std::ptrdiff_t kNot = PTRDIFF_MIN;  // not a T
  struct Cast {
    const void* key;
    std::ptrdiff_t offset;  // of the T within the component, or kNot
  };
  const void* key;  // of the class itself
  std::uint8_t steps;  // the per-frame steps the class overrides, one bit per Engine::Step
  std::array<Cast, 12> casts{};
  std::uint8_t used = 0;
};
// A class leaving a step to Behaviour's empty one stays out of that step's live list. An override
// inherited from a base between T and Behaviour names that base's member, so it counts.
template <class T> constexpr std::uint8_t OverriddenSteps() {
  if constexpr (std::is_base_of_v<Behaviour, T>) {
    using Base = void (Behaviour::*)();
    return static_cast<std::uint8_t>((std::is_same_v<decltype(&T::OnPhysicsStep), Base> ? 0u : 1u << 0) |
                                     (std::is_same_v<decltype(&T::OnFrame), Base> ? 0u : 1u << 1) |
                                     (std::is_same_v<decltype(&T::OnLateFrame), Base> ? 0u : 1u << 2));
  } else {
    return 0;
  }
}
template <class T> ComponentType& ComponentTypeOf() {
  static ComponentType type{&kComponentTypeKey<T>, OverriddenSteps<T>()};
  return type;
}

class Component : public Object {
 public:
  Component() = default;
  ~Component() override = default;

  SceneObject& Owner() const { return *owner_; }   // the scene object this is attached to
  Engine& GetEngine() const { return *engine_; }
  bool Enabled() const { return enabled_; }        // own flag
  void SetEnabled(bool enabled);                   // runs OnEnable/OnDisable where that changes
  bool IsActiveAndEnabled() const { return enabledState_; }  // enabled on an active owner
  bool Removed() const { return removed_; }        // destroyed or removed; gets no more steps
  std::uint64_t Sequence() const { return seq_; }  // creation order across the engine

  // First component of type T on the owner (include core/scene_object.h where it is used).
  template <class T, class Owner = SceneObject> T* Get() const {
    return static_cast<const Owner*>(owner_)->template Get<T>();
  }

  // This component as a T (a base, its own class or any other), or none: dynamic_cast's answer,
  // from the class's type tag after the first time (see ComponentType).
  template <class T> T* As() {
    using U = std::remove_cv_t<T>;
    if constexpr (std::is_same_v<U, Component>) {
      return this;
    } else {
      if (!type_) return dynamic_cast<T*>(this);
      const void* key = &kComponentTypeKey<U>;
      if constexpr (std::is_base_of_v<Component, U>)
        if (type_->key == key) return static_cast<T*>(this);
      for (std::uint8_t i = 0; i < type_->used; ++i)
        if (type_->casts[i].key == key) {
          const std::ptrdiff_t offset = type_->casts[i].offset;
          return offset == ComponentType::kNot ? nullptr : reinterpret_cast<T*>(reinterpret_cast<char*>(this) + offset);
        }
      T* t = dynamic_cast<T*>(this);
      if (type_->used < type_->casts.size())
        type_->casts[type_->used++] = {key, t ? reinterpret_cast<const char*>(t) - reinterpret_cast<const char*>(this)
                                              : ComponentType::kNot};
      return t;
    }
  }

  // Lifecycle steps (called by the engine only).
  virtual void OnCreate() {}
  virtual void OnEnable() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}

 private:
  friend class Behaviour;
  friend class Engine;
  friend class SceneObject;
  SceneObject* owner_ = nullptr;
  Engine* engine_ = nullptr;        // the owner's, kept here: a behaviour's every step reads it
  Behaviour* behaviour_ = nullptr;  // this, when the component is a behaviour
  ComponentType* type_ = nullptr;   // its class's tag; none when attached other than by Add<T>
  std::uint64_t seq_ = 0;
  bool enabled_ = true;
  bool created_ = false;
  bool destroyed_ = false;  // OnDestroy ran
  bool enabledState_ = false;
  bool removed_ = false;
};
