// ParticleField — the particles of every emitter's bursts: spawned, flown and faded on the CPU,
// drawn as camera-facing quads. A fixed ring of particles: nothing is allocated while playing.
// Each particle remembers its emitter, so that a stopped (disabled) emitter's particles go at once.
#pragma once

#include <cstdint>
#include <vector>

#include "core/maths.h"
#include "core/random.h"

class ParticleEmitter;

class ParticleField {
 public:
  struct Particle {
    Vec3 position, velocity;
    Vec4 color;
    float size, age, life, gravity;
    std::uint64_t emitter;  // the emitter's component sequence
  };
  ParticleField();
  void Burst(const ParticleEmitter& emitter, int count);
  void Stop(const ParticleEmitter& emitter);       // its particles go now
  void Update(float dt);
  const std::vector<Particle>& Live() const { return particles_; }
  int Count() const;                               // live particles
  int Count(const ParticleEmitter& emitter) const;  // live particles of one emitter

 private:
  static constexpr std::size_t kMax = 4096;
  std::vector<Particle> particles_;  // kMax slots; life ≤ 0 is free
  std::size_t next_ = 0;
  Random random_{77};  // looks only: never the game's generator
};
