/*
 * Dresses the object's child slots as a victim's shapes, then flies them as one ballistic body
 * until the lifetime ends. Throw() comes first and sets the look, velocity and tumble axis;
 * activation then resets the clock and takes the start from where the object stands, so it must be
 * placed by then. OnFrame() moves and fades it and at last deactivates it for reuse.
 */
#include "run/thrown_body.h"

#include <algorithm>

#include "core/engine.h"
#include "core/mesh_renderer.h"
#include "core/scene_object.h"
#include "run/camera_shake.h"

namespace Brixvale {

void ThrownBody::Throw(const SceneObject& source, Vec3 origin, Vec3 carry) {
  SceneObject& self = Owner();
  shown_ = 0;
  Copy(source, Placed{}, nullptr);
  // Slots past the last one filled may still show shapes of an earlier victim.
  for (int i = shown_; i < self.ChildCount(); ++i)
    if (SceneObject* slot = self.Child(i); slot->Get<MeshRenderer>()) slot->SetActive(false);
  Vec3 away = source.Position() - origin;
  away.y = 0;
  away = Maths::Normalize(away);
  // A victim level with the origin on the ground plane gives no direction, so forward stands in.
  if (away == Vec3{0}) away = Maths::kForward;
  // A small, repeatable variety per victim, without the game's random stream.
  const float vary = static_cast<float>(source.Id() % 5) * 0.1f;
  // For an id ending in 3, vary is 0.3: the default throw speed becomes 5 * 1.1 = 5.5 and the lift
  // 7 * 1.05 = 7.35.
  velocity_ = away * throwSpeed * (0.8f + vary) + Vec3{0, liftSpeed * (0.9f + vary * 0.5f), 0} + carry;
  // A level axis at right angles to the flight; odd ids get it tilted, for a slanting tumble.
  axis_ = Maths::Normalize(glm::cross(Maths::kUp, away));
  if (source.Id() % 2) axis_ = Maths::Normalize(axis_ + Vec3{0, 0.4f, 0});
  thrown_ = true;
}

// Every visible shape below the victim, in order, onto a free slot of this body.
void ThrownBody::Copy(const SceneObject& from, const Placed& at, const DrawnPose::Turns* turns) {
  SceneObject& self = Owner();
  if (const MeshRenderer* look = from.Get<MeshRenderer>(); look && look->Enabled()) {
    SceneObject* slot = nullptr;
    // shown_ is a cursor over the children that also steps past those without a renderer. It runs
    // on through the whole recursion, so no slot is filled twice.
    while (shown_ < self.ChildCount() && !slot) {
      SceneObject* candidate = self.Child(shown_++);
      if (candidate->Get<MeshRenderer>()) slot = candidate;
    }
    if (!slot) return;  // more shapes than slots: the rest stays behind
    MeshRenderer& copy = *slot->Get<MeshRenderer>();
    copy.mesh = look->mesh;
    copy.color = look->color;
    copy.color.a = 1;
    copy.emissive = look->emissive;
    copy.flash = look->flash;  // a shot victim flies off flashing
    slot->SetLocalPosition(at.position);
    slot->SetLocalRotation(at.rotation);
    slot->SetLocalScale(at.scale);
    slot->SetActive(true);
  }
  DrawnPose::Turns own;
  for (int i = 0; i < from.ChildCount(); ++i) {
    const SceneObject& child = *from.Child(i);
    if (!child.ActiveSelf()) continue;
    // Turns come from the nearest DrawnPose at or above the child, a child's own replacing the
    // inherited ones. The pointer to own stays good because the recursion returns before own is
    // refilled.
    const DrawnPose::Turns* childTurns = turns;
    if (const DrawnPose* pose = child.Get<DrawnPose>()) {
      own = {};
      pose->DrawnTurns(own);
      childTurns = &own;
    }
    const Quat* turn = childTurns ? childTurns->Of(child) : nullptr;
    const Quat local = turn ? child.LocalRotation() * *turn : child.LocalRotation();
    // The parent's scale applies first, then its rotation, then its position: under a scale of 2
    // and no turn, a child at x 1 lands at x 2.
    Copy(child, {at.position + at.rotation * (at.scale * child.LocalPosition()), at.rotation * local, at.scale * child.LocalScale()},
         childTurns);
  }
}

void ThrownBody::OnEnable() {
  age_ = 0;
  angle_ = 0;
  SceneObject& self = Owner();
  startRotation_ = self.Rotation();
  // The flight follows this point above the feet, and OnFrame() works the object's position back
  // from it.
  centre_ = self.Position() + startRotation_ * Vec3{0, centreHeight, 0};
  if (!thrown_) {  // activated without a victim: no look, straight up
    velocity_ = {0, liftSpeed, 0};
    for (int i = 0; i < self.ChildCount(); ++i)
      if (SceneObject* slot = self.Child(i); slot->Get<MeshRenderer>()) slot->SetActive(false);
  }
  // Used up here, so that a later activation without Throw() does not repeat this look.
  thrown_ = false;
  SetOpacity(1);
  if (shake > 0) CameraShake::ShakeMain(GetEngine(), shake, shakeSeconds);
}

float ThrownBody::Opacity() const {
  // With the defaults it is solid until 0.6 s and at half opacity at 0.9 s. The small floor in the
  // division covers a fadeFrom of 1.
  const float solid = lifetime * fadeFrom;
  if (age_ <= solid) return 1;
  return Maths::Clamp01(1 - (age_ - solid) / std::max(0.001f, lifetime - solid));
}

void ThrownBody::OnFrame() {
  const float dt = Time().deltaTime;
  age_ += dt;
  if (age_ >= lifetime) {
    Owner().SetActive(false);  // back to the pool
    return;
  }
  velocity_.y -= gravity * dt;
  centre_ += velocity_ * dt;
  // Down on the road it slides to a stop instead of sinking through.
  if (centre_.y < centreHeight * 0.35f) {
    // By default the centre rests at 0.315, with the road taken to lie at height 0. The tumble
    // stops too, as the angle grows only in the air.
    centre_.y = centreHeight * 0.35f;
    velocity_.y = 0;
    // The clamp keeps a frame longer than 0.25 s from reversing the slide.
    velocity_.x *= std::max(0.0f, 1 - 4 * dt);
    velocity_.z *= std::max(0.0f, 1 - 4 * dt);
  } else {
    angle_ += spin * dt;
  }
  const Quat turn = Maths::AngleAxis(angle_, axis_) * startRotation_;
  // Taking off the turned offset makes the body spin about its centre rather than its feet.
  Owner().SetPositionAndRotation(centre_ - turn * Vec3{0, centreHeight, 0}, turn);
  SetOpacity(Opacity());
  for (int i = 0; i < Owner().ChildCount(); ++i)
    if (MeshRenderer* r = Owner().Child(i)->Get<MeshRenderer>(); r && r->flash > 0) r->flash = std::max(0.0f, r->flash - dt * 8);
}

void ThrownBody::SetOpacity(float alpha) {
  SceneObject& self = Owner();
  for (int i = 0; i < self.ChildCount(); ++i)
    if (MeshRenderer* r = self.Child(i)->Get<MeshRenderer>()) r->color.a = alpha;
}

}  // namespace Brixvale
