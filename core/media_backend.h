// MediaBackend — where sounds, particle bursts and haptic pulses go: the platform's audio and
// renderer, or a recorder in headless runs. Calls come on the main thread, as they happen.
#pragma once

class AudioPlayer;
class ParticleEmitter;
struct AudioClip;

class MediaBackend {
 public:
  virtual ~MediaBackend() = default;
  virtual void PlaySound(const AudioPlayer& source, const AudioClip& clip, bool oneShot) = 0;
  virtual void StopSound(const AudioPlayer& source) = 0;
  virtual void PlayParticles(const ParticleEmitter& emitter) = 0;
  virtual void EmitParticles(const ParticleEmitter& emitter, int count) = 0;
  virtual void StopParticles(const ParticleEmitter& emitter) = 0;
  virtual void HapticPulse() = 0;  // one soft impact
};

// Does nothing: the engine's backend until the platform sets one.
class SilentMedia : public MediaBackend {
 public:
  void PlaySound(const AudioPlayer&, const AudioClip&, bool) override {}
  void StopSound(const AudioPlayer&) override {}
  void PlayParticles(const ParticleEmitter&) override {}
  void EmitParticles(const ParticleEmitter&, int) override {}
  void StopParticles(const ParticleEmitter&) override {}
  void HapticPulse() override {}
};
