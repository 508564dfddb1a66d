// Audio sources, particles, animation parameters and haptics, through the recording backend.
#include "tests/test_support.h"

#include <functional>

#include "core/animator_ref.h"
#include "core/audio_clip.h"
#include "core/audio_player.h"
#include "core/haptics.h"
#include "core/particle_emitter.h"
#include "platform/gl/particle_field.h"
#include "platform/sdl/sdl_audio.h"
#include "platform/sdl/sdl_media.h"

namespace {

// Plays sounds, particles, animations and haptic pulses through the engine's components and reads
// the outcome from the media backend. With recording on, HeadlessMedia keeps the events in order,
// so tests can compare them by index. One test swaps in SdlMedia with a ParticleField instead, to
// count live particles for each emitter.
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
  // Muting does not drop the sound: it is still recorded, marked as muted, and counts towards the
  // two clicks below.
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
  // The sound ends after 60 frames; these two reach frame 61.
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
  // Play and Emit(5) make one burst each; Emit(0) makes none.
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
  // A parameter that was never set reads as false.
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
  // Of the three pulses asked for, the middle one is dropped before it reaches the backend.
  EXPECT_EQ(h.Pulses(), 2u);
  EXPECT_EQ(media.HapticPulses(), 2u);
}

TEST_F(EngineTest, DisabledEmitterLeavesNoParticlesAndPlaysNothing) {
  // silent, field and windowed are locals the engine only points to, which is why the fixture's
  // own backend is put back at the end.
  SdlAudio silent;  // never opened: particles only
  ParticleField field;
  SdlMedia windowed(silent, field);
  engine.SetMedia(&windowed);
  struct Case {
    const char* how;
    std::function<void(bool)> show;
  };
  auto& parent = Make("Effects");
  auto& holder = Make("Sparks", &parent);
  auto& fx = holder.Add<ParticleEmitter>();
  auto& other = Make("Other").Add<ParticleEmitter>();
  const Case cases[] = {
      {"its object deactivated", [&](bool on) { holder.SetActive(on); }},
      {"its parent deactivated", [&](bool on) { parent.SetActive(on); }},
      {"the emitter disabled", [&](bool on) { fx.SetEnabled(on); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.how);
    fx.Play();
    other.Emit(3);
    Tick();
    ASSERT_EQ(field.Count(fx), fx.burst);
    // The particles go at once, without a Tick. Play and Emit are then ignored until the emitter
    // is shown again.
    c.show(false);
    EXPECT_EQ(field.Count(fx), 0);
    EXPECT_FALSE(fx.IsPlaying());
    fx.Play();
    fx.Emit(5);
    EXPECT_EQ(field.Count(fx), 0);
    EXPECT_EQ(field.Count(), 3);  // the other emitter's stay
    c.show(true);
    fx.Emit(4);
    // Just the 4 emitted now: what was asked for while hidden is not made up for.
    EXPECT_EQ(field.Count(fx), 4);
    // Clears both emitters, so the next case starts with an empty field.
    fx.Stop();
    other.Stop();
    EXPECT_EQ(field.Count(), 0);
  }
  engine.SetMedia(&media);
}

TEST_F(EngineTest, EmitterThatGoesInactiveStopsInTheRecordingBackend) {
  media.SetRecording(true);
  auto& holder = Make("Sparks");
  // Inactive before the emitter is added, so that playOnEnable is set by the time it is first
  // enabled.
  holder.SetActive(false);
  auto& fx = holder.Add<ParticleEmitter>();
  fx.playOnEnable = true;
  holder.SetActive(true);
  holder.SetActive(false);
  fx.Play();  // nobody sees an inactive emitter
  fx.Emit(5);
  holder.SetActive(true);
  using K = HeadlessMedia::Event::Kind;
  std::vector<K> kinds;
  for (const auto& e : media.Events()) kinds.push_back(e.kind);
  // One event for each switch on, off and on again; the Play and Emit in between leave no trace.
  EXPECT_EQ(kinds, (std::vector<K>{K::Particles, K::StopParticles, K::Particles}));
  EXPECT_EQ(media.ParticleBursts(), 2u);
  EXPECT_TRUE(fx.IsPlaying());
}

}  // namespace
