// MediaBackend — where sounds, particle bursts, haptic pulses and views drawn into pictures go: the
// platform's audio and renderer, or a recorder in headless runs. Calls come on the main thread, as
// they happen.
#pragma once

#include <string_view>

class AudioPlayer;
class Camera;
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
  // The scene through camera, drawn once (at this frame's drawing) into a picture of width × height
  // pixels that every UiImage naming it then shows; asked again, drawn again. A backend that draws
  // nothing leaves the picture unknown, and the images show their plain colour.
  virtual void RenderPicture(const Camera& camera, std::string_view picture, int width, int height) = 0;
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
  void RenderPicture(const Camera&, std::string_view, int, int) override {}
};
