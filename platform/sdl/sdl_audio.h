// SdlAudio — the mixer (SDL2_mixer): synthesized clips, channels, volume; silent where no sound
// device exists (one log line). The clips named at start-up are synthesized in the background; one
// played before its turn is synthesized there and then.
//
// The mixer sums in floats, so that loud moments are not clipped on the way, and the master
// limiter holds the sum under full scale before it reaches the device. A clip sounds at most
// kSameClipAtOnce times at once: a horde's groans or a volley of hits add nothing past that.
#pragma once

#include <map>
#include <span>
#include <string>
#include <vector>

#include "platform/sdl/clip_synthesizer.h"
#include "platform/sdl/master_limiter.h"

struct AudioClip;
struct Mix_Chunk;

class SdlAudio {
 public:
  SdlAudio() = default;
  ~SdlAudio();
  SdlAudio(const SdlAudio&) = delete;
  SdlAudio& operator=(const SdlAudio&) = delete;

  bool Open();                                   // false: silent from now on
  bool Live() const { return open_; }
  void Prepare(std::span<const AudioClip* const> clips);  // synthesize them in the background
  void Collect();        // once a frame: takes the clips synthesized since, never waits
  bool Prepared() const { return synth_.Done(); }
  int Play(const AudioClip& clip, float pitch, bool loop, float volume);  // channel, or −1
  void SetVolume(int channel, float volume);     // 0 … 1
  void Halt(int channel);
  bool Playing(int channel) const;
  static constexpr int kChannels = 32;
  static constexpr int kSameClipAtOnce = 3;

 private:
  struct Sound {
    std::vector<std::uint8_t> pcm;  // the chunk plays from these bytes
    Mix_Chunk* chunk = nullptr;
  };
  Mix_Chunk* Chunk(const AudioClip& clip, float pitch);
  Mix_Chunk* Keep(ClipSynthesizer::Pcm pcm);
  int PlayingCopies(const Mix_Chunk* chunk) const;
  static void Limit(void* limiter, std::uint8_t* stream, int bytes);  // the mixer's post-mix step
  bool open_ = false;
  MixerFormat format_;
  MasterLimiter limiter_;  // touched by the audio thread only once open
  std::map<std::string, Sound> sounds_;  // by ClipSynthesizer::Key
  std::vector<ClipSynthesizer::Pcm> arrived_;
  ClipSynthesizer synth_;  // last: its worker stops before the rest goes
};
