// SdlAudio — the mixer (SDL2_mixer): synthesized clips, channels, volume; silent where no sound
// device exists (one log line). The clips named at start-up are synthesized in the background; one
// played before its turn is synthesized there and then.
//
// The mixer sums in floats, so that loud moments are not clipped on the way, and the master
// limiter holds the sum under full scale before it reaches the device. A clip sounds at most
// kSameClipAtOnce times at once: a horde's groans or a volley of hits add nothing past that.
//
// A clip made to loop (AudioClip::loopFrom: the music, the engines) is a stream: kept as mono
// floats and played through a channel's effect, which reads it at the pitch SetPitch last gave
// (so an engine's note follows its revs while it plays) and after the end goes on from loopFrom,
// so an intro plays once. A long clip asked for before the worker made it is not made in the
// frame that asked: Play answers kNotYet, and the caller asks again later.
#pragma once

#include <array>
#include <atomic>
#include <map>
#include <set>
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
  static constexpr int kNotYet = -2;
  static constexpr float kMadeOnDemandSeconds = 3;  // longer clips wait for the worker
  int Play(const AudioClip& clip, float pitch, bool loop, float volume);  // channel, −1, or kNotYet
  void SetVolume(int channel, float volume);     // 0 … 1
  void SetPitch(int channel, float pitch);       // a stream's; other channels keep theirs
  void Halt(int channel);
  bool Playing(int channel) const;
  static constexpr int kChannels = 32;
  static constexpr int kSameClipAtOnce = 3;

 private:
  struct Sound {
    std::vector<std::uint8_t> pcm;  // the chunk plays from these bytes
    Mix_Chunk* chunk = nullptr;
  };
  // A channel's stream; the audio thread alone moves `at` once the effect is registered.
  struct Stream {
    const std::vector<float>* samples = nullptr;
    std::size_t loopFrom = 0;  // frame
    double at = 0;
    int channels = 2;
    std::atomic<float> rate{1};
  };
  Mix_Chunk* Chunk(const AudioClip& clip, float pitch);
  Mix_Chunk* Keep(ClipSynthesizer::Pcm pcm);
  bool Streams(const AudioClip& clip) const;
  int PlayStream(const AudioClip& clip, float pitch, float volume);
  static void ReadStream(int channel, void* stream, int bytes, void* state);  // the channel's effect
  int PlayingCopies(const Mix_Chunk* chunk) const;
  static void Limit(void* limiter, std::uint8_t* stream, int bytes);  // the mixer's post-mix step
  bool open_ = false;
  MixerFormat format_;
  MasterLimiter limiter_;  // touched by the audio thread only once open
  std::map<std::string, Sound> sounds_;  // by ClipSynthesizer::Key
  std::map<std::string, std::vector<float>> loops_;  // streams' samples, by key; never replaced
  std::set<std::string> coming_;  // keys the worker has yet to hand over
  std::vector<std::uint8_t> silence_;  // what a stream's channel plays under its effect
  Mix_Chunk* carrier_ = nullptr;
  std::array<Stream, kChannels> streams_{};
  std::vector<ClipSynthesizer::Pcm> arrived_;
  ClipSynthesizer synth_;  // last: its worker stops before the rest goes
};
