/*
 * Renders a list of clips on one worker thread and hands them over through a list guarded by a
 * mutex. Start launches Work, which appends each clip as it is made; the owner polls Take until
 * Done. Render and Key use no object state, so a clip can also be made directly on the calling
 * thread.
 */
#include "platform/sdl/clip_synthesizer.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/sdl/sound_synth.h"

ClipSynthesizer::~ClipSynthesizer() {
  // Work looks at the flag between clips, so join waits for one Render at most.
  stop_ = true;
  if (worker_.joinable()) worker_.join();
}

void ClipSynthesizer::Start(std::vector<Recipe> recipes, MixerFormat format) {
  if (worker_.joinable() || recipes.empty()) return;
  // Set before the thread starts and before the move empties recipes: at 0, Done would hold and
  // Take would return at once.
  left_ = static_cast<int>(recipes.size());
  worker_ = std::thread(&ClipSynthesizer::Work, this, std::move(recipes), format);
}

void ClipSynthesizer::Work(std::vector<Recipe> recipes, MixerFormat format) {
  for (const Recipe& r : recipes) {
    if (stop_) return;
    Pcm pcm = Render(r, format);
    const std::lock_guard<std::mutex> lock(mutex_);
    finished_.push_back(std::move(pcm));
  }
}

void ClipSynthesizer::Take(std::vector<Pcm>& out) {
  if (Done()) return;
  const std::unique_lock<std::mutex> lock(mutex_, std::try_to_lock);
  if (!lock.owns_lock() || finished_.empty()) return;
  left_ -= static_cast<int>(finished_.size());
  for (Pcm& p : finished_) out.push_back(std::move(p));
  finished_.clear();
}

std::string ClipSynthesizer::Key(const std::string& name, float pitch) {
  // Pitch 1.259 gives 126, and 9 is clamped to 400. Render rounds the same way, so pitches that
  // share a key share their samples.
  const int cents = static_cast<int>(std::lround(std::clamp(pitch, 0.1f, 4.0f) * 100));
  return name + "@" + std::to_string(cents);
}

ClipSynthesizer::Pcm ClipSynthesizer::Render(const Recipe& recipe, const MixerFormat& format) {
  if (recipe.stream) return {Key(recipe.name, 1), {}, SoundSynth(format.rate).Make(recipe.name, recipe.seconds, recipe.level)};
  // Pitch by playing the clip faster or slower: a resampled copy per pitch in use.
  const int cents = static_cast<int>(std::lround(std::clamp(recipe.pitch, 0.1f, 4.0f) * 100));
  const float rate = static_cast<float>(cents) / 100.0f;
  const std::vector<float> mono = SoundSynth(format.rate).Make(recipe.name, recipe.seconds, recipe.level);
  const std::size_t frames = static_cast<std::size_t>(static_cast<float>(mono.size()) / rate);
  const auto channels = static_cast<std::size_t>(format.channels);
  // Made as floats straight into the clip's bytes and converted there once to the mixer's own
  // format (QuickLoad_RAW converts nothing).
  const std::size_t bytes = frames * channels * sizeof(float);
  Pcm pcm{Key(recipe.name, recipe.pitch), std::vector<std::uint8_t>(bytes), {}};
  for (std::size_t i = 0; i < frames; ++i) {
    // Takes the sample at or before the position, without blending: at rate 1.5, frame 3 reads
    // sample 4. The limit guards against rounding past the end.
    const float v = mono[std::min(mono.size() - 1, static_cast<std::size_t>(static_cast<float>(i) * rate))];
    for (std::size_t c = 0; c < channels; ++c) std::memcpy(pcm.bytes.data() + (i * channels + c) * sizeof(float), &v, sizeof v);
  }
  SDL_AudioCVT cvt;
  const int built = SDL_BuildAudioCVT(&cvt, AUDIO_F32SYS, static_cast<Uint8>(format.channels), format.rate,
                                      format.format, static_cast<Uint8>(format.channels), format.rate);
  if (built > 0) {
    // The conversion works in place and may need more room than its input. buf is set after this
    // resize, which can move the bytes.
    pcm.bytes.resize(bytes * static_cast<std::size_t>(cvt.len_mult));  // the converter's room
    cvt.buf = pcm.bytes.data();
    cvt.len = static_cast<int>(bytes);
    SDL_ConvertAudio(&cvt);
    pcm.bytes.resize(static_cast<std::size_t>(cvt.len_cvt));
  }
  return pcm;
}
