// PickupBob — makes a pickup easy to spot: its item floats up and down and turns, and the glow under
// it pulses. Moves only the parts it is given; a frame allocates nothing.
#pragma once

#include "core/behaviour.h"

class MeshRenderer;
class SceneObject;

namespace Brixvale {

class PickupBob : public Behaviour {
 public:
  Ref<SceneObject> item;        // floats and turns
  Ref<MeshRenderer> glow;       // its alpha pulses
  float height = 0.7f;          // where the item floats, above the road
  float bob = 0.15f;            // up and down by this much
  float bobsPerSecond = 0.8f;
  float turnSpeed = 90;         // degrees per second
  float glowLow = 0.25f, glowHigh = 0.6f;  // the glow's alpha swings between these

  void OnFrame() override;

 private:
  float clock_ = 0;
};

}  // namespace Brixvale
