// FlyingDebris — a burst of chunks (a smashed barrier, a road block, a blast): each shape below it
// flies out on its own arc, tumbling, and fades; the effect shakes the camera as it starts and goes
// back to the pool when the chunks are gone.
#pragma once

#include <array>

#include "core/behaviour.h"
#include "core/maths.h"

namespace Brixvale {

class FlyingDebris : public Behaviour {
 public:
  static constexpr int kMaxChunks = 16;
  float spread = 4;         // sideways speed, units per second
  float lift = 6;           // upward speed
  float forward = 2;        // along the effect's own forward
  float gravity = 15;
  float lifetime = 1.4f;
  float shake = 0;          // camera kick as it starts (world units; 0 = none)
  float shakeSeconds = 0.4f;

  void OnEnable() override;
  void OnFrame() override;
  float Age() const { return age_; }

 private:
  struct Chunk {
    Vec3 start{0}, velocity{0}, axis{1, 0, 0};
    Quat rotation{1, 0, 0, 0};
  };
  std::array<Chunk, kMaxChunks> chunks_{};
  float age_ = 0;
  bool captured_ = false;
};

}  // namespace Brixvale
