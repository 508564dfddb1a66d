/*
 * Ties each mixer channel to the source that plays on it. PlaySound records the pair under the
 * mixer's channel number, or parks the source when its clip is not made yet; Update then retries
 * the parked ones, frees finished channels and passes on loudness and pitch. Particles and
 * pictures go straight to the renderer's side.
 */
#include "platform/sdl/sdl_media.h"

#include "core/audio_player.h"
#include "core/particle_emitter.h"
#include "platform/gl/particle_field.h"
#include "platform/gl/rendered_views.h"
#include "platform/sdl/sdl_audio.h"

void SdlMedia::PlaySound(const AudioPlayer& source, const AudioClip& clip, bool oneShot) {
  if (!oneShot) StopSound(source);  // Play replaces what Play played; one-shots overlap
  const int channel = audio_.Play(clip, source.pitch, !oneShot && source.loop, source.Loudness());
  if (channel == SdlAudio::kNotYet && !oneShot) Wait(source, clip);
  if (channel < 0 || channel >= static_cast<int>(channels_.size())) return;
  // The mixer may hand out a channel whose sound ended since the last Update, so this overwrites
  // the old entry.
  channels_[static_cast<std::size_t>(channel)] = {Ref<AudioPlayer>(const_cast<AudioPlayer&>(source)), oneShot, true};
}

void SdlMedia::Wait(const AudioPlayer& source, const AudioClip& clip) {
  // A slot whose source is gone counts as free.
  for (Waiting& w : waiting_)
    if (!w.source.Get()) {
      w = {Ref<AudioPlayer>(const_cast<AudioPlayer&>(source)), &clip};
      return;
    }
}

void SdlMedia::StopSound(const AudioPlayer& source) {
  for (Waiting& w : waiting_)
    if (w.source.Get() == &source) w = {};
  for (std::size_t i = 0; i < channels_.size(); ++i) {
    Channel& c = channels_[i];
    if (c.used && !c.oneShot && c.source.Get() == &source) {
      audio_.Halt(static_cast<int>(i));
      c = {};
    }
  }
}

void SdlMedia::Update() {
  for (Waiting& w : waiting_) {
    AudioPlayer* source = w.source.Get();
    if (!source) continue;
    const AudioClip* clip = w.clip;
    // Emptied before the retry, since PlaySound may park the source again. It then lands in this
    // slot or an earlier one, so this pass does not meet it twice.
    w = {};
    // Still wanted: the source plays it yet (Play, not stopped since) and nothing replaced it.
    if (source->IsPlaying() && source->clip == clip) PlaySound(*source, *clip, false);
  }
  for (std::size_t i = 0; i < channels_.size(); ++i) {
    Channel& c = channels_[i];
    if (!c.used) continue;
    if (!audio_.Playing(static_cast<int>(i))) {
      c = {};
      continue;
    }
    if (const AudioPlayer* s = c.source.Get()) {
      audio_.SetVolume(static_cast<int>(i), s->Loudness());
      if (!c.oneShot) audio_.SetPitch(static_cast<int>(i), s->pitch);
    }
    else if (!c.oneShot)
      audio_.Halt(static_cast<int>(i));  // its source is gone
  }
}

int SdlMedia::ChannelsInUse() const {
  int n = 0;
  for (const Channel& c : channels_) n += c.used;
  return n;
}

void SdlMedia::PlayParticles(const ParticleEmitter& emitter) { particles_.Burst(emitter, emitter.burst); }
void SdlMedia::EmitParticles(const ParticleEmitter& emitter, int count) { particles_.Burst(emitter, count); }
void SdlMedia::StopParticles(const ParticleEmitter& emitter) { particles_.Stop(emitter); }

void SdlMedia::RenderPicture(const Camera& camera, std::string_view picture, int width, int height) {
  if (views_) views_->Ask(camera, picture, width, height);
}
