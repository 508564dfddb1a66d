// One-shot sounds, button focus, centring, the high-score label, the player vehicle's lean.
#include "tests/run_fixture.h"
#include "core/animator_ref.h"
#include "core/audio_clip.h"
#include "core/event_system.h"
#include "core/saved_prefs.h"
#include "run/brx_force_to_center.h"
#include "run/brx_get_high_score.h"
#include "run/brx_select_button.h"

namespace {

using Brixvale::BRXPlaySound;

// Components take these clips by address, so they sit at namespace scope and outlast each test's
// engine.
const AudioClip kA{"A", 0.1f}, kB{"B", 0.1f}, kC{"C", 0.1f};

class SoundTest : public EngineTest {
 protected:
  SoundTest() {
    // Sounds are played through this source, which is found by its tag; tests that leave
    // soundSourceTag alone depend on its default matching the tag set here.
    SceneObject& source = Make("SoundSource");
    source.SetTag("Sound");
    source.Add<AudioPlayer>();
  }
};

TEST_F(SoundTest, PlaysOncePerActivationTheFirstToo) {
  engine.RegisterScene("S", [](Scene& s) {
    SceneObject& source = s.CreateObject("SoundSource");
    source.SetTag("Sound");
    source.Add<AudioPlayer>();
    s.CreateObject("Jingle").Add<BRXPlaySound>().sound = &kA;
  });
  engine.LoadScene("S");
  Tick();
  EXPECT_EQ(media.SoundCount("A"), 1);  // enable and start are one activation
  SceneObject* jingle = engine.FindByName("Jingle");
  // Off and on again within one frame still counts as a second activation, so the total goes from
  // 1 to 2.
  jingle->SetActive(false);
  jingle->SetActive(true);
  Tick();
  EXPECT_EQ(media.SoundCount("A"), 2);
  // A copy made inactive starts at its first activation: one sound, not two.
  jingle->SetActive(false);
  SceneObject& late = Make("Late");
  late.SetActive(false);
  late.Add<BRXPlaySound>().sound = &kB;
  late.SetActive(true);
  Tick();
  EXPECT_EQ(media.SoundCount("B"), 1);
}

TEST_F(SoundTest, RandomClipsComeUpEvenly) {
  auto& s = Make("Randomiser").Add<BRXPlaySound>();
  s.randomAudio = true;
  s.Clips = {&kA, &kB, &kC};
  // Forgets whatever adding the component played, so the counts cover just the 3000 direct calls
  // below.
  media.Clear();
  for (int i = 0; i < 3000; ++i) s.OnEnable();
  // An even draw gives 1000 each with a standard deviation of about 26, so 90 allows roughly 3.5
  // deviations. A pick that left out the last clip would show about 1500, 1500 and 0.
  for (const char* clip : {"A", "B", "C"}) EXPECT_NEAR(media.SoundCount(clip), 1000, 90) << clip;
}

TEST_F(SoundTest, NoTagOrNoClipPlaysNothing) {
  auto& s = Make("Quiet").Add<BRXPlaySound>();
  media.Clear();
  s.soundSourceTag = "";
  s.PlaySound(&kA);
  // With the tag back, the null clip is the one reason left for silence; the single count at the
  // end covers both calls.
  s.soundSourceTag = "Sound";
  s.PlaySound(nullptr);
  EXPECT_EQ(media.Sounds(), 0u);
}

TEST_F(EngineTest, ForceToCenterPutsItOnTheCentreLine) {
  auto& o = Make("Actor");
  o.SetPosition({3, 2, 40});
  o.Add<Brixvale::BRXForceToCenter>();
  Tick();
  EXPECT_EQ(o.Position(), Vec3(0, 0, 40));
}

TEST_F(EngineTest, SelectButtonFocusesWhenItsPanelOpens) {
  auto& events = Make("EventSystem").Add<EventSystem>();
  auto& button = Make("Resume");
  auto& panel = Make("PausePanel");
  // Inactive before the component is added, so the focus has to come from SetActive(true), and it
  // must be there without waiting for a frame.
  panel.SetActive(false);
  panel.Add<Brixvale::BRXSelectButton>().selectedButton = button;
  panel.SetActive(true);
  EXPECT_EQ(events.Selected(), &button);
}

TEST_F(EngineTest, HighScoreLabelShowsTheStoredText) {
  auto& label = Make("Label").Add<UiText>();
  label.text = "scene text";
  Make("Holder").Add<Brixvale::BRXGetHighScore>().highScore = label;
  Tick();
  EXPECT_EQ(label.text, "");  // the key is never written
}

TEST_F(RunTest, HeldSteeringEasesTheBodyLeanAndReleaseDecaysIt) {
  AnimatorRef* body = nullptr;
  Load([&](Scene& s, Fixture& f) {
    body = &s.CreateObject("Body", f.vehicle).Add<AnimatorRef>();
    f.player->childCarAnimator = *body;
  });
  // From 0, each held call covers a tenth of the way still left to 1: first 0.1, then 0.1 + 0.1 *
  // 0.9 = 0.19.
  P().lerpValue = 0;
  P().SetChildAnimValue(1, true);
  EXPECT_NEAR(P().lerpValue, 0.1f, 1e-6);
  P().SetChildAnimValue(1, true);
  EXPECT_NEAR(P().lerpValue, 0.19f, 1e-6);
  EXPECT_NEAR(body->GetFloat("turnfront"), 0.19f, 1e-6);
  P().SetChildAnimValue(0, false);
  Tick();  // the vehicle's own frame decays a fifth (no steering axis held)
  EXPECT_NEAR(P().lerpValue, 0.19f * 0.8f, 1e-5);
}

TEST_F(RunTest, DieWithoutDeathEffectOnlyDeactivates) {
  Load();
  // Counted before the death: an equal count afterwards means no effect was created and the
  // vehicle was switched off, not destroyed.
  const auto objects = engine.ObjectCount();
  P().Die();
  EXPECT_FALSE(fixture.vehicle->ActiveSelf());
  EXPECT_EQ(engine.ObjectCount(), objects);
  P().StartShooting();  // no gun: nothing happens
}

}  // namespace
