// ThrownBody — the hit effect of a rammed, shot or blasted road object: a look-alike of the body
// (its parts copied from the victim) tumbles up and away along a ballistic arc, fades, and goes
// back to the pool. The victim itself is back in the pool at once.
#pragma once

#include "core/behaviour.h"
#include "core/drawn_pose.h"
#include "core/maths.h"

class SceneObject;

namespace Brixvale {

class ThrownBody : public Behaviour {
 public:
  float throwSpeed = 5;      // away from what hit it, units per second
  float liftSpeed = 7;       // upward at the throw
  float gravity = 16;
  float spin = 420;          // tumble, degrees per second
  float lifetime = 1.2f;     // seconds until it is back in the pool
  float fadeFrom = 0.5f;     // share of the lifetime it shows solid before fading out
  float centreHeight = 0.9f; // it tumbles about this point above its feet
  float shake = 0.08f;       // camera kick of the throw (world units; 0 = none)
  float shakeSeconds = 0.22f;

  // Before activating: the look of source (its visible shapes, posed as they are now, relative to
  // source), thrown away from origin and carried along at carry (the ramming vehicle's velocity).
  void Throw(const SceneObject& source, Vec3 origin, Vec3 carry);
  Vec3 Velocity() const { return velocity_; }
  float Age() const { return age_; }
  float Opacity() const;     // 1 while solid, falling to 0 at the end of its life
  int PartsShown() const { return shown_; }

  void OnEnable() override;
  void OnFrame() override;

 private:
  // Relative to the victim's root, as it is drawn: a posed body's turns included.
  struct Placed {
    Vec3 position{0};
    Quat rotation{1, 0, 0, 0};
    Vec3 scale{1};
  };
  void Copy(const SceneObject& from, const Placed& at, const DrawnPose::Turns* turns);
  void SetOpacity(float alpha);

  Vec3 velocity_{0};
  Vec3 centre_{0};
  Vec3 axis_{1, 0, 0};
  Quat startRotation_{1, 0, 0, 0};
  float age_ = 0;
  float angle_ = 0;
  int shown_ = 0;
  bool thrown_ = false;  // Throw came before this activation
};

}  // namespace Brixvale
