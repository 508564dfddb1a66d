// Audio sources, particles, animation parameters and haptics, through the recording backend.
#include "tests/test_support.h"
#include "core/animator_ref.h"
#include "core/audio_clip.h"
#include "core/audio_player.h"
#include "core/haptics.h"
#include "core/particle_emitter.h"

namespace {

const AudioClip kGroan{"Groan", 0.5f};
const AudioClip kClick{"Click", 0.1f};

TEST_F(EngineTest, AudioPlayerPlaysRecordsAndTracksItsClip) {
  media.SetRecording(true);
  auto& source = Make("Sound").Add<AudioPlayer>();
  source.clip = &kGroan;
  source.pitch = 0.5f;
  source.Play();
  source.PlayOneShot(kClick);
  source.mute = true;
  source.PlayOneShot(kClick);
  ASSERT_EQ(media.Events().size(), 3u);
  EXPECT_EQ(media.Events()[0].kind, HeadlessMedia::Event::Kind::Sound);
  EXPECT_EQ(media.Events()[0].pitch, 0.5f);
  EXPECT_EQ(media.Events()[1].kind, HeadlessMedia::Event::Kind::OneShot);
  EXPECT_TRUE(media.Events()[2].muted);
  EXPECT_EQ(media.SoundCount("Click"), 2);
  EXPECT_TRUE(source.IsPlaying());
  Tick(59);  // 0.5 s at pitch 0.5 lasts a second
  EXPECT_TRUE(source.IsPlaying());
  Tick(2);
  EXPECT_FALSE(source.IsPlaying());
}

TEST_F(EngineTest, AudioPlayerWithoutClipPlaysNothing) {
  auto& source = Make("Sound").Add<AudioPlayer>();
  source.Play();
  EXPECT_EQ(media.Sounds(), 0u);
}

TEST_F(EngineTest, ParticlesPlayAndEmit) {
  media.SetRecording(true);
  auto& fx = Make("Particle").Add<ParticleEmitter>();
  fx.Play();
  fx.Emit(5);
  fx.Emit(0);
  EXPECT_EQ(media.ParticleBursts(), 2u);
  EXPECT_EQ(media.Events()[1].count, 5);
  EXPECT_TRUE(fx.IsPlaying());
}

TEST_F(EngineTest, AnimatorKeepsParametersAndState) {
  auto& anim = Make("Body").Add<AnimatorRef>();
  anim.SetFloat("turnfront", -0.5f);
  anim.SetBool("play", true);
  anim.Play();
  EXPECT_EQ(anim.GetFloat("turnfront"), -0.5f);
  EXPECT_TRUE(anim.GetBool("play"));
  EXPECT_FALSE(anim.GetBool("missing"));
  EXPECT_EQ(anim.State(), "Default");
  anim.Play("Burst");
  EXPECT_EQ(anim.State(), "Burst");
  EXPECT_EQ(anim.PlayCount(), 2);
}

TEST_F(EngineTest, HapticsPulseOnlyWhileActive) {
  Haptics& h = engine.GetHaptics();
  h.SoftPulse();
  h.SetActive(false);
  h.SoftPulse();
  h.SetActive(true);
  h.SoftPulse();
  EXPECT_EQ(h.Pulses(), 2u);
  EXPECT_EQ(media.HapticPulses(), 2u);
}

}  // namespace
