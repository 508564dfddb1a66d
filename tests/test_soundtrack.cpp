// The soundtrack: pieces that play 90 s and more before they come round again, the run's switch to
// the game-over sting and bed and back on a revive, and the engine that follows the vehicle.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "core/audio_player.h"
#include "core/saved_prefs.h"
#include "core/scripted_input.h"
#include "platform/sdl/music_score.h"
#include "platform/sdl/sound_synth.h"
#include "run/brx_game_controller.h"
#include "run/brx_player.h"
#include "run/engine_sound.h"
#include "run/object_pooler.h"
#include "scenes/run/run_tuning.h"
#include "scenes/scene_list.h"
#include "scenes/sounds.h"
#include "tests/test_support.h"

namespace {

using Brixvale::BRXGameController;
using Brixvale::BRXPlayer;
using Brixvale::EngineSound;

constexpr int kRate = 44100;
constexpr int kDown = 8;  // the correlations read every 8th sample's average: 5.5 kHz is plenty

std::vector<float> Downsampled(const std::vector<float>& s) {
  std::vector<float> out(s.size() / kDown);
  for (std::size_t i = 0; i < out.size(); ++i) {
    float sum = 0;
    for (int k = 0; k < kDown; ++k) sum += s[i * kDown + static_cast<std::size_t>(k)];
    out[i] = sum / kDown;
  }
  return out;
}

// Normalised correlation of two stretches of equal length: 1 for the same samples.
double Correlation(const float* a, const float* b, std::size_t n) {
  double ab = 0, aa = 0, bb = 0;
  for (std::size_t i = 0; i < n; ++i) {
    ab += static_cast<double>(a[i]) * b[i];
    aa += static_cast<double>(a[i]) * a[i];
    bb += static_cast<double>(b[i]) * b[i];
  }
  return aa > 0 && bb > 0 ? ab / std::sqrt(aa * bb) : 0;
}

// The most that any 8 s of the body (from `from` seconds) is like any later 8 s a whole number of
// beats on: a piece whose body repeats within itself scores near 1.
double MostSelfSimilar(const std::vector<float>& samples, float from, float beat) {
  const std::vector<float> s = Downsampled(samples);
  const double rate = static_cast<double>(kRate) / kDown;
  const auto window = static_cast<std::size_t>(8 * rate), start = static_cast<std::size_t>(from * rate);
  double most = 0;
  for (std::size_t a = start; a + 2 * window <= s.size(); a += window / 2)
    for (int beats = 1;; ++beats) {
      const auto b = a + static_cast<std::size_t>(std::lround(beats * beat * rate));
      if (b + window > s.size()) break;
      if (b < a + window) continue;  // an 8 s stretch against one that starts past its end
      most = std::max(most, Correlation(&s[a], &s[b], window));
    }
  return most;
}

// Correlation of the per-second RMS levels with themselves 8 s on, over the first `seconds`.
double LevelsEightSecondsOn(const std::vector<float>& samples, int seconds) {
  std::vector<float> levels;
  for (int sec = 0; sec < seconds; ++sec) {
    double squares = 0;
    for (int i = 0; i < kRate; ++i) squares += std::pow(samples[static_cast<std::size_t>(sec * kRate + i)], 2);
    levels.push_back(static_cast<float>(std::sqrt(squares / kRate)));
  }
  const float mean = [&] {
    float m = 0;
    for (float l : levels) m += l;
    return m / static_cast<float>(levels.size());
  }();
  for (float& l : levels) l -= mean;
  return Correlation(levels.data(), levels.data() + 8, levels.size() - 8);
}

TEST(SoundtrackTest, EachPiecePlaysNinetySecondsAndMoreBeforeItRepeats) {
  const SoundSynth synth(kRate);
  for (const AudioClip* piece : {&sounds::kMenuMusic, &sounds::kMusic, &sounds::kNightMusic}) {
    SCOPED_TRACE(piece->name);
    // The clip is the score's: its loop point where the intro ends, its length the whole piece.
    EXPECT_NEAR(piece->loopFrom, MusicScore::IntroSeconds(piece->name), 1e-3f);
    EXPECT_NEAR(piece->length, MusicScore::Seconds(piece->name), 1e-3f);
    EXPECT_GT(piece->loopFrom, 0) << "an intro that plays once";
    EXPECT_GE(piece->length - piece->loopFrom, 90) << "the body that loops";
    const std::vector<float> s = synth.Make(piece->name, piece->length, piece->level);
    EXPECT_LT(MostSelfSimilar(s, piece->loopFrom, MusicScore::BarSeconds(piece->name) / 4), 0.8);
    EXPECT_LT(LevelsEightSecondsOn(s, 60), 0.7) << "the levels do not rise and fall every 8 s";
  }
}

// The check itself: the piece it replaced, an 8-second loop, is caught by both measures.
TEST(SoundtrackTest, AnEightSecondLoopIsCaught) {
  const SoundSynth synth(kRate);
  std::vector<float> loop = synth.Make("Music", 8, 0);
  const std::size_t period = loop.size();
  loop.resize(period * 12);
  for (std::size_t i = period; i < loop.size(); ++i) loop[i] = loop[i - period];
  EXPECT_GT(MostSelfSimilar(loop, 0, 0.5f), 0.95);  // 16 beats of half a second, as it was
  EXPECT_GT(LevelsEightSecondsOn(loop, 60), 0.7);
}

// The real run scene, as a player drives it.
class RunMusicTest : public EngineTest {
 protected:
  void Drive(int street = 0, int vehicle = 0) {
    engine.Prefs().SetInt("Envi_0", 1);
    engine.Prefs().SetInt("SelectedEnvironment", street);
    engine.Prefs().SetInt("SelectedVehicle", vehicle);
    RegisterScenes(engine);
    engine.SetInputSource(&script);
    media.Clear();
    media.SetRecording(true);
    engine.LoadScene(run_tuning::kSceneName);
    Tick();
    for (int i = 0; i < 120 && !C().canSteer; ++i) Tick();
    Brixvale::ObjectPooler::poolerInstance->DeactivateAllSceneObjects();  // an empty street
  }
  BRXGameController& C() { return *BRXGameController::instance.Get(); }
  // What the named object was last asked to play with Play (not one-shots), or "" after a stop.
  std::string Playing(const std::string& object) const {
    std::string clip;
    for (const auto& e : media.Events())
      if (e.object == object && e.kind == HeadlessMedia::Event::Kind::Sound) clip = e.clip;
      else if (e.object == object && e.kind == HeadlessMedia::Event::Kind::StopSound) clip.clear();
    return clip;
  }
  bool PlayedOnce(const std::string& object, const std::string& clip) const {
    return std::any_of(media.Events().begin(), media.Events().end(), [&](const HeadlessMedia::Event& e) {
      return e.object == object && e.kind == HeadlessMedia::Event::Kind::OneShot && e.clip == clip;
    });
  }
  ScriptedInput script;
};

TEST_F(RunMusicTest, TheStreetsPieceGivesWayToTheStingAndBedUntilARevive) {
  struct Case {
    int street;
    const char* piece;
  };
  for (const Case& c : {Case{0, "Music"}, Case{1, "NightMusic"}}) {
    SCOPED_TRACE(c.piece);
    Drive(c.street);
    EXPECT_EQ(Playing("MusicSource"), c.piece);
    C().ChangeHealth(-100000);  // the vehicle is destroyed
    Tick();
    EXPECT_EQ(Playing("MusicSource"), "") << "the run's piece stops with the run";
    EXPECT_TRUE(PlayedOnce("MusicSource", "GameOverSting"));
    for (int i = 0; i < 240 && Playing("MusicSource").empty(); ++i) Tick();
    EXPECT_EQ(Playing("MusicSource"), "GameOverBed") << "under the game-over screen and its advert";
    EXPECT_TRUE(C().gameOverCanvas->ActiveSelf());
    C().Rewiveplayer_AD();
    Tick();
    EXPECT_EQ(Playing("MusicSource"), c.piece) << "revived: the street's piece again";
    for (int i = 0; i < 60 * 5 && C().RunHeld(); ++i) Tick();  // the revive's countdown
  }
}

TEST_F(RunMusicTest, EachVehicleDrivesWithItsOwnEngineQuietWhileTheRunStops) {
  for (int v = 0; v < 6; ++v) {
    SCOPED_TRACE(run_tuning::kVehicles[v].name);
    Drive(0, v);
    SceneObject* engineObject = C().GetPlayer()->Owner().Find("Engine");
    ASSERT_NE(engineObject, nullptr);
    EXPECT_EQ(Playing("Engine"), sounds::kEngines[v].name);
    const AudioPlayer& source = *engineObject->Get<AudioPlayer>();
    EXPECT_TRUE(source.loop);
    EXPECT_FALSE(source.Silent());
    EXPECT_GT(source.pitch, 0.9f) << "at the vehicle's own speed";
    C().Pause(true);
    Tick();
    EXPECT_TRUE(source.Silent()) << "paused";
    C().Unpause();
    Tick();
    EXPECT_FALSE(source.Silent());
  }
}

// A vehicle moved by hand: the engine hears only what it really does.
class EngineSoundTest : public EngineTest {};

TEST_F(EngineSoundTest, TheEngineFollowsTheSpeedAndTheSteering) {
  SceneObject& car = Make("Car");
  auto& player = car.Add<BRXPlayer>();
  player.speed = 10;
  SceneObject& engineObject = Make("Engine", &car);
  auto& source = engineObject.Add<AudioPlayer>();
  auto& motor = engineObject.Add<EngineSound>();
  motor.vehicle = player;
  motor.clip = &sounds::kEngines[0];
  // Two seconds at each pace: forward and sideways units per second.
  auto drive = [&](float forward, float sideways) {
    for (int i = 0; i < 120; ++i) {
      car.Translate({sideways / 60, 0, forward / 60});
      Tick();
    }
    return std::pair{source.pitch, source.volume};
  };
  const auto standing = drive(0, 0);
  const auto cruising = drive(10, 0);
  const auto faster = drive(18, 0);
  const auto turning = drive(18, 6);
  EXPECT_NEAR(standing.first, motor.idlePitch, 0.02f) << "a standing vehicle idles";
  EXPECT_NEAR(cruising.first, motor.cruisePitch, 0.03f) << "at its tuned speed";
  EXPECT_GT(faster.first, cruising.first + 0.2f) << "faster, higher";
  EXPECT_GT(cruising.second, standing.second);
  EXPECT_GT(turning.second, faster.second) << "a turn is louder";
  EXPECT_LT(turning.first, faster.first) << "and deeper";
  EXPECT_EQ(media.SoundCount(sounds::kEngines[0].name), 1) << "one loop, played once, its pitch followed live";
  EXPECT_TRUE(source.IsPlaying());
}

}  // namespace
