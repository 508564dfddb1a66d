// DrawnPose — an object whose pivots turn only where it is drawn. Once a frame, for each such
// object in view, the renderer asks for the turns and draws every listed pivot (the object itself
// among them, if listed) with its own local rotation times its turn. The scene objects are never
// written, so a pose nobody looks at costs nothing, and what the game reads of the object (its
// place, its colliders, anything hung on it) is exactly what the scene holds.
//
// Implemented by a component (an animator, say) and found with SceneObject::Get<DrawnPose>().
#pragma once

#include "core/maths.h"

class SceneObject;

class DrawnPose {
 public:
  static constexpr int kMaxPivots = 8;
  // Every shape below a posed object lies within this of its origin, so whatever draws it may
  // leave the whole object out by its origin alone.
  static constexpr float kReach = 6;

  struct Turns {
    const SceneObject* pivot[kMaxPivots]{};
    Quat turn[kMaxPivots];
    int count = 0;
    void Add(const SceneObject* p, const Quat& q) {
      if (p && count < kMaxPivots) {
        pivot[count] = p;
        turn[count++] = q;
      }
    }
    const Quat* Of(const SceneObject& p) const {
      for (int i = 0; i < count; ++i)
        if (pivot[i] == &p) return &turn[i];
      return nullptr;
    }
  };

  // The pivots' turns as the object stands this frame.
  virtual void DrawnTurns(Turns& out) const = 0;

 protected:
  ~DrawnPose() = default;
};
