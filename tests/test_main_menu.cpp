// The main menu: first start, the profile, coins, the environment purchase and its locks.
#include "tests/test_support.h"
#include "tests/store_file.h"
#include "core/haptics.h"
#include "core/saved_prefs.h"
#include "core/ui_image.h"
#include "core/ui_input_field.h"
#include "core/ui_text.h"
#include "menu/game_manager.h"

namespace {

// Runs a GameManager in a small hand-built menu and checks what it leaves in the preferences and
// on its widgets. A test seeds the preferences first and then calls Open, because the first frame
// already acts on them. After that it calls the manager's methods directly, in place of button
// presses, and ticks once where the result only shows in the next frame. The widgets and the
// manager belong to the scene, so gm is null before Open and points to a new manager after each
// further Open.
class MainMenuTest : public EngineTest {
 protected:
  // Add comes before the manager's references are filled. That works because a behaviour starts in
  // the next frame, so the Tick at the end starts it with all of them set.
  void Open() {
    engine.RegisterScene("Menu", [this](Scene& s) {
      gm = &s.CreateObject("Menu").Add<GameManager>();
      // Panels are created inactive, so one found active later was opened by the manager or the
      // test.
      auto panel = [&](const char* name) {
        SceneObject& o = s.CreateObject(name);
        o.SetActive(false);
        return Ref<SceneObject>(o);
      };
      gm->PrivacyPolicy_Panel = panel("Consent");
      gm->Details_Panel = panel("Details");
      gm->needTutorialsPanel = panel("Tutorial");
      // The one panel that begins open: the profile test expects it closed after an accepted
      // submit.
      gm->Details_Panel->SetActive(true);
      gm->InputFeild_UI = s.CreateObject("Field").Add<UiInputField>();
      for (auto* label : {&gm->GamerID_Display, &gm->GamerIDpanel_Display, &gm->Gendertext_Display,
                          &gm->Avatartext_Display, &gm->coins_txt})
        *label = s.CreateObject("Label").Add<UiText>();
      gm->Avatar_Display = s.CreateObject("Avatar").Add<UiImage>();
      // Avatar_Val counts from one: a stored 3 shows avatar_2. With nothing stored, or with 9,
      // which is past the end, avatar_0 shows.
      gm->avatar_Sprite = {"avatar_0", "avatar_1", "avatar_2"};
      gm->EnvironmetSelection_Panel = panel("Picker");
      gm->Environment_locks = {Ref<SceneObject>(s.CreateObject("Lock"))};
    });
    engine.LoadScene("Menu");
    Tick();
  }
  Vec4 Tint(const Ref<UiText>& label) { return label->color; }
  GameManager* gm = nullptr;
  // Bound once, to the store the engine has at construction. A test that swaps in another store
  // with SetPrefs must read that one itself.
  SavedPrefs& prefs = engine.Prefs();
};

const Vec4 kWhite{1, 1, 1, 1}, kRed{1, 0, 0, 1};

TEST_F(MainMenuTest, FreshInstallGivesAThousandCoinsVibrationAndTheConsent) {
  Open();
  EXPECT_EQ(prefs.GetInt("SavedCoins"), 1000);
  EXPECT_EQ(gm->Coins, 1000);
  EXPECT_EQ(prefs.GetInt("WLK_VIB"), 1);
  EXPECT_TRUE(gm->PrivacyPolicy_Panel->ActiveSelf());
  EXPECT_EQ(gm->coins_txt->text, "1000");
  EXPECT_EQ(gm->Avatar_Display->picture, "avatar_0");
  EXPECT_EQ(engine.GetHaptics().Active(), true);
}

// The stored key, not a balance above zero, tells a returning player: someone who has spent
// everything must not get the 1000 coins again.
TEST_F(MainMenuTest, StoredBalanceOfZeroStaysZero) {
  prefs.SetInt("SavedCoins", 0);
  Open();
  EXPECT_EQ(gm->Coins, 0);
  EXPECT_EQ(prefs.GetInt("SavedCoins"), 0);
}

// A balance the store cannot read is there all the same: it is not a first start, and the 1000
// coins of one must not overwrite it.
TEST_F(MainMenuTest, AnUnreadableBalanceIsNotTakenForAFirstStart) {
  TempDir dir;
  const auto file = dir.Path() / SavedPrefs::kFileName;
  // The row is written before the store opens the file. The menu reads it as 0 coins, yet type and
  // value must still be in the file unchanged afterwards.
  ASSERT_TRUE(store_file::Exec(file, "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value);"
                                     "INSERT INTO prefs VALUES('SavedCoins', 7, 250000)"));
  SavedPrefs store;
  ASSERT_TRUE(store.Open(dir.Path()));
  engine.SetPrefs(&store);
  Open();
  EXPECT_EQ(gm->Coins, 0);
  EXPECT_EQ(gm->coins_txt->text, "0");
  const auto row = store_file::Read(file, "SavedCoins");
  ASSERT_TRUE(row);
  EXPECT_EQ(row->type, 7);
  EXPECT_EQ(row->value, "250000");
  // The local store dies before the fixture's engine does, so the scene is unloaded while the
  // store still exists and the engine then lets go of its pointer.
  engine.UnloadAll();
  engine.SetPrefs(nullptr);
}

TEST_F(MainMenuTest, ProfileIsStoredOnlyWhenNameGenderAndAvatarAreGiven) {
  Open();
  struct Case {
    const char* name;
    int gender, avatar;  // buttons pressed (zero-based), −1 none
    bool stored;
  };
  // The order matters: all cases share one store and check that PP_aggred is absent, so the one
  // that stores it comes last.
  const Case cases[] = {
      {"Road Hog", 1, -1, false},
      {"", 0, 2, false},
      {"   ", 0, 2, true},  // blanks are a name: not trimmed
  };
  for (const Case& c : cases) {
    // Clears the choices of the case before; otherwise its gender or avatar would count for a case
    // that presses no such button.
    gm->gender_val = gm->Avatar_val = 0;
    gm->InputFeild_UI->SetText(c.name);
    if (c.gender >= 0) gm->Gender_select(c.gender);
    if (c.avatar >= 0) gm->Avatar_Select(c.avatar);
    gm->submit_details();
    EXPECT_EQ(prefs.HasKey("PP_aggred"), c.stored) << c.name;
    // A refused submit marks what is missing in red, and a later one clears the mark: the name
    // label is red in the second case and white again in the third.
    EXPECT_EQ(Tint(gm->GamerIDpanel_Display), std::string(c.name).empty() ? kRed : kWhite) << c.name;
    EXPECT_EQ(Tint(gm->Gendertext_Display), c.gender >= 0 ? kWhite : kRed) << c.name;
    EXPECT_EQ(Tint(gm->Avatartext_Display), c.avatar >= 0 ? kWhite : kRed) << c.name;
  }
  EXPECT_EQ(prefs.GetString("GamerID"), "   ");
  EXPECT_EQ(prefs.GetInt("Gender_Val"), 1);
  EXPECT_EQ(prefs.GetInt("Avatar_Val"), 3);
  EXPECT_FALSE(gm->Details_Panel->ActiveSelf());
  EXPECT_TRUE(gm->needTutorialsPanel->ActiveSelf());
  Tick();
  EXPECT_EQ(gm->Avatar_Display->picture, "avatar_2");
}

// A kill between the consent and the profile would leave a save that never asks for either again.
TEST_F(MainMenuTest, TheConsentAndTheProfileAreStoredInOneCommit) {
  TempDir dir;
  ASSERT_TRUE(prefs.Open(dir.Path()));
  Open();
  gm->InputFeild_UI->SetText("Road Hog");
  gm->Gender_select(0);
  gm->Avatar_Select(1);
  // Counted after the choices are made, so the difference is what submit_details alone commits.
  const std::uint64_t commits = prefs.Commits();
  gm->submit_details();
  EXPECT_EQ(prefs.Commits(), commits + 1);
  // Reading back through a second store shows that the values reached the disk, not just the first
  // store's memory.
  prefs.Close();
  SavedPrefs stored;
  ASSERT_TRUE(stored.Open(dir.Path()));
  EXPECT_EQ(stored.GetInt("PP_aggred"), 1);
  EXPECT_EQ(stored.GetString("GamerID"), "Road Hog");
}

TEST_F(MainMenuTest, LaterStartsHideTheConsentAndShowTheProfile) {
  prefs.SetInt("PP_aggred", 1);
  prefs.SetString("GamerID", "Ólafur Ψ Жук");
  prefs.SetInt("Avatar_Val", 9);  // outside the pictures: the first one shows, nothing breaks
  Open();
  EXPECT_FALSE(gm->PrivacyPolicy_Panel->ActiveSelf());
  EXPECT_EQ(gm->GamerID_Display->text, "Ólafur Ψ Жук");
  EXPECT_EQ(gm->Avatar_Display->picture, "avatar_0");
}

TEST_F(MainMenuTest, EnvironmentCostsExactlyAHundredThousand) {
  struct Case {
    int coins;
    bool bought;
    int left;
  };
  // Each round seeds the store and opens a fresh menu. One coin short changes nothing; the exact
  // price leaves 0.
  for (const Case& c : {Case{99999, false, 99999}, Case{100000, true, 0}}) {
    prefs.SetInt("SavedCoins", c.coins);
    prefs.SetInt("Envi_0", 0);
    Open();
    gm->buy_environment(0);
    EXPECT_EQ(prefs.GetInt("Envi_0") == 1, c.bought) << c.coins;
    EXPECT_EQ(prefs.GetInt("SavedCoins"), c.left) << c.coins;
  }
}

TEST_F(MainMenuTest, SpendingSeesCoinsStoredSinceTheMenuOpened) {
  prefs.SetInt("SavedCoins", 1000);
  Open();
  // gm->Coins still comes from the opening, when 1000 was too little, so the purchase succeeds
  // only if the stored balance is read again.
  prefs.SetInt("SavedCoins", 100500);  // a reward paid meanwhile
  gm->buy_environment(0);
  EXPECT_EQ(prefs.GetInt("Envi_0"), 1);
  EXPECT_EQ(prefs.GetInt("SavedCoins"), 500);  // not 1000 − 100000, and nothing lost
}

TEST_F(MainMenuTest, LocksFollowOwnershipOnlyWhileThePickerIsOpen) {
  Open();
  SceneObject& lock = *gm->Environment_locks[0];
  prefs.SetInt("Envi_0", 1);
  Tick();
  EXPECT_TRUE(lock.ActiveSelf());  // picker closed: not updated
  gm->EnvironmetSelection_Panel->SetActive(true);
  Tick();
  EXPECT_FALSE(lock.ActiveSelf());
  prefs.SetInt("Envi_0", 0);
  Tick();
  EXPECT_TRUE(lock.ActiveSelf());
}

TEST_F(MainMenuTest, TutorialChoiceIsStoredAsGiven) {
  Open();
  for (int value : {1, 0}) {
    gm->ToggleTuitorials(value);
    // The default of −1 tells a stored 0 from a key that was never written.
    EXPECT_EQ(prefs.GetInt("hasTuitorials", -1), value);
  }
}

}  // namespace
