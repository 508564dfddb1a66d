#include "platform/sdl/sdl_audio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "core/audio_clip.h"
#include "core/log.h"
#include "platform/sdl/sound_synth.h"

SdlAudio::~SdlAudio() {
  if (!open_) return;
  Mix_HaltChannel(-1);
  for (auto& [name, chunk] : chunks_) {
    SDL_free(chunk->abuf);
    chunk->abuf = nullptr;
    Mix_FreeChunk(chunk);
  }
  Mix_CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool SdlAudio::Open() {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0 || Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
    Log::Info("no sound device (", SDL_GetError(), "); playing silent");
    return false;
  }
  int frequency = 0, channels = 0;
  Uint16 format = 0;
  Mix_QuerySpec(&frequency, &format, &channels);
  rate_ = frequency;
  channels_ = channels;
  format_ = format;
  Mix_AllocateChannels(kChannels);
  open_ = true;
  return true;
}

void SdlAudio::Prepare(std::span<const AudioClip* const> clips) {
  for (const AudioClip* c : clips)
    if (c) Chunk(*c, 1);
}

Mix_Chunk* SdlAudio::Chunk(const AudioClip& clip, float pitch) {
  // Pitch by playing the clip faster or slower: a resampled copy per pitch in use.
  const int cents = static_cast<int>(std::lround(std::clamp(pitch, 0.1f, 4.0f) * 100));
  const std::string key = clip.name + "@" + std::to_string(cents);
  if (auto it = chunks_.find(key); it != chunks_.end()) return it->second;
  const float rate = static_cast<float>(cents) / 100.0f;
  const std::vector<float> mono = SoundSynth(rate_).Make(clip.name, clip.length);
  const std::size_t frames = static_cast<std::size_t>(static_cast<float>(mono.size()) / rate);
  // Generated in the mixer's own format (QuickLoad_RAW converts nothing).
  std::vector<Sint16> s16(frames * static_cast<std::size_t>(channels_));
  for (std::size_t i = 0; i < frames; ++i) {
    const float at = static_cast<float>(i) * rate;
    const std::size_t k = std::min(mono.size() - 1, static_cast<std::size_t>(at));
    const auto v = static_cast<Sint16>(std::lround(mono[k] * 30000.0f));
    for (int c = 0; c < channels_; ++c) s16[i * static_cast<std::size_t>(channels_) + static_cast<std::size_t>(c)] = v;
  }
  SDL_AudioCVT cvt;
  const int built = SDL_BuildAudioCVT(&cvt, AUDIO_S16SYS, static_cast<Uint8>(channels_), rate_, format_,
                                      static_cast<Uint8>(channels_), rate_);
  const std::size_t bytes = s16.size() * sizeof(Sint16);
  Uint8* buffer = static_cast<Uint8*>(SDL_malloc(bytes * static_cast<std::size_t>(built > 0 ? cvt.len_mult : 1)));
  std::memcpy(buffer, s16.data(), bytes);
  Uint32 length = static_cast<Uint32>(bytes);
  if (built > 0) {
    cvt.buf = buffer;
    cvt.len = static_cast<int>(bytes);
    SDL_ConvertAudio(&cvt);
    length = static_cast<Uint32>(cvt.len_cvt);
  }
  Mix_Chunk* chunk = Mix_QuickLoad_RAW(buffer, length);
  chunks_[key] = chunk;
  return chunk;
}

int SdlAudio::Play(const AudioClip& clip, float pitch, bool loop, float volume) {
  if (!open_) return -1;
  Mix_Chunk* chunk = Chunk(clip, pitch);
  if (!chunk) return -1;
  const int channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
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
