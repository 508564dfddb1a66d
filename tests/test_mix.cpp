// The mix: every clip made at the common loudness and its level, and the master limiter that
// holds whatever plays at once under full scale.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include "platform/sdl/master_limiter.h"
#include "platform/sdl/sound_synth.h"
#include "scenes/sounds.h"

namespace {

// Feeds generated signals to the master limiter and the sound synth and measures what comes out.
// The limiter tests build interleaved stereo, process it in place, then compare its peak and the
// limiter's gain with the ceiling. The clip tests make clips at their levels and compare the
// measured loudness, in decibels, with the common loudness plus that level. A clip whose peak
// reaches the ceiling may fall short of that target. The last test compares the clips' levels
// alone, without making a sound.
constexpr int kRate = 44100;
constexpr float kTau = 6.2831853f;

// The largest magnitude over all samples, whichever channel they belong to; an empty buffer gives
// 0.
float Peak(const std::vector<float>& s) {
  float p = 0;
  for (float v : s) p = std::max(p, std::fabs(v));
  return p;
}

// Converts an amplitude ratio to decibels: 1 gives 0 and 0.5 about -6. Zero gives minus infinity,
// so silence is checked through Peak.
float Db(float v) { return 20 * std::log10(v); }

// Interleaved stereo, the same signal on both channels.
std::vector<float> Stereo(float seconds, const std::function<float(float)>& at) {
  // The cast drops any part frame before doubling, so the size stays even: 1.5 s gives 66150
  // frames and 132300 floats.
  std::vector<float> s(static_cast<std::size_t>(seconds * kRate) * 2);
  for (std::size_t i = 0; i < s.size() / 2; ++i) s[2 * i] = s[2 * i + 1] = at(static_cast<float>(i) / kRate);
  return s;
}

TEST(MasterLimiterTest, QuietPassesUntouchedLoudIsHeldUnderFullScale) {
  struct Case {
    const char* signal;
    std::function<float(float)> at;
    bool loud;
  };
  const Case cases[] = {
      {"quiet tone", [](float t) { return 0.5f * std::sin(kTau * 220 * t); }, false},
      {"just under the ceiling", [](float t) { return MasterLimiter::kCeiling * std::sin(kTau * 50 * t); }, false},
      {"tone three times full scale", [](float t) { return 3.0f * std::sin(kTau * 220 * t); }, true},
      {"silence, then a step to twice full scale", [](float t) { return t < 0.5f ? 0.0f : 2.0f; }, true},
      {"many loud clips at once",
       [](float t) {
         float sum = 0;
         // Twelve sines from 70 to 840 Hz at 0.6 each can add up to at most 7.2. The phase k keeps
         // them from all starting at zero together.
         for (int k = 1; k <= 12; ++k) sum += 0.6f * std::sin(kTau * 70.0f * static_cast<float>(k) * t + static_cast<float>(k));
         return sum;
       },
       true},
  };
  for (const Case& c : cases) {
    const std::vector<float> in = Stereo(1.5f, c.at);
    std::vector<float> out = in;
    MasterLimiter limiter(kRate, 2);
    // The length is counted in frames, not floats, hence the halving. Processing overwrites the
    // buffer, so the input is kept apart for the comparison.
    limiter.Process(out.data(), out.size() / 2);
    if (!c.loud) {
      // Exact equality is meant: below the ceiling the limiter must not alter a single sample.
      EXPECT_EQ(out, in) << c.signal;
      EXPECT_EQ(limiter.Gain(), 1.0f) << c.signal;
    } else {
      // Guards the case itself, since a signal that never passed full scale would prove nothing
      // about limiting.
      EXPECT_GT(Peak(in), 1.0f) << c.signal;
      EXPECT_LE(Peak(out), MasterLimiter::kCeiling + 1e-6f) << c.signal;
      EXPECT_GT(Peak(out), 0.8f * MasterLimiter::kCeiling) << c.signal << ": held, not silenced";
    }
  }
}

TEST(MasterLimiterTest, GainComesBackSmoothlyAfterALoudMoment) {
  MasterLimiter limiter(kRate, 2);
  std::vector<float> loud = Stereo(0.2f, [](float t) { return 4.0f * std::sin(kTau * 100 * t); });
  limiter.Process(loud.data(), loud.size() / 2);
  const float held = limiter.Gain();
  // Holding a peak of 4 under full scale takes a gain below 0.25; the bound of 0.3 leaves room for
  // some recovery since the last peak.
  EXPECT_LT(held, 0.3f);
  std::vector<float> quiet = Stereo(0.05f, [](float t) { return 0.1f * std::sin(kTau * 440 * t); });
  // The same limiter goes on from its held gain, and 0.05 s is long enough for the gain to rise
  // but too short for it to return fully.
  limiter.Process(quiet.data(), quiet.size() / 2);
  EXPECT_GT(limiter.Gain(), held);
  EXPECT_LT(limiter.Gain(), 1.0f) << "no jump back to full gain";
  std::vector<float> later = Stereo(3, [](float t) { return 0.1f * std::sin(kTau * 440 * t); });
  limiter.Process(later.data(), later.size() / 2);
  // After three quiet seconds the gain must land on exactly 1, not merely come near it, or quiet
  // sound would stay slightly altered.
  EXPECT_EQ(limiter.Gain(), 1.0f);
}

TEST(ClipLoudnessTest, EveryClipSitsAtTheCommonLoudnessPlusItsLevel) {
  const SoundSynth synth(kRate);
  const AudioClip unknown{"ClipAddedLater", 0.4f, -3};  // a recipe nobody tuned: normalised all the same
  std::vector<const AudioClip*> clips(std::begin(sounds::kAll), std::end(sounds::kAll));
  clips.push_back(&unknown);
  for (const AudioClip* clip : clips) {
    const std::vector<float> s = synth.Make(clip->name, clip->length, clip->level);
    const float peak = Peak(s);
    EXPECT_LE(peak, SoundSynth::kPeakCeiling + 1e-5f) << clip->name;
    const float loudness = Db(synth.Loudness(s));
    const float wanted = Db(SoundSynth::kLoudness) + clip->level;
    // A peak clear of the ceiling means nothing held the clip back, so its loudness must match the
    // target within 0.1 dB. At the ceiling it may only be quieter than the target.
    if (peak < SoundSynth::kPeakCeiling - 1e-4f)
      EXPECT_NEAR(loudness, wanted, 0.1f) << clip->name;
    else
      EXPECT_LT(loudness, wanted) << clip->name << ": held down by its peak";
  }
}

TEST(ClipLoudnessTest, LevelsMoveAClipAndSilenceStaysSilent) {
  const SoundSynth synth(kRate);
  // There is no allowance for the peak ceiling here, so the test relies on this clip staying under
  // it even at level 0.
  for (float level : {0.0f, -6.0f, -20.0f}) {
    const std::vector<float> s = synth.Make("Groan1", 0.9f, level);
    EXPECT_NEAR(Db(synth.Loudness(s)), Db(SoundSynth::kLoudness) + level, 0.1f) << level;
  }
  std::vector<float> silence(kRate / 2, 0.0f);
  synth.Normalise(silence, 0);
  EXPECT_EQ(Peak(silence), 0.0f);
  std::vector<float> spike(kRate / 2, 0.0f);
  // A single sample has to rise from 0.01 to the ceiling, while the mean over half a second stays
  // low.
  spike[100] = 0.01f;  // quiet but all peak: the ceiling holds it, not the loudness
  synth.Normalise(spike, 0);
  EXPECT_NEAR(Peak(spike), SoundSynth::kPeakCeiling, 1e-5f);
}

// The mix sheet: hits in front of the music's clip, groans well behind the hits.
TEST(ClipLoudnessTest, GroansSitWellBelowTheHits) {
  // Levels are in decibels, so a gap of 10 puts a groan at about a third of a hit's amplitude.
  // Every groan is held against every hit listed.
  for (const AudioClip* groan : {&sounds::kGroan1, &sounds::kGroan2, &sounds::kGroan3})
    for (const AudioClip* hit : {&sounds::kZombieHit, &sounds::kCrash, &sounds::kEdgeHit, &sounds::kExplosion})
      EXPECT_LE(groan->level, hit->level - 10) << groan->name << " against " << hit->name;
}

}  // namespace
