/*
 * Drives the float, the turn and the glow from one clock, so the glow is brightest when the item
 * is highest.
 */
#include "run/pickup_bob.h"

#include <cmath>

#include "core/mesh_renderer.h"
#include "core/scene_object.h"

namespace Brixvale {

void PickupBob::OnFrame() {
  clock_ += Time().deltaTime;
  // The factor is a full circle in radians: at 0.8 bobs per second one cycle takes 1.25 seconds.
  const float wave = std::sin(clock_ * bobsPerSecond * 6.2831853f);
  if (SceneObject* i = item.Get()) {
    i->SetLocalPosition({0, height + bob * wave, 0});
    i->SetLocalRotation(Maths::Euler(0, Maths::Repeat(clock_ * turnSpeed, 360), 0));
  }
  // Maps the wave's -1 to 1 onto glowLow to glowHigh; at 0 the defaults give 0.425.
  if (MeshRenderer* g = glow.Get()) g->color.a = glowLow + (glowHigh - glowLow) * (0.5f + 0.5f * wave);
}

}  // namespace Brixvale
