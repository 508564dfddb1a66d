// The menu panels and settings: panel switching, music and sound toggles, per-source muting in the
// run, the vibration button's look and the delayed enable.
#include "tests/run_fixture.h"
#include "core/saved_prefs.h"
#include "menu/add_audio_source.h"
#include "menu/enable_after_timer.h"
#include "menu/menu_manager.h"
#include "menu/opacity_changer.h"
#include "menu/toggle_audio.h"
#include "menu/toggle_reduced_shake.h"

namespace {

// Checks the menu's panels and settings by building small objects in an engine, running frames,
// and reading back active flags, mute flags, image alphas and stored preferences. The settings
// tests put a key in place, or remove it, before the component is made, because its opening state
// comes from what is stored then. They next press the control and check the flipped look and the
// stored value. Mute flags on audio sources are read a frame or more after a change, while alphas
// and preferences can be read straight after a press.
TEST_F(EngineTest, MenuManagerShowsOnePanelAtATime) {
  SceneObject& menu = Make("Menu");
  SceneObject& vehicles = Make("Vehicles");
  SceneObject& weapons = Make("Weapons");
  auto& m = Make("Manager").Add<MenuManager>();
  m.menuPanel = menu;
  m.vehiclePanel = vehicles;
  m.weaponsPanel = weapons;
  Tick();  // the first frame opens the menu panel
  struct Case {
    void (MenuManager::*open)();
    bool menu, vehicles, weapons;
  };
  // Each case starts from the panel the one before left open, so closing the old panel is tested
  // along with opening the new one.
  for (const Case& c : {Case{&MenuManager::OpenVehiclesPanel, false, true, false},
                        Case{&MenuManager::OpenWeaponsPanel, false, false, true},
                        Case{&MenuManager::OpenMenuPanel, true, false, false}}) {
    (m.*c.open)();
    EXPECT_EQ(menu.ActiveSelf(), c.menu);
    EXPECT_EQ(vehicles.ActiveSelf(), c.vehicles);
    EXPECT_EQ(weapons.ActiveSelf(), c.weapons);
  }
}

class AudioSettingsTest : public EngineTest {
 protected:
  // Registers a small menu scene and loads it. The builder fills in audio, so the returned
  // reference is good only after the load. Preferences a test wants read at opening must be set
  // before this call.
  ToggleAudio& Open() {
    engine.RegisterScene("Menu", [this](Scene& s) {
      for (const char* tag : {"Music", "Sound"}) {
        SceneObject& o = s.CreateObject(tag);
        o.SetTag(tag);
        o.Add<AudioPlayer>();
      }
      SceneObject& t = s.CreateObject("Toggles");
      audio = &t.Add<ToggleAudio>();
      audio->inmenu = true;
      audio->musicImage = s.CreateObject("MusicButton").Add<UiImage>();
      audio->soundImage = s.CreateObject("SoundButton").Add<UiImage>();
    });
    engine.LoadScene("Menu");
    Tick();
    return *audio;
  }
  // Finds the source by tag and dereferences it unchecked, so Open() must have run first.
  AudioPlayer& Source(const char* tag) { return *engine.FindWithTag(tag)->Get<AudioPlayer>(); }
  ToggleAudio* audio = nullptr;
};

TEST_F(AudioSettingsTest, FreshInstallPlaysBothAndStoresNothingUntilAToggle) {
  ToggleAudio& a = Open();
  EXPECT_FALSE(Source("Music").mute);
  EXPECT_FALSE(Source("Sound").mute);
  EXPECT_EQ(a.musicImage->color.a, 1);
  EXPECT_EQ(a.soundImage->color.a, 1);
  EXPECT_FALSE(engine.Prefs().HasKey("musicSource"));
  EXPECT_FALSE(engine.Prefs().HasKey("soundSource"));
  a.ToggleMusicAudio(a.musicImage.Get());
  // The mute flag is read only after a frame has run.
  Tick();
  EXPECT_TRUE(Source("Music").mute);
  // The default of -1 tells a stored 0 from a key that was never written.
  EXPECT_EQ(engine.Prefs().GetInt("musicSource", -1), 0);
  EXPECT_EQ(a.musicImage->color.a, 0.5f);
  a.ToggleMusicAudio(a.musicImage.Get());
  EXPECT_EQ(engine.Prefs().GetInt("musicSource", -1), 1);
  EXPECT_EQ(a.musicImage->color.a, 1);
  a.ToggleSoundAudio(a.soundImage.Get());
  Tick();
  EXPECT_TRUE(Source("Sound").mute);
}

// The stored number means "on" while the fields mean "muted", so the sense flips: 5 gives
// isMusicMuted false, and 0 gives isSoundMuted true with a dimmed button.
TEST_F(AudioSettingsTest, StoredValuesOtherThanZeroCountAsOn) {
  engine.Prefs().SetInt("musicSource", 5);
  engine.Prefs().SetInt("soundSource", 0);
  ToggleAudio& a = Open();
  EXPECT_FALSE(a.isMusicMuted);
  EXPECT_TRUE(a.isSoundMuted);
  EXPECT_EQ(a.soundImage->color.a, 0.5f);
}

TEST_F(RunTest, RunSourcesGoQuietWhilePausedOrOverAndFollowTheSoundSetting) {
  AudioPlayer* source = nullptr;
  ToggleAudio* toggles = nullptr;
  Load([&](Scene& s, Fixture& f) {
    SceneObject& o = s.CreateObject("Gun");
    source = &o.Add<AudioPlayer>();
    o.Add<AddAudioSource>();
    // This one sits on the run controller's object, with inmenu and the button images left at
    // their defaults.
    toggles = &f.controller->Owner().Add<ToggleAudio>();
  });
  EXPECT_FALSE(source->mute);
  C().Pause(true);
  Tick();
  EXPECT_TRUE(source->mute);
  C().Unpause();
  Tick();
  EXPECT_FALSE(source->mute);
  // No button image is passed, so the toggle has to work with null. The result is checked at both
  // ends: the controller's soundMuted and the source's own mute.
  toggles->ToggleSoundAudio(nullptr);  // the run-side settings reach the controller
  Tick(2);
  EXPECT_TRUE(C().soundMuted);
  EXPECT_TRUE(source->mute);
}

TEST_F(EngineTest, VibrationButtonOpensDimmedWhenOffAndFlipsOnEachPress) {
  struct Case {
    int stored;  // −1: absent
    float alpha;
  };
  for (const Case& c : {Case{-1, 1}, Case{1, 1}, Case{0, 0.5f}}) {
    if (c.stored >= 0)
      engine.Prefs().SetInt("WLK_VIB", c.stored);
    else
      engine.Prefs().DeleteKey("WLK_VIB");
    SceneObject& button = Make("Vibration");
    auto& image = button.Add<UiImage>();
    // A colour with distinct channels, so the blue check below can show that dimming changes alpha
    // alone.
    image.color = {0.2f, 0.4f, 0.8f, 1};
    auto& look = button.Add<OpacityChanger>();
    Tick();
    EXPECT_EQ(image.color.a, c.alpha) << c.stored;
    EXPECT_EQ(image.color.b, 0.8f);
    look.ChangeButtonOpacity();
    EXPECT_EQ(image.color.a, c.alpha == 1 ? 0.5f : 1) << c.stored;
    // The press changes only the look here. With 0 stored, alpha goes from 0.5 to 1 while the key
    // still reads 0; an absent key reads 1 by now.
    EXPECT_EQ(engine.Prefs().GetInt("WLK_VIB"), c.stored < 0 ? 1 : c.stored);
    // Removes this case's button and runs a frame, so the next case starts without it.
    engine.Destroy(button);
    Tick();
  }
}

TEST_F(EngineTest, ReducedShakeSwitchOpensFromTheStoredKeyAndStoresEachPress) {
  struct Case {
    int stored;  // −1: absent
    bool reduced;
  };
  // Only 1 means reduced, unlike the sound keys, where each value but 0 is on. A stored 7 opens as
  // off and dimmed, and the press then stores 1.
  for (const Case& c : {Case{-1, false}, Case{0, false}, Case{1, true}, Case{7, false}}) {
    SCOPED_TRACE(c.stored);
    if (c.stored >= 0)
      engine.Prefs().SetInt("ReducedShake", c.stored);
    else
      engine.Prefs().DeleteKey("ReducedShake");
    SceneObject& button = Make("ReducedShake");
    auto& image = button.Add<UiImage>();
    image.color = {0.2f, 0.4f, 0.8f, 1};
    auto& toggle = button.Add<ToggleReducedShake>();
    toggle.image = image;
    toggle.OnCreate();  // again, now that its image is set
    EXPECT_EQ(toggle.reduced, c.reduced);
    EXPECT_EQ(image.color.a, c.reduced ? 1 : 0.5f);
    EXPECT_EQ(engine.Prefs().HasKey("ReducedShake"), c.stored >= 0) << "nothing stored before a press";
    toggle.Toggle();
    EXPECT_EQ(engine.Prefs().GetInt("ReducedShake"), c.reduced ? 0 : 1);
    EXPECT_EQ(image.color.a, c.reduced ? 0.5f : 1);
    engine.Destroy(button);
    Tick();
  }
}

// At 60 frames a second, 30 ticks are half a second, but the wait starts at the timer's first
// frame, so only 29 frame lengths (0.483 s) have passed and the target is still off. Two more
// ticks make it 31 (0.517 s), past the limit.
TEST_F(EngineTest, EnableAfterTimerEnablesItsBehaviourHalfASecondAfterItsFirstFrame) {
  auto& target = Make("Target").Add<Probe>();
  target.SetEnabled(false);
  Make("Timer").Add<EnableAfterTimer>().toEnable = target;
  Tick(30);
  EXPECT_FALSE(target.Enabled());
  Tick(2);
  EXPECT_TRUE(target.Enabled());
}

}  // namespace
