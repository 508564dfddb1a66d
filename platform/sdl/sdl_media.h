// SdlMedia — the media backend of a windowed game: sounds to the mixer (following each source's
// mute, volume and pitch while they play), particle bursts and views asked for as pictures to the
// renderer, haptic pulses counted. A source whose clip the mixer has not made yet (long music,
// still on the worker) waits, and starts from the frame its clip is there, if it still wants it.
#pragma once

#include <array>
#include <cstdint>

#include "core/media_backend.h"
#include "core/ref.h"

class AudioPlayer;
class ParticleField;
class RenderedViews;
class SdlAudio;

class SdlMedia : public MediaBackend {
 public:
  // Without views, pictures asked for are not drawn.
  SdlMedia(SdlAudio& audio, ParticleField& particles, RenderedViews* views = nullptr)
      : audio_(audio), particles_(particles), views_(views) {}
  void Update();  // once a frame: volumes follow their sources, finished channels are let go
  std::uint64_t HapticPulses() const { return pulses_; }
  int ChannelsInUse() const;

  void PlaySound(const AudioPlayer& source, const AudioClip& clip, bool oneShot) override;
  void StopSound(const AudioPlayer& source) override;
  void PlayParticles(const ParticleEmitter& emitter) override;
  void EmitParticles(const ParticleEmitter& emitter, int count) override;
  void StopParticles(const ParticleEmitter& emitter) override;
  void HapticPulse() override { ++pulses_; }
  void RenderPicture(const Camera& camera, std::string_view picture, int width, int height) override;

 private:
  struct Channel {
    Ref<AudioPlayer> source;
    bool oneShot = false;
    bool used = false;
  };
  struct Waiting {
    Ref<AudioPlayer> source;
    const AudioClip* clip = nullptr;
  };
  void Wait(const AudioPlayer& source, const AudioClip& clip);
  SdlAudio& audio_;
  ParticleField& particles_;
  RenderedViews* views_;
  std::array<Channel, 32> channels_{};
  std::array<Waiting, 4> waiting_{};  // the scene's music sources, at most
  std::uint64_t pulses_ = 0;
};
