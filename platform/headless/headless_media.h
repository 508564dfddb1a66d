// HeadlessMedia — the media backend of headless runs: plays nothing, records what was asked.
//
// Counters are always kept (sounds by clip name, particle bursts, haptic pulses, pictures asked
// for, which it never draws); the full event
// list only when recording is switched on (tests), so long bot runs stay allocation-free.
#pragma once

#include <cstdint>
#include <map>
#include <span>
#include <string>
#include <vector>

#include "core/media_backend.h"

struct AudioClip;

class HeadlessMedia : public MediaBackend {
 public:
  struct Event {
    enum class Kind { Sound, OneShot, StopSound, Particles, Emit, StopParticles, Haptic, Picture } kind;
    std::string object;   // name of the source's or emitter's object; Picture: the picture's name
    std::string clip;     // sound events
    int count = 0;        // Emit
    bool muted = false;   // sound events: the source was silent (muted, or its switch off)
    float pitch = 1;
  };

  void SetRecording(bool on) { recording_ = on; }
  void Prepare(std::span<const AudioClip* const> clips);  // counted from zero: no allocation later
  const std::vector<Event>& Events() const { return events_; }
  int SoundCount(const std::string& clip) const;   // plays of that clip (Play and one-shots)
  std::uint64_t Sounds() const { return sounds_; }
  std::uint64_t ParticleBursts() const { return bursts_; }
  std::uint64_t HapticPulses() const { return pulses_; }
  std::uint64_t PicturesAsked() const { return pictures_; }
  void Clear();

  void PlaySound(const AudioPlayer& source, const AudioClip& clip, bool oneShot) override;
  void StopSound(const AudioPlayer& source) override;
  void PlayParticles(const ParticleEmitter& emitter) override;
  void EmitParticles(const ParticleEmitter& emitter, int count) override;
  void StopParticles(const ParticleEmitter& emitter) override;
  void HapticPulse() override;
  void RenderPicture(const Camera& camera, std::string_view picture, int width, int height) override;

 private:
  bool recording_ = false;
  std::vector<Event> events_;
  std::map<std::string, int, std::less<>> byClip_;
  std::uint64_t sounds_ = 0, bursts_ = 0, pulses_ = 0, pictures_ = 0;
};
