/*
 * Plays clips in one of two ways. Most become mixer chunks stored by name and pitch; looping ones
 * become mono samples that an effect reads over a silent carrier chunk. Prepare queues recipes for
 * the worker, Collect stores what it has finished, and Play uses those stores or renders on the
 * spot. ReadStream and Limit run on the audio thread, so the samples they read must stay in place
 * and the pitch reaches them through an atomic.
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
  // The audio thread must be done with the limiter, samples and chunk bytes before they go, so the
  // hook comes off and the channels halt first.
  Mix_SetPostMix(nullptr, nullptr);
  Mix_HaltChannel(-1);
  for (auto& [key, sound] : sounds_) Mix_FreeChunk(sound.chunk);  // QuickLoad_RAW chunks do not own their bytes
  if (carrier_) Mix_FreeChunk(carrier_);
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
  Mix_QuerySpec(&frequency, &format, &channels);
  format_ = {frequency, channels, format};
  Mix_AllocateChannels(kChannels);
  if (format == AUDIO_F32SYS) {
    limiter_ = MasterLimiter(frequency, channels);
    Mix_SetPostMix(&SdlAudio::Limit, &limiter_);
    // 4096 frames of zeros, 32768 bytes in stereo. The carrier points into this buffer, so it must
    // not be resized while the mixer is open.
    silence_.assign(4096 * static_cast<std::size_t>(channels) * sizeof(float), 0);
    carrier_ = Mix_QuickLoad_RAW(silence_.data(), static_cast<Uint32>(silence_.size()));
  } else {
    Log::Info("mixer opened without float samples (format ", format,
              "); the master limiter is off and loops keep the pitch they start with");
  }
  open_ = true;
  return true;
}

void SdlAudio::Prepare(std::span<const AudioClip* const> clips) {
  if (!open_) return;
  std::vector<ClipSynthesizer::Recipe> recipes;
  for (const AudioClip* c : clips)
    if (c && coming_.insert(ClipSynthesizer::Key(c->name, 1)).second)
      recipes.push_back({c->name, c->length, 1, c->level, Streams(*c)});
  arrived_.reserve(recipes.size());
  synth_.Start(std::move(recipes), format_);
}

void SdlAudio::Collect() {
  synth_.Take(arrived_);
  for (ClipSynthesizer::Pcm& pcm : arrived_) {
    coming_.erase(pcm.key);
    // Mono samples mark a stream. try_emplace leaves an entry made on demand in place, because a
    // playing channel may be reading it.
    if (!pcm.mono.empty())
      loops_.try_emplace(pcm.key, std::move(pcm.mono));
    else if (!sounds_.count(pcm.key))
      Keep(std::move(pcm));  // else already made on demand
  }
  arrived_.clear();
}

// The caller makes sure the key is new: replacing an entry would pull the bytes from under a chunk
// that may be playing.
Mix_Chunk* SdlAudio::Keep(ClipSynthesizer::Pcm pcm) {
  Sound& sound = sounds_[pcm.key];
  sound.pcm = std::move(pcm.bytes);
  sound.chunk = Mix_QuickLoad_RAW(sound.pcm.data(), static_cast<Uint32>(sound.pcm.size()));
  return sound.chunk;
}

Mix_Chunk* SdlAudio::Chunk(const AudioClip& clip, float pitch) {
  const std::string key = ClipSynthesizer::Key(clip.name, pitch);
  if (auto it = sounds_.find(key); it != sounds_.end()) return it->second.chunk;
  return Keep(ClipSynthesizer::Render({clip.name, clip.length, pitch, clip.level, false}, format_));
}

bool SdlAudio::Streams(const AudioClip& clip) const { return carrier_ && clip.loopFrom >= 0; }

int SdlAudio::PlayStream(const AudioClip& clip, float pitch, float volume) {
  const std::string key = ClipSynthesizer::Key(clip.name, 1);
  auto it = loops_.find(key);
  if (it == loops_.end()) {
    // While the worker still owes the clip, one of 90 s is put off and one of 2 s is rendered
    // here.
    if (coming_.count(key) && clip.length > kMadeOnDemandSeconds) return kNotYet;
    it = loops_.try_emplace(key, ClipSynthesizer::Render({clip.name, clip.length, 1, clip.level, true}, format_).mono).first;
  }
  // An empty render cannot play, and size() - 1 below would wrap around.
  if (it->second.empty()) return -1;
  int channel = 0;
  while (channel < kChannels && Mix_Playing(channel)) ++channel;
  if (channel == kChannels) return -1;
  // A free channel has no effect left (the mixer drops them when a channel stops): this one is
  // set up before the channel plays, so its first buffer is already the stream's.
  Stream& s = streams_[static_cast<std::size_t>(channel)];
  s.samples = &it->second;
  // At 44100 Hz a loopFrom of 2 s is frame 88200. The cap at the last frame keeps the body at
  // least one frame long; with none, ReadStream's wrap would not end.
  s.loopFrom = std::min(it->second.size() - 1, static_cast<std::size_t>(std::max(0.0f, clip.loopFrom) * static_cast<float>(format_.rate)));
  s.at = 0;
  s.channels = format_.channels;
  SetPitch(channel, pitch);
  if (!Mix_RegisterEffect(channel, &SdlAudio::ReadStream, nullptr, &s)) return -1;
  // The silence repeats without end, so a stream plays until it is halted.
  if (Mix_PlayChannel(channel, carrier_, -1) < 0) {
    Mix_UnregisterAllEffects(channel);
    return -1;
  }
  SetVolume(channel, volume);
  return channel;
}

void SdlAudio::ReadStream(int, void* stream, int bytes, void* state) {
  auto& s = *static_cast<Stream*>(state);
  const std::vector<float>& in = *s.samples;
  auto* out = static_cast<float*>(stream);
  const auto channels = static_cast<std::size_t>(s.channels);
  const std::size_t frames = static_cast<std::size_t>(bytes) / sizeof(float) / channels;
  const double rate = s.rate.load(std::memory_order_relaxed), end = static_cast<double>(in.size());
  const double body = end - static_cast<double>(s.loopFrom);
  for (std::size_t i = 0; i < frames; ++i) {
    const auto k = static_cast<std::size_t>(s.at);
    // The last sample blends into the loop's first. With 1000 samples, loopFrom 200 and rate 1,
    // position 999.5 mixes samples 999 and 200 evenly, then 1000.5 wraps by 800 to 200.5.
    const std::size_t next = k + 1 < in.size() ? k + 1 : s.loopFrom;
    const auto frac = static_cast<float>(s.at - static_cast<double>(k));
    const float v = in[k] + (in[next] - in[k]) * frac;
    for (std::size_t c = 0; c < channels; ++c) out[i * channels + c] = v;
    s.at += rate;
    while (s.at >= end) s.at -= body;
  }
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
  l->Process(samples, values / static_cast<std::size_t>(l->Channels()));
}

int SdlAudio::Play(const AudioClip& clip, float pitch, bool loop, float volume) {
  if (!open_) return -1;
  if (loop && Streams(clip)) return PlayStream(clip, pitch, volume);
  // Prepare queues clips at pitch 1 only, so the wait looks up that key whatever pitch is asked
  // for.
  if (!sounds_.count(ClipSynthesizer::Key(clip.name, pitch)) && coming_.count(ClipSynthesizer::Key(clip.name, 1)) &&
      clip.length > kMadeOnDemandSeconds)
    return kNotYet;
  Mix_Chunk* chunk = Chunk(clip, pitch);
  if (!chunk || PlayingCopies(chunk) >= kSameClipAtOnce) return -1;
  const int channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
  if (channel >= 0) SetVolume(channel, volume);
  return channel;
}

void SdlAudio::SetVolume(int channel, float volume) {
  // SDL_mixer takes channel -1 as all channels, so the -1 of a failed Play must not reach it. A
  // volume of 0.5 becomes 64 of 128.
  if (open_ && channel >= 0) Mix_Volume(channel, static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME)));
}

void SdlAudio::SetPitch(int channel, float pitch) {
  if (channel >= 0 && channel < kChannels)
    streams_[static_cast<std::size_t>(channel)].rate.store(std::clamp(pitch, 0.1f, 4.0f), std::memory_order_relaxed);
}

void SdlAudio::Halt(int channel) {
  if (open_ && channel >= 0) Mix_HaltChannel(channel);
}

bool SdlAudio::Playing(int channel) const { return open_ && channel >= 0 && Mix_Playing(channel) != 0; }
