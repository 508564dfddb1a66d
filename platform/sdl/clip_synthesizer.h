// ClipSynthesizer — synthesizes clips in the mixer's sample format on a worker thread, so that
// start-up does not wait for them; the main thread takes the finished ones when it likes, without
// ever blocking on the worker.
#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

struct MixerFormat {
  int rate = 44100;
  int channels = 2;
  unsigned short format = 0;  // SDL's audio format code
};

class ClipSynthesizer {
 public:
  struct Recipe {
    std::string name;
    float seconds = 0.5f;
    float pitch = 1;
    float level = 0;  // dB against the common loudness
    bool stream = false;  // a loop for the stream player: mono floats, at pitch 1, as made
  };
  struct Pcm {
    std::string key;  // Key(name, pitch)
    std::vector<std::uint8_t> bytes;  // in the mixer's format
    std::vector<float> mono;          // a stream's samples instead
  };

  ClipSynthesizer() = default;
  ~ClipSynthesizer();  // stops after the clip under way; what is left is dropped
  ClipSynthesizer(const ClipSynthesizer&) = delete;
  ClipSynthesizer& operator=(const ClipSynthesizer&) = delete;

  void Start(std::vector<Recipe> recipes, MixerFormat format);  // once
  // Moves the clips finished so far to out; returns at once if the worker holds the lock.
  void Take(std::vector<Pcm>& out);
  bool Done() const { return left_.load() == 0; }  // every clip made and taken

  static std::string Key(const std::string& name, float pitch);
  static Pcm Render(const Recipe& recipe, const MixerFormat& format);  // on the calling thread

 private:
  void Work(std::vector<Recipe> recipes, MixerFormat format);
  std::mutex mutex_;
  std::vector<Pcm> finished_;    // under mutex_
  std::atomic<int> left_{0};     // not yet taken
  std::atomic<bool> stop_{false};
  std::thread worker_;
};
