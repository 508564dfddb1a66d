/*
 * Keeps particles in a fixed ring: Burst fills slots, Update ages and moves them, and Stop or old
 * age frees a slot by setting its life to zero. Update and both counts test life, so freed slots
 * need no compacting.
 */
#include "platform/gl/particle_field.h"

#include <cmath>

#include "core/particle_emitter.h"
#include "core/scene_object.h"

ParticleField::ParticleField() : particles_(kMax, Particle{Vec3{0}, Vec3{0}, Vec4{0}, 0, 0, 0, 0, 0}) {}

void ParticleField::Burst(const ParticleEmitter& e, int count) {
  const Vec3 at = e.Owner().Position();
  for (int i = 0; i < count; ++i) {
    Particle& p = particles_[next_];
    // Once the ring has wrapped, a burst takes the slots written longest ago, even if their
    // particles are still flying.
    next_ = (next_ + 1) % kMax;
    const float yaw = random_.Range(0.0f, 6.2831853f), up = random_.Range(0.15f, 1.0f);
    // Keeps dir at unit length: an up of 0.6 leaves 0.8 across. The max stops rounding from giving
    // the root a negative number.
    const float across = std::sqrt(std::max(0.0f, 1 - up * up));
    const Vec3 dir{std::cos(yaw) * across, up, std::sin(yaw) * across};
    p.position = at + Vec3{0, 0.5f, 0};
    p.velocity = dir * e.speed * random_.Range(0.4f, 1.0f);
    p.color = e.color;
    p.size = e.size * random_.Range(0.6f, 1.3f);
    p.age = 0;
    p.life = e.lifetime * random_.Range(0.6f, 1.0f);
    p.gravity = e.gravity;
    p.emitter = e.Sequence();
  }
}

void ParticleField::Stop(const ParticleEmitter& e) {
  const std::uint64_t id = e.Sequence();
  for (Particle& p : particles_)
    if (p.emitter == id) p.life = 0;
}

void ParticleField::Update(float dt) {
  if (dt <= 0) return;
  for (Particle& p : particles_) {
    if (p.life <= 0) continue;
    p.age += dt;
    if (p.age >= p.life) {
      p.life = 0;
      continue;
    }
    p.velocity.y -= p.gravity * dt;
    p.position += p.velocity * dt;
    if (p.position.y < 0.02f) {
      p.position.y = 0.02f;
      p.velocity *= 0.4f;
    }
  }
}

int ParticleField::Count() const {
  int n = 0;
  for (const Particle& p : particles_) n += p.life > 0;
  return n;
}

int ParticleField::Count(const ParticleEmitter& e) const {
  int n = 0;
  for (const Particle& p : particles_) n += p.life > 0 && p.emitter == e.Sequence();
  return n;
}
