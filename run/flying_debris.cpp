#include "run/flying_debris.h"

#include <algorithm>
#include <cmath>

#include "core/engine.h"
#include "core/mesh_renderer.h"
#include "core/scene_object.h"
#include "run/camera_shake.h"

namespace Brixvale {

void FlyingDebris::OnEnable() {
  age_ = 0;
  SceneObject& self = Owner();
  const int n = std::min(self.ChildCount(), kMaxChunks);
  const Quat facing = self.Rotation();
  for (int i = 0; i < n; ++i) {
    SceneObject& piece = *self.Child(i);
    Chunk& c = chunks_[static_cast<std::size_t>(i)];
    if (!captured_) {  // the pose the template gave it, where every flight starts
      c.start = piece.LocalPosition();
      c.rotation = piece.LocalRotation();
    }
    // Spread round the circle by the golden angle: no two chunks fly alike, and no random draw.
    const float a = static_cast<float>(i) * 2.39996f;
    const float k = 0.7f + 0.3f * static_cast<float>(i % 3);
    c.velocity = facing * Vec3{std::cos(a) * spread * k, lift * (0.7f + 0.15f * static_cast<float>(i % 4)),
                               forward + std::sin(a) * spread * 0.5f * k};
    c.axis = Maths::Normalize(Vec3{std::sin(a), 0.3f, std::cos(a)});
    piece.SetLocalPosition(c.start);
    piece.SetLocalRotation(c.rotation);
    if (MeshRenderer* r = piece.Get<MeshRenderer>()) r->color.a = 1;
  }
  captured_ = true;
  if (shake > 0) CameraShake::ShakeMain(GetEngine(), shake, shakeSeconds);
}

void FlyingDebris::OnFrame() {
  age_ += Time().deltaTime;
  if (age_ >= lifetime) {
    Owner().SetActive(false);  // back to the pool
    return;
  }
  SceneObject& self = Owner();
  const Quat inverse = glm::inverse(self.Rotation());
  const float alpha = Maths::Clamp01(2 * (1 - age_ / lifetime));  // solid for the first half
  const int n = std::min(self.ChildCount(), kMaxChunks);
  for (int i = 0; i < n; ++i) {
    SceneObject& piece = *self.Child(i);
    const Chunk& c = chunks_[static_cast<std::size_t>(i)];
    // The arc in world axes, then into the effect's own.
    Vec3 rise = c.velocity * age_ + Vec3{0, -0.5f * gravity * age_ * age_, 0};
    Vec3 at = c.start + inverse * rise;
    at.y = std::max(at.y, 0.05f);
    piece.SetLocalPosition(at);
    piece.SetLocalRotation(Maths::AngleAxis(age_ * 500, c.axis) * c.rotation);
    if (MeshRenderer* r = piece.Get<MeshRenderer>()) r->color.a = alpha;
  }
}

}  // namespace Brixvale
