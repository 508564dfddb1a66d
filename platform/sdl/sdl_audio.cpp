/*
 * Plays clips through the mixer, keeping one chunk per clip name and pitch in sounds_. Open comes
 * first; Prepare then queues the start-up clips, Collect files the finished ones, and Play looks
 * its chunk up or renders it on the spot. While open_ is false, playing, halting and volume
 * changes do nothing.
 */
#include "platform/sdl/sdl_audio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

#include "core/audio_clip.h"
#include "core/log.h"

SdlAudio::~SdlAudio() {
  if (!open_) return;
  // The hook goes first because it points at limiter_, and channels halt before their chunks are
  // freed. The bytes the chunks played from go later, with sounds_.
  Mix_SetPostMix(nullptr, nullptr);
  Mix_HaltChannel(-1);
  for (auto& [key, sound] : sounds_) Mix_FreeChunk(sound.chunk);  // QuickLoad_RAW chunks do not own their bytes
  Mix_CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool SdlAudio::Open() {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0 || Mix_OpenAudio(44100, AUDIO_F32SYS, 2, 1024) != 0) {
    Log::Info("no sound device (", SDL_GetError(), "); playing silent");
    return false;
  }
  int frequency = 0, channels = 0;
  Uint16 format = 0;
  // The mixer may run at other values than those asked for, so clips are rendered to what it
  // reports here.
  Mix_QuerySpec(&frequency, &format, &channels);
  format_ = {frequency, channels, format};
  Mix_AllocateChannels(kChannels);
  if (format == AUDIO_F32SYS) {
    // Replaced before the hook is set; from then on the audio thread works on this object.
    limiter_ = MasterLimiter(frequency, channels);
    Mix_SetPostMix(&SdlAudio::Limit, &limiter_);
  } else {
    Log::Info("mixer opened without float samples (format ", format, "); the master limiter is off");
  }
  open_ = true;
  return true;
}

void SdlAudio::Prepare(std::span<const AudioClip* const> clips) {
  if (!open_) return;
  std::vector<ClipSynthesizer::Recipe> recipes;
  for (const AudioClip* c : clips)
    if (c) recipes.push_back({c->name, c->length, 1, c->level});
  arrived_.reserve(recipes.size());
  synth_.Start(std::move(recipes), format_);
}

void SdlAudio::Collect() {
  synth_.Take(arrived_);
  for (ClipSynthesizer::Pcm& pcm : arrived_)
    if (!sounds_.count(pcm.key)) Keep(std::move(pcm));  // else already made on demand
  arrived_.clear();
}

// The chunk points into sound.pcm, so those bytes must not be resized or replaced while it can
// play. Map entries do not move when others are added, which keeps earlier chunks valid. Callers
// check first that the key is new.
Mix_Chunk* SdlAudio::Keep(ClipSynthesizer::Pcm pcm) {
  Sound& sound = sounds_[pcm.key];
  sound.pcm = std::move(pcm.bytes);
  sound.chunk = Mix_QuickLoad_RAW(sound.pcm.data(), static_cast<Uint32>(sound.pcm.size()));
  return sound.chunk;
}

Mix_Chunk* SdlAudio::Chunk(const AudioClip& clip, float pitch) {
  const std::string key = ClipSynthesizer::Key(clip.name, pitch);
  if (auto it = sounds_.find(key); it != sounds_.end()) return it->second.chunk;
  return Keep(ClipSynthesizer::Render({clip.name, clip.length, pitch, clip.level}, format_));
}

int SdlAudio::PlayingCopies(const Mix_Chunk* chunk) const {
  int copies = 0;
  for (int channel = 0; channel < kChannels; ++channel)
    copies += Mix_Playing(channel) != 0 && Mix_GetChunk(channel) == chunk;
  return copies;
}

void SdlAudio::Limit(void* limiter, std::uint8_t* stream, int bytes) {
  auto* samples = reinterpret_cast<float*>(stream);
  const auto values = static_cast<std::size_t>(bytes) / sizeof(float);
  auto* l = static_cast<MasterLimiter*>(limiter);
  // A stereo block of 8192 bytes holds 2048 floats, which is 1024 frames.
  l->Process(samples, values / static_cast<std::size_t>(l->Channels()));
}

int SdlAudio::Play(const AudioClip& clip, float pitch, bool loop, float volume) {
  if (!open_) return -1;
  Mix_Chunk* chunk = Chunk(clip, pitch);
  // The count is per chunk, so one clip at pitches 1 and 1.2 may sound three times at each.
  if (!chunk || PlayingCopies(chunk) >= kSameClipAtOnce) return -1;
  const int channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
  // A mixer channel keeps the volume of its previous sound, so it is set for each new one.
  if (channel >= 0) SetVolume(channel, volume);
  return channel;
}

void SdlAudio::SetVolume(int channel, float volume) {
  if (open_ && channel >= 0) Mix_Volume(channel, static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME)));
}

void SdlAudio::Halt(int channel) {
  if (open_ && channel >= 0) Mix_HaltChannel(channel);
}

bool SdlAudio::Playing(int channel) const { return open_ && channel >= 0 && Mix_Playing(channel) != 0; }
