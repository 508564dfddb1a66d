// The settings' backup page in the start menu: "Back up progress" writes the file to the
// documents folder, "Restore" asks first, then replaces the progress and the menu shows it; a
// damaged backup changes nothing and says why; Escape steps back one box at a time.
#include "core/canvas.h"
#include "core/prefs_backup.h"
#include "core/saved_prefs.h"
#include "core/scripted_input.h"
#include "core/ui_button.h"
#include "core/ui_rect.h"
#include "core/ui_text.h"
#include "menu/progress_backup.h"
#include "progress/saved_keys.h"
#include "scenes/menu_scene.h"
#include "scenes/scene_list.h"
#include "tests/store_file.h"
#include "tests/test_support.h"

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <thread>

namespace {

// Drives the start menu's backup page as a player would, with scripted pointer clicks and key
// taps, and checks the texts shown, the store and the files on disk. The constructor points the
// documents folder at a temporary one and fills the store before it loads the menu. The helpers
// find objects by path and run the frames each input needs. Backup and restore finish on a worker
// in real time, so the tests wait with FramesUntil before they look. A successful restore starts
// the menu again, and objects found before that are gone afterwards.
class ProgressBackupTest : public EngineTest {
 protected:
  ProgressBackupTest() {
    ::setenv("XDG_DOCUMENTS_DIR", docs.Path().c_str(), 1);
    prefs.Open(save.Path());
    engine.SetPrefs(&prefs);
    RegisterScenes(engine);
    engine.SetInputSource(&script);
    prefs.SetInt("PP_aggred", 1);
    prefs.SetString("GamerID", "Tester");
    prefs.SetInt("SavedCoins", 4321);
    engine.LoadScene(kMenuSceneName);
    Tick(2);
  }
  ~ProgressBackupTest() override {
    // The engine belongs to the base class and outlives `prefs`, a member here, so it must let go
    // of the store first.
    engine.SetPrefs(nullptr);
    ::unsetenv("XDG_DOCUMENTS_DIR");
  }
  // The part before the first slash names a root object and the rest is searched below it:
  // "MenuCanvas/Settings/Box" gives "MenuCanvas" and then "Settings/Box". Without a slash the root
  // itself is returned, and an unknown root gives null.
  SceneObject* At(std::string_view path) {
    const auto slash = path.find('/');
    SceneObject* root = engine.ActiveScene().FindByName(path.substr(0, slash));
    if (slash == std::string_view::npos || !root) return root;
    return root->Find(path.substr(slash + 1));
  }
  bool Shown(std::string_view path) {
    SceneObject* w = At(path);
    // An object under a hidden parent counts as not shown, even if it is active itself.
    return w && w->ActiveInHierarchy();
  }
  void Click(std::string_view path) {
    SceneObject* w = At(path);
    // Leaves only Click, not the test that called it, which then goes on with the failure
    // recorded.
    ASSERT_TRUE(w && w->ActiveInHierarchy()) << path << " is not on screen";
    const Canvas* canvas = nullptr;
    // Walks up to the nearest canvas, whose scale turns the box's units into screen pixels.
    for (const SceneObject* o = w; o && !canvas; o = o->Parent()) canvas = o->Get<Canvas>();
    const Vec2 c = w->Get<UiRect>()->Box().Center() * canvas->ScaleFactor();
    // The pointer measures height from the opposite edge, so y is flipped: on a screen 720 high,
    // 100 becomes 620. The click is booked for the next frame, and the ticks below carry it out.
    script.Click({c.x, engine.ScreenSize().y - c.y}, engine.FrameCount() + 1);
    Tick(3);
  }
  void Escape() {
    script.TapKey(Key::Escape, engine.FrameCount() + 1);
    Tick(3);
  }
  // Frames go on while the file worker does its part (it runs in real time).
  bool FramesUntil(const std::function<bool()>& done) {
    // Gives up after 2000 frames, at least 4 seconds with the 2 ms sleep, so a stuck worker fails
    // the test instead of hanging it.
    for (int i = 0; i < 2000 && !done(); ++i) {
      Tick();
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    // Asked once more, so a condition that came true in the last frame still counts.
    return done();
  }
  // Looked up on each call, because the restart after a restore replaces the object. Don't keep
  // the reference across it.
  ProgressBackup& Backup() { return *engine.FindByName("ProgressBackup")->Get<ProgressBackup>(); }
  std::string Status() { return At("MenuCanvas/Settings/BackupPage/Status")->Get<UiText>()->text; }
  std::string Detail() { return At("MenuCanvas/Settings/BackupPage/Detail")->Get<UiText>()->text; }
  std::filesystem::path File() const { return docs.Path() / "brixvale-progress.json"; }
  void OpenPage() {
    Click("MenuCanvas/MainPanel/Settings");
    Click("MenuCanvas/Settings/Box/Backup");
    ASSERT_TRUE(Shown("MenuCanvas/Settings/BackupPage"));
  }
  int CopiesAside() {
    int n = 0;
    for (const auto& e : std::filesystem::directory_iterator(save.Path()))
      n += e.path().filename().string().rfind("prefs.sqlite.before-restore-", 0) == 0;
    return n;
  }

  TempDir save, docs;
  SavedPrefs prefs;
  ScriptedInput script;
};

TEST_F(ProgressBackupTest, BackUpThenRestoreBringsTheProgressBackAndTheMenuShowsIt) {
  OpenPage();
  EXPECT_FALSE(Shown("MenuCanvas/Settings/Box"));  // one box at a time
  EXPECT_EQ(At("MenuCanvas/Settings/BackupPage/Name")->Get<UiText>()->text, "The file brixvale-progress.json in");
  EXPECT_EQ(At("MenuCanvas/Settings/BackupPage/Where")->Get<UiText>()->text, docs.Path().string());
  Click("MenuCanvas/Settings/BackupPage/BackUp");
  ASSERT_TRUE(FramesUntil([&] { return !Backup().Busy(); }));
  // Read only now because the menu adds values of its own on its first start, so the count is not
  // just the three set in the constructor.
  const std::vector<SavedPrefs::Entry> backedUp = prefs.Values();  // with the menu's first-start values
  const std::string count = std::to_string(backedUp.size());
  EXPECT_EQ(Status(), "Backed up " + count + " values");
  EXPECT_EQ(PrefsBackup::Read(File(), SavedKeys::Rules()).values.size(), backedUp.size());

  // Progress moves on; the player thinks better of it.
  prefs.SetInt("SavedCoins", 12);
  // The backup lacks this key, so the restore has to remove it and not merely overwrite what the
  // file names.
  prefs.SetInt("Weapon_3", 1);
  Click("MenuCanvas/Settings/BackupPage/Restore");
  ASSERT_TRUE(Shown("MenuCanvas/Settings/RestoreQuestion"));
  Click("MenuCanvas/Settings/RestoreQuestion/Box/No");
  EXPECT_FALSE(Shown("MenuCanvas/Settings/RestoreQuestion"));
  EXPECT_EQ(prefs.GetInt("SavedCoins"), 12);
  Click("MenuCanvas/Settings/BackupPage/Restore");
  Click("MenuCanvas/Settings/RestoreQuestion/Box/Yes");
  // Taken while the old page still exists. The Ref reads as null once that page is destroyed,
  // which is how the restart is noticed below.
  const Ref<ProgressBackup> page = Backup();
  // Waits for the value and not for the worker, so the old page can still be read before the
  // restart takes it away.
  ASSERT_TRUE(FramesUntil([&] { return prefs.GetInt("SavedCoins") == 4321; }));
  EXPECT_FALSE(prefs.HasKey("Weapon_3"));
  EXPECT_EQ(Status().rfind("Restored " + count + " values", 0), 0u) << Status();
  EXPECT_EQ(CopiesAside(), 1);
  EXPECT_EQ(Detail().rfind("The progress before is kept as prefs.sqlite.before-restore-", 0), 0u) << Detail();
  // The button is off between the restore and the restart, so a second restore cannot be started
  // in that gap.
  EXPECT_FALSE(At("MenuCanvas/Settings/BackupPage/Restore")->Get<UiButton>()->interactable);
  // The menu starts again, from the restored values.
  ASSERT_TRUE(FramesUntil([&] { return page.Get() == nullptr; }));
  Tick(2);
  EXPECT_EQ(engine.ActiveSceneName(), kMenuSceneName);
  EXPECT_EQ(At("MenuCanvas/ProfileBar/Coins")->Get<UiText>()->text, "4321");
  // The label above shows what the menu read; this shows that the value reached the file too.
  EXPECT_EQ(store_file::Value(prefs.FilePath(), "SavedCoins"), "4321");
}

TEST_F(ProgressBackupTest, ADamagedBackupChangesNothingAndSaysWhy) {
  // Ends inside the open list of values, like a file whose writing was cut off.
  std::ofstream(File()) << R"({"format": "brixvale-progress", "version": 1, "values": [)";
  OpenPage();
  Click("MenuCanvas/Settings/BackupPage/Restore");
  Click("MenuCanvas/Settings/RestoreQuestion/Box/Yes");
  ASSERT_TRUE(FramesUntil([&] { return !Backup().Busy(); }));
  EXPECT_EQ(Status(), "Restore failed: nothing was changed");
  EXPECT_EQ(Detail(), "it is not JSON (damaged or cut short)");
  EXPECT_EQ(prefs.GetInt("SavedCoins"), 4321);
  // The file is refused before the store would be kept aside, so there is no copy.
  EXPECT_EQ(CopiesAside(), 0);
  EXPECT_TRUE(Shown("MenuCanvas/Settings/BackupPage"));  // no restart
  // No backup yet at all reads the same way.
  std::filesystem::remove(File());
  Click("MenuCanvas/Settings/BackupPage/Restore");
  Click("MenuCanvas/Settings/RestoreQuestion/Box/Yes");
  ASSERT_TRUE(FramesUntil([&] { return !Backup().Busy(); }));
  EXPECT_EQ(Detail(), "there is no such file");
}

TEST_F(ProgressBackupTest, EscapeStepsBackOneBoxAtATime) {
  OpenPage();
  Click("MenuCanvas/Settings/BackupPage/Restore");
  // One tap must close only the topmost box. If the same press also reached the page behind it,
  // the check that the page is still shown would fail.
  Escape();  // answers the question only
  EXPECT_FALSE(Shown("MenuCanvas/Settings/RestoreQuestion"));
  EXPECT_TRUE(Shown("MenuCanvas/Settings/BackupPage"));
  Escape();  // back to the settings
  EXPECT_FALSE(Shown("MenuCanvas/Settings/BackupPage"));
  EXPECT_TRUE(Shown("MenuCanvas/Settings/Box"));
  Escape();  // out of the settings, and no quit question
  EXPECT_FALSE(Shown("MenuCanvas/Settings"));
  EXPECT_FALSE(Shown("MenuCanvas/QuitQuestion"));
  // Leaving the question with Escape counts as No: the progress is untouched.
  EXPECT_EQ(prefs.GetInt("SavedCoins"), 4321);
}

}  // namespace
