/*
 * Steps by deltaTime, so speed is in units per second at any frame rate.
 */
#include "scenes/demo/demo_mover.h"

#include "core/scene_object.h"

void DemoMover::OnFrame() {
  SceneObject& o = Owner();
  Vec3 p = o.Position();
  p.z += speed * Time().deltaTime;
  // The overshoot is dropped: each lap begins exactly at startZ.
  if (p.z > endZ) p.z = startZ;
  o.SetPosition(p);
}
