// SdlAudio — the mixer (SDL2_mixer): synthesized clips, channels, volume; silent where no sound
// device exists (one log line).
#pragma once

#include <map>
#include <span>
#include <string>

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
  void Prepare(std::span<const AudioClip* const> clips);  // synthesize them now
  int Play(const AudioClip& clip, float pitch, bool loop, float volume);  // channel, or −1
  void SetVolume(int channel, float volume);     // 0 … 1
  void Halt(int channel);
  bool Playing(int channel) const;
  static constexpr int kChannels = 32;

 private:
  Mix_Chunk* Chunk(const AudioClip& clip, float pitch);
  bool open_ = false;
  int rate_ = 44100;
  int channels_ = 2;
  unsigned short format_ = 0;
  std::map<std::string, Mix_Chunk*> chunks_;  // by clip name and pitch
};
