/*
 * Answers media requests by adding to counters and, while recording is on, appending an event;
 * stops have no counter and leave only the event. Sounds are also counted by clip name, in a map
 * that Prepare can fill beforehand.
 */
#include "platform/headless/headless_media.h"

#include "core/audio_clip.h"
#include "core/audio_player.h"
#include "core/particle_emitter.h"
#include "core/scene_object.h"

int HeadlessMedia::SoundCount(const std::string& clip) const {
  auto it = byClip_.find(clip);
  return it == byClip_.end() ? 0 : it->second;
}

// Adds the names now so that PlaySound later only finds and increments them. try_emplace leaves an
// existing count as it is, so preparing a clip again loses nothing.
void HeadlessMedia::Prepare(std::span<const AudioClip* const> clips) {
  for (const AudioClip* clip : clips)
    if (clip) byClip_.try_emplace(clip->name, 0);
}

// Prepared names go too, so the next play of each clip inserts it again unless Prepare is called
// first; recording stays as it was set.
void HeadlessMedia::Clear() {
  events_.clear();
  byClip_.clear();
  sounds_ = bursts_ = pulses_ = pictures_ = 0;
}

void HeadlessMedia::PlaySound(const AudioPlayer& source, const AudioClip& clip, bool oneShot) {
  ++sounds_;
  auto it = byClip_.find(clip.name);
  if (it == byClip_.end())
    byClip_.emplace(clip.name, 1);
  else
    ++it->second;
  if (recording_)
    events_.push_back({oneShot ? Event::Kind::OneShot : Event::Kind::Sound, source.Owner().Name(), clip.name, 0,
                       source.Silent(), source.pitch});
}

void HeadlessMedia::StopSound(const AudioPlayer& source) {
  if (recording_) events_.push_back({Event::Kind::StopSound, source.Owner().Name(), {}, 0, source.Silent(), source.pitch});
}

void HeadlessMedia::PlayParticles(const ParticleEmitter& emitter) {
  // One call is one burst, however many particles it asks for.
  ++bursts_;
  if (recording_) events_.push_back({Event::Kind::Particles, emitter.Owner().Name(), {}, emitter.burst});
}

void HeadlessMedia::EmitParticles(const ParticleEmitter& emitter, int count) {
  ++bursts_;
  if (recording_) events_.push_back({Event::Kind::Emit, emitter.Owner().Name(), {}, count});
}

void HeadlessMedia::StopParticles(const ParticleEmitter& emitter) {
  if (recording_) events_.push_back({Event::Kind::StopParticles, emitter.Owner().Name(), {}, 0});
}

void HeadlessMedia::HapticPulse() {
  ++pulses_;
  if (recording_) events_.push_back({Event::Kind::Haptic, {}, {}, 0});
}

void HeadlessMedia::RenderPicture(const Camera&, std::string_view picture, int, int) {
  ++pictures_;
  if (recording_) events_.push_back({Event::Kind::Picture, std::string(picture), {}, 0});
}
