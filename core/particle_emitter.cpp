#include "core/particle_emitter.h"

#include "core/engine.h"
#include "core/media_backend.h"

void ParticleEmitter::Play() {
  if (!IsActiveAndEnabled()) return;
  playingUntil_ = GetEngine().Time().time + lifetime;
  GetEngine().Media().PlayParticles(*this);
}

void ParticleEmitter::Emit(int count) {
  if (count <= 0 || !IsActiveAndEnabled()) return;
  playingUntil_ = GetEngine().Time().time + lifetime;
  GetEngine().Media().EmitParticles(*this, count);
}

void ParticleEmitter::Stop() {
  playingUntil_ = -1;
  GetEngine().Media().StopParticles(*this);
}

bool ParticleEmitter::IsPlaying() const { return GetEngine().Time().time < playingUntil_; }

void ParticleEmitter::OnEnable() {
  if (playOnEnable) Play();
}

void ParticleEmitter::OnDisable() {
  // Only one that played since its last stop can have particles out (pools disable many at once).
  if (playingUntil_ >= 0) Stop();
}
