#include "core/particle_emitter.h"

#include "core/engine.h"
#include "core/media_backend.h"

void ParticleEmitter::Play() {
  playingUntil_ = GetEngine().Time().time + lifetime;
  GetEngine().Media().PlayParticles(*this);
}

void ParticleEmitter::Emit(int count) {
  if (count <= 0) return;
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
