// Every event of a run has its sound, in the real run scene: the road-block crash, the vehicle's
// death, equipping the launcher, collecting coins, pause and resume, and the revive countdown.
#include <functional>

#include "core/audio_player.h"
#include "core/saved_prefs.h"
#include "core/scripted_input.h"
#include "menu/run_payout.h"
#include "run/brx_game_controller.h"
#include "run/brx_player.h"
#include "run/object_pooler.h"
#include "scenes/run/run_tuning.h"
#include "scenes/scene_list.h"
#include "tests/test_support.h"

namespace {

using Brixvale::BRXGameController;
using Brixvale::ObjectPooler;

class RunSoundTest : public EngineTest {
 protected:
  // A run on a save that drives an armed vehicle with the launcher unlocked, rolled off its start.
  void Drive() {
    engine.Prefs().SetInt("SelectedVehicle", 2);
    engine.Prefs().SetInt("WeaponSelected", 1);
    engine.Prefs().SetInt("SelectedWeapon", 3);
    engine.Prefs().SetFloat("HighestDistance", 60000);
    RegisterScenes(engine);
    engine.SetInputSource(&script);
    engine.LoadScene(run_tuning::kSceneName);
    Tick();
    for (int i = 0; i < 120 && !C().canSteer; ++i) Tick();
    ObjectPooler::poolerInstance->DeactivateAllSceneObjects();  // an empty street: only the event sounds
    media.Clear();
    media.SetRecording(true);
  }
  BRXGameController& C() { return *BRXGameController::instance.Get(); }
  void EndRun() {
    C().ChangeScore(300);
    C().CallGameOver(true);
    for (int i = 0; i < 90 && !C().gameOverCanvas->ActiveSelf(); ++i) Tick();
  }
  // Plays of a clip, each with the object that played it and whether its source was muted.
  std::vector<HeadlessMedia::Event> Plays(const std::string& clip) const {
    std::vector<HeadlessMedia::Event> plays;
    for (const auto& e : media.Events())
      if (!e.clip.empty() && e.clip == clip && e.kind != HeadlessMedia::Event::Kind::StopSound) plays.push_back(e);
    return plays;
  }
  ScriptedInput script;
};

TEST_F(RunSoundTest, EachEventPlaysItsClipAudibly) {
  struct Case {
    const char* event;
    std::function<void()> act;
    const char* clip;
    int plays;
  };
  const Case cases[] = {
      {"road-block crash",
       [this] {
         const Vec3 at = C().GetPlayer()->Owner().Position();
         C().SetStartDistance(at - Vec3{0, 0, run_tuning::kRoadBlocksFrom});  // past the stretch without blocks
         C().totalDistanceTravelled = run_tuning::kRoadBlocksFrom;
         SceneObject* block = ObjectPooler::poolerInstance->GetSpecificObject("RoadBlock");
         block->SetPosition(at);
         block->SetActive(true);
         Tick(3);
       },
       "Crash", 1},
      {"vehicle's death", [this] { C().ChangeHealth(-100000); Tick(3); }, "VehicleDeath", 1},
      {"launcher equipped, then put away",
       [this] {
         C().EqUnEqLauncher();
         Tick();
         C().EqUnEqLauncher();
         Tick();
       },
       "LauncherEquip", 1},
      {"pause, twice over", [this] { C().Pause(true); C().Pause(true); Tick(); }, "Pause", 1},
      {"resume", [this] { C().Pause(true); Tick(); C().Unpause(); Tick(); }, "Resume", 1},
      {"resume while not paused", [this] { C().Unpause(); Tick(); }, "Resume", 0},
      {"COLLECT",
       [this] {
         EndRun();
         C().gameOverCanvas->Find("Base/Wallet/Collect")->Get<RunPayout>()->Collect();
         Tick();
       },
       "Coins", 1},
      {"double coins after COLLECT",
       [this] {
         EndRun();
         auto* payout = C().gameOverCanvas->Find("Base/Wallet/Collect")->Get<RunPayout>();
         payout->Collect();
         payout->PayDouble();
         payout->Collect();  // already paid: no coins, no sound
         Tick();
       },
       "Coins", 2},
      {"revive countdown ticks",
       [this] {
         EndRun();
         C().Rewiveplayer_AD();
         for (int i = 0; i < 60 * 5 && C().RunHeld(); ++i) Tick();
       },
       "CountdownTick", static_cast<int>(run_tuning::kContinueSeconds)},
      {"revive countdown hands the road back",
       [this] {
         EndRun();
         C().Rewiveplayer_AD();
         for (int i = 0; i < 60 * 5 && C().RunHeld(); ++i) Tick();
       },
       "ReadyGo", 1},
  };
  for (const Case& c : cases) {
    Drive();
    c.act();
    const auto plays = Plays(c.clip);
    EXPECT_EQ(static_cast<int>(plays.size()), c.plays) << c.event;
    for (const auto& p : plays) {
      EXPECT_FALSE(p.muted) << c.event;
      EXPECT_NE(p.object, "SoundSource") << c.event << ": the street's source is quiet once the run stops";
    }
  }
}

// The run's signals stay audible while the street is quiet, and follow the sound setting.
TEST_F(RunSoundTest, ControllerVoiceFollowsTheSoundSettingOnly) {
  Drive();
  AudioPlayer* voice = C().Owner().Get<AudioPlayer>();
  ASSERT_NE(voice, nullptr);
  C().Pause(true);
  Tick();
  EXPECT_FALSE(voice->mute) << "paused";
  C().Unpause();
  EndRun();
  EXPECT_FALSE(voice->mute) << "over";
  engine.Prefs().SetInt("soundSource", 0);  // the settings' sound toggle, off
  Drive();
  EXPECT_TRUE(C().Owner().Get<AudioPlayer>()->mute) << "sound switched off in the settings";
}

// Each switch silences every source of its kind in the run, pooled road objects and the
// controller's own voice too, and leaves the other kind alone.
TEST_F(RunSoundTest, EachSwitchSilencesEverySourceOfItsKind) {
  struct Case {
    const char* what;
    int soundStored, musicStored;
  };
  const Case cases[] = {{"SOUND off", 0, 1}, {"MUSIC off", 1, 0}, {"both on", 1, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    engine.Prefs().SetInt("soundSource", c.soundStored);
    engine.Prefs().SetInt("musicSource", c.musicStored);
    Drive();
    int sources = 0, music = 0;
    for (const auto& o : engine.ActiveScene().Objects()) {
      std::vector<AudioPlayer*> players;
      o->GetAll(players);
      for (const AudioPlayer* a : players) {
        ++sources;
        music += a->music;
        // Paused or over, the street's own sources go quiet; here the run goes on.
        EXPECT_EQ(a->Silent(), a->music ? c.musicStored == 0 : c.soundStored == 0) << o->Name();
      }
    }
    EXPECT_EQ(music, 1);
    EXPECT_GT(sources, 10);  // the road objects' sources are among them
  }
}

}  // namespace
