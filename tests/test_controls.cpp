// Remappable controls: the bindings drive the named inputs, swap on a clash, reset, survive a
// restart and refuse what they cannot use; the settings' controls page takes a key without it
// acting anywhere else; the run and the tutorial follow a rebinding.
#include <functional>

#include "core/canvas.h"
#include "core/event_system.h"
#include "core/input.h"
#include "core/saved_prefs.h"
#include "core/scripted_input.h"
#include "core/ui_rect.h"
#include "core/ui_text.h"
#include "menu/key_hint_text.h"
#include "scenes/menu_scene.h"
#include "scenes/run/run_tuning.h"
#include "scenes/scene_list.h"
#include "tests/run_fixture.h"

namespace {

// What an action drives, as its readers see it.
bool Drives(const Input& in, Action a) {
  // Both steering actions read one axis and are told apart by its sign, while the others read a
  // named button as held. The input names differ from the action names: Launch reads Jump and
  // Shock reads Fire3. Action::Count and unlisted values drive nothing.
  switch (a) {
    case Action::SteerLeft: return in.GetAxisRaw("Horizontal") < 0;
    case Action::SteerRight: return in.GetAxisRaw("Horizontal") > 0;
    case Action::Fire: return in.GetButton("Fire1");
    case Action::EquipLauncher: return in.GetButton("Fire2");
    case Action::Launch: return in.GetButton("Jump");
    case Action::Shock: return in.GetButton("Fire3");
    case Action::Pause: return in.GetButton("Pause");
    case Action::Confirm: return in.GetButton("Submit");
    case Action::Back: return in.GetButton("Cancel");
    default: return false;
  }
}

bool DrivenByKey(Input& in, Action a, Key k) {
  // A key change is read after a BeginFrame, so the press gets one frame and the release another.
  // The second frame leaves the key up for the next call; without it, one check's key would still
  // count in the following one.
  in.SetKey(k, true);
  in.BeginFrame(1 / 60.f);
  const bool driven = Drives(in, a);
  in.SetKey(k, false);
  in.BeginFrame(1 / 60.f);
  return driven;
}

bool DrivenByPad(Input& in, Action a, PadButton b) {
  // Works like DrivenByKey, with a frame for the press and one for the release, so checks on the
  // same Input do not run into each other.
  in.SetPadButton(b, true);
  in.BeginFrame(1 / 60.f);
  const bool driven = Drives(in, a);
  in.SetPadButton(b, false);
  in.BeginFrame(1 / 60.f);
  return driven;
}

// [SECTION] bindings

TEST(InputBindingsTest, ARemappedKeyDrivesItsActionAndTheOldKeysNoLonger) {
  struct Case {
    Action action;
    Key old, alternate;  // alternate: Key::Count when it has none
  };
  // The table states the expected default keys. G is not among them, so binding it below cannot
  // set off a swap that would blur the result.
  for (const Case& c : {Case{Action::SteerLeft, Key::Left, Key::A}, Case{Action::SteerRight, Key::Right, Key::D},
                        Case{Action::Fire, Key::F, Key::LeftCtrl}, Case{Action::EquipLauncher, Key::E, Key::Count},
                        Case{Action::Launch, Key::Space, Key::Count}, Case{Action::Shock, Key::Q, Key::Count},
                        Case{Action::Pause, Key::Escape, Key::Count}, Case{Action::Confirm, Key::Enter, Key::Count},
                        Case{Action::Back, Key::Escape, Key::Count}}) {
    SCOPED_TRACE(std::string(InputBindings::Name(c.action)));
    // A fresh Input for each case keeps the G bound in the last case from clashing with the next
    // action.
    Input in;
    // The defaults are tried first, so that their failure after the rebinding shows the binding's
    // effect and not a key that never worked.
    EXPECT_TRUE(DrivenByKey(in, c.action, c.old));
    if (c.alternate != Key::Count) {
      EXPECT_TRUE(DrivenByKey(in, c.action, c.alternate));
    }
    EXPECT_EQ(in.Bindings().BindKey(c.action, Key::G), InputBindings::Result::Bound);
    EXPECT_TRUE(DrivenByKey(in, c.action, Key::G));
    EXPECT_FALSE(DrivenByKey(in, c.action, c.old));
    if (c.alternate != Key::Count) {
      EXPECT_FALSE(DrivenByKey(in, c.action, c.alternate)) << "the alternate went with it";
    }
  }
  Input in;  // pause and back share Escape by default, and part when one is moved
  in.Bindings().BindKey(Action::Pause, Key::P);
  EXPECT_TRUE(DrivenByKey(in, Action::Back, Key::Escape));
  EXPECT_FALSE(DrivenByKey(in, Action::Pause, Key::Escape));
}

TEST(InputBindingsTest, APadButtonRemapMovesTheAction) {
  Input in;
  EXPECT_TRUE(DrivenByPad(in, Action::Fire, PadButton::X));
  // Key and pad bindings are separate: this one drops X for fire but leaves F alone.
  in.Bindings().BindPad(Action::Fire, PadButton::RightTrigger);
  EXPECT_TRUE(DrivenByPad(in, Action::Fire, PadButton::RightTrigger));
  EXPECT_FALSE(DrivenByPad(in, Action::Fire, PadButton::X));
  EXPECT_TRUE(DrivenByKey(in, Action::Fire, Key::F)) << "the keyboard keeps its key";
  // PadButton::Back is a button here, not the back action. Start is by default the alternate of
  // both pause and back, so it must stop pausing yet still go back.
  in.Bindings().BindPad(Action::Pause, PadButton::Back);
  EXPECT_FALSE(DrivenByPad(in, Action::Pause, PadButton::Start)) << "the pad's alternate went with it";
  EXPECT_TRUE(DrivenByPad(in, Action::Back, PadButton::Start));
}

TEST(InputBindingsTest, AKeyInUseIsSwappedNotShared) {
  // The action asks for the key in "to"; "moved" is the action that held it before, and "movedTo"
  // is the key it must end up with.
  struct Case {
    const char* what;
    Action action;
    Key to;
    Action moved;
    Key movedTo;
  };
  for (const Case& c : {
           // Fire gives up F for E, and the launcher, which held E, receives F, so neither action
           // is left without a key.
           Case{"combat keys trade places", Action::Fire, Key::E, Action::EquipLauncher, Key::F},
           Case{"steering takes launch's key", Action::SteerLeft, Key::Space, Action::Launch, Key::Left},
           // Back's Escape is no use to confirm (pause holds it too), nor its own Enter.
           Case{"back takes confirm's key", Action::Back, Key::Enter, Action::Confirm, Key::B},
           Case{"confirm takes Escape from pause and back", Action::Confirm, Key::Escape, Action::Pause, Key::Enter},
       }) {
    SCOPED_TRACE(c.what);
    InputBindings b;
    EXPECT_EQ(b.BindKey(c.action, c.to), InputBindings::Result::Bound);
    EXPECT_EQ(b.KeyOf(c.action), c.to);
    EXPECT_EQ(b.KeyOf(c.moved), c.movedTo);
    // This runs over all ordered pairs, including an action with itself, so Clash has to be false
    // for equal actions. Only each action's own key is compared here, not its alternate.
    for (int i = 0; i < static_cast<int>(Action::Count); ++i)
      for (int k = 0; k < static_cast<int>(Action::Count); ++k) {
        const auto x = static_cast<Action>(i), y = static_cast<Action>(k);
        if (InputBindings::Clash(x, y)) {
          EXPECT_NE(b.KeyOf(x), b.KeyOf(y)) << InputBindings::Name(x) << " " << InputBindings::Name(y);
        }
      }
  }
  // The steps below build on one another in the same object, so their order matters.
  InputBindings b;
  b.BindKey(Action::Confirm, Key::Escape);
  EXPECT_EQ(b.KeyOf(Action::Back), Key::Enter) << "both that held Escape moved";
  b.BindKey(Action::Fire, Key::A);  // steer left's alternate: no one's own key, nothing moves
  EXPECT_EQ(b.KeyOf(Action::SteerLeft), Key::Left);
  EXPECT_EQ(b.AlternateKeyOf(Action::SteerLeft), Key::Count) << "A fires now, it does not steer too";
  // Fire had pad X and takes B, which pause and back both hold. Pause clashes with fire and gets X
  // in exchange, while back may keep B.
  b.BindPad(Action::Fire, PadButton::B);
  EXPECT_EQ(b.PadOf(Action::Pause), PadButton::X);
  EXPECT_EQ(b.PadOf(Action::Back), PadButton::B) << "back and fire are never read together";
  // Fire already has A from above, so the call reports Unchanged instead of Bound.
  EXPECT_EQ(b.BindKey(Action::Fire, Key::A), InputBindings::Result::Unchanged);
}

TEST(InputBindingsTest, KeysTheWindowAndTheMenusKeepAreRefused) {
  InputBindings b;
  EXPECT_EQ(b.BindKey(Action::Fire, Key::F3), InputBindings::Result::Kept);
  EXPECT_EQ(b.BindKey(Action::Launch, Key::F11), InputBindings::Result::Kept);
  // Whether a key is refused depends on the action: Down is kept from confirm, which works in the
  // menus, but fire may take it at the end of this test.
  EXPECT_EQ(b.BindKey(Action::Confirm, Key::Down), InputBindings::Result::Kept);
  EXPECT_EQ(b.BindKey(Action::Back, Key::Tab), InputBindings::Result::Kept);
  EXPECT_EQ(b.BindPad(Action::Back, PadButton::DpadUp), InputBindings::Result::Kept);
  // A refusal must leave no trace: after five of them the bindings still equal the defaults.
  EXPECT_TRUE(b.Defaults());
  EXPECT_EQ(b.BindKey(Action::Fire, Key::Down), InputBindings::Result::Bound) << "the run may use an arrow";
}

TEST(InputBindingsTest, ResetBringsBackEveryDefault) {
  Input in;
  // This also moves the launcher's key through the swap, so Reset has to restore an action that
  // was never bound directly.
  in.Bindings().BindKey(Action::Fire, Key::E);
  in.Bindings().BindPad(Action::Confirm, PadButton::X);
  in.Bindings().BindKey(Action::SteerLeft, Key::J);
  in.Bindings().Reset();
  EXPECT_TRUE(in.Bindings().Defaults());
  // Left Ctrl and A are alternates, which a rebinding removes. Trying them proves that Reset
  // restores these as well as the main keys.
  EXPECT_TRUE(DrivenByKey(in, Action::Fire, Key::LeftCtrl));
  EXPECT_TRUE(DrivenByKey(in, Action::SteerLeft, Key::A));
  EXPECT_TRUE(DrivenByPad(in, Action::Confirm, PadButton::A));
}

TEST(InputBindingsTest, NamesAreStableAndReadBack) {
  for (int i = 0; i < static_cast<int>(Key::Count); ++i) {
    Key k;
    // This asserts rather than expects because k has no value when Parse fails, and the next line
    // reads it.
    ASSERT_TRUE(InputBindings::Parse(InputBindings::Name(static_cast<Key>(i)), k)) << i;
    EXPECT_EQ(k, static_cast<Key>(i)) << InputBindings::Name(static_cast<Key>(i));
    EXPECT_FALSE(InputBindings::Label(static_cast<Key>(i)).empty());
  }
  for (int i = 0; i < static_cast<int>(PadButton::Count); ++i) {
    PadButton b;
    ASSERT_TRUE(InputBindings::Parse(InputBindings::Name(static_cast<PadButton>(i)), b)) << i;
    EXPECT_EQ(b, static_cast<PadButton>(i));
  }
  // Names and setting keys are written to the player's store. Changing one would make bindings
  // already saved under it unreadable, and their actions would fall back to the defaults.
  EXPECT_EQ(InputBindings::KeySetting(Action::EquipLauncher), "Bind_EquipLauncher_Key");
  EXPECT_EQ(InputBindings::PadSetting(Action::Pause), "Bind_Pause_Pad");
  InputBindings b;
  EXPECT_EQ(b.KeysText(Action::Fire), "F or Left Ctrl");
  EXPECT_EQ(b.PadsText(Action::Back), "pad B or pad Start");
}

// [SECTION] saved progress

TEST(InputBindingsTest, StoredBindingsSurviveARestart) {
  TempDir dir;
  {
    // The inner scope destroys the first store before the second opens the same folder, so what is
    // read later has to come from the saved file.
    SavedPrefs prefs;
    ASSERT_TRUE(prefs.Open(dir.Path()));
    Input in;
    in.Bindings().BindKey(Action::Fire, Key::E);  // equip takes F
    in.Bindings().BindPad(Action::Shock, PadButton::LeftTrigger);
    in.Bindings().Save(prefs);
  }
  SavedPrefs prefs;
  ASSERT_TRUE(prefs.Open(dir.Path()));
  EXPECT_EQ(prefs.GetString("Bind_Fire_Key"), "E");
  // The launcher was moved by the swap, not bound directly, and its new key must be saved too.
  // Otherwise fire and the launcher would both claim E after a restart.
  EXPECT_EQ(prefs.GetString("Bind_EquipLauncher_Key"), "F");
  EXPECT_EQ(prefs.GetString("Bind_Shock_Pad"), "LeftTrigger");
  // The capture starts just before Load, so the check for no lines at the end covers the loading
  // of good bindings alone.
  Log::Capture log;
  Input in;
  in.Bindings().Load(prefs);
  EXPECT_TRUE(DrivenByKey(in, Action::Fire, Key::E));
  EXPECT_TRUE(DrivenByKey(in, Action::EquipLauncher, Key::F));
  EXPECT_TRUE(DrivenByPad(in, Action::Shock, PadButton::LeftTrigger));
  EXPECT_FALSE(DrivenByPad(in, Action::Shock, PadButton::LeftShoulder));
  EXPECT_TRUE(log.Lines().empty());
}

TEST(InputBindingsTest, AnUnusableStoredBindingIsLoggedAndTheDefaultStays) {
  struct Case {
    const char* what;
    std::function<void(SavedPrefs&)> store;
    Action action;
    Key key;
    PadButton pad;
    const char* logged;
  };
  // Each case stores something Load must turn down. The key and pad listed are the action's
  // defaults, since a refused entry leaves them in force.
  const Case cases[] = {
      {"an unknown name", [](SavedPrefs& p) { p.SetString("Bind_Fire_Key", "Banana"); }, Action::Fire, Key::F,
       PadButton::X, "Bind_Fire_Key holds no known name ('Banana'); F kept"},
      {"another type", [](SavedPrefs& p) { p.SetInt("Bind_Launch_Key", 5); }, Action::Launch, Key::Space, PadButton::Y,
       "Bind_Launch_Key holds no name (a value of another type, or empty); Space kept"},
      {"a key the menus keep", [](SavedPrefs& p) { p.SetString("Bind_Confirm_Key", "Up"); }, Action::Confirm,
       Key::Enter, PadButton::A, "Bind_Confirm_Key names Up, which Confirm cannot use; Enter kept"},
      {"an unknown pad button", [](SavedPrefs& p) { p.SetString("Bind_Pause_Pad", "Z"); }, Action::Pause,
       Key::Escape, PadButton::B, "Bind_Pause_Pad holds no known name ('Z'); B kept"},
      {"two actions on one key", [](SavedPrefs& p) {
         // Q is already shock's default, so only fire falls back, to F, and a single line is
         // logged for the pair.
         p.SetString("Bind_Fire_Key", "Q");
         p.SetString("Bind_Shock_Key", "Q");
       }, Action::Fire, Key::F, PadButton::X, "Bind_Fire_Key names Q, also stored for another action; F used"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The store is never opened on a folder, so each case begins empty and holds only what its
    // function puts in.
    SavedPrefs prefs;
    c.store(prefs);
    Log::Capture log;
    Input in;
    in.Bindings().Load(prefs);
    EXPECT_EQ(in.Bindings().KeyOf(c.action), c.key);
    EXPECT_EQ(in.Bindings().PadOf(c.action), c.pad);
    EXPECT_TRUE(log.Contains(c.logged)) << (log.Lines().empty() ? "" : log.Lines()[0].text);
    // Exactly one line is allowed, so a bad entry may not cause further complaints about the other
    // bindings.
    EXPECT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0].level, Log::Level::Error);
  }
}

// [SECTION] capture

TEST(InputCaptureTest, TheAnsweringKeyIsSeenByNoReaderWhileItIsHeld) {
  Input in;
  in.BeginCapture();
  // A frame without any press must leave the capture waiting; only the Escape that follows may end
  // it.
  in.BeginFrame(1 / 60.f);
  EXPECT_TRUE(in.Capturing());
  in.SetKey(Key::Escape, true);
  in.BeginFrame(1 / 60.f);
  EXPECT_FALSE(in.Capturing());
  EXPECT_EQ(in.LastCaptured().kind, Input::Captured::Kind::Key);
  EXPECT_EQ(in.LastCaptured().key, Key::Escape);
  {
    // PassThrough acts for the length of this block. Even a reader that holds one must not see the
    // answering key, or Escape would also close the page that asked for it.
    const Input::PassThrough through(in);  // the widgets too
    EXPECT_FALSE(in.GetButtonDown("Cancel"));
    EXPECT_FALSE(in.GetKey(Key::Escape));
  }
  in.BeginFrame(1 / 60.f);
  EXPECT_FALSE(in.GetButton("Cancel")) << "still held: still unseen";
  // The release belongs to the swallowed press, so it must not be reported either. Only after it
  // does Escape count again.
  in.SetKey(Key::Escape, false);
  in.BeginFrame(1 / 60.f);
  EXPECT_FALSE(in.GetButtonUp("Cancel"));
  in.SetKey(Key::Escape, true);
  in.BeginFrame(1 / 60.f);
  EXPECT_TRUE(in.GetButtonDown("Cancel")) << "its next press counts";
}

// [SECTION] the controls page in the start menu

class ControlsPageTest : public EngineTest {
 protected:
  ControlsPageTest() {
    RegisterScenes(engine);
    engine.SetInputSource(&script);
    // Both settings are stored before the scene loads, so the menu starts past its first-start
    // steps and the main panel can be clicked.
    engine.Prefs().SetInt("PP_aggred", 1);
    engine.Prefs().SetString("GamerID", "Tester");
    engine.LoadScene(kMenuSceneName);
    Tick(2);
  }
  SceneObject* At(std::string_view path) {
    // The part before the first slash names a root object and the rest is looked up below it:
    // "MenuCanvas/Settings/Box" finds MenuCanvas, then "Settings/Box". Without a slash the root
    // itself is returned, and an unknown root gives null.
    const auto slash = path.find('/');
    SceneObject* root = engine.ActiveScene().FindByName(path.substr(0, slash));
    return slash == std::string_view::npos || !root ? root : root->Find(path.substr(slash + 1));
  }
  bool Shown(std::string_view path) {
    // An object that does not exist counts as not shown, just like a hidden one, so a misspelt
    // path also gives false.
    SceneObject* w = At(path);
    return w && w->ActiveInHierarchy();
  }
  void Click(std::string_view path) {
    SceneObject* w = At(path);
    // A failed assertion leaves only this helper; the test that called it goes on.
    ASSERT_TRUE(w && w->ActiveInHierarchy()) << path;
    const Canvas* canvas = nullptr;
    // The nearest canvas up the parent chain supplies the scale that turns the widget's box into
    // pixels.
    for (const SceneObject* o = w; o && !canvas; o = o->Parent()) canvas = o->Get<Canvas>();
    const Vec2 c = w->Get<UiRect>()->Box().Center() * canvas->ScaleFactor();
    // The y axis is flipped between the box and the script: on a screen 720 high, a centre at 100
    // is clicked at 620. The click is set for the next frame, which the ticks below then run.
    script.Click({c.x, engine.ScreenSize().y - c.y}, engine.FrameCount() + 1);
    Tick(3);
  }
  void Press(Key k) {
    script.TapKey(k, engine.FrameCount() + 1);
    Tick(3);
  }
  void Pad(PadButton b) {
    // Press and release are set in the same callback, so the input has to keep a press that is
    // over within one frame.
    script.At(engine.FrameCount() + 1, [b](Input& in) {
      in.SetPadButton(b, true);
      in.SetPadButton(b, false);
    });
    Tick(3);
  }
  std::string CellText(const char* cell) {
    // The cell and its caption must exist, since neither lookup is checked for null.
    return At(std::string("MenuCanvas/Settings/Controls/") + cell + "/Caption")->Get<UiText>()->text;
  }
  const InputBindings& Bindings() { return engine.GetInput().Bindings(); }
  SceneObject* Focus() { return engine.Events()->Selected(); }
  ScriptedInput script;
};

TEST_F(ControlsPageTest, TheWaitingCellTakesTheKeyAndTheKeyActsNowhereElse) {
  Click("MenuCanvas/MainPanel/Settings");
  Click("MenuCanvas/Settings/Box/Controls");
  ASSERT_TRUE(Shown("MenuCanvas/Settings/Controls"));
  EXPECT_FALSE(Shown("MenuCanvas/Settings/Box"));
  EXPECT_EQ(CellText("FireKey"), "F OR LEFT CTRL");

  Click("MenuCanvas/Settings/Controls/FireKey");
  EXPECT_EQ(CellText("FireKey"), "PRESS A KEY…");
  // Down normally moves the focus, so the selected object is noted here to show that the captured
  // key did not.
  SceneObject* focus = Focus();
  Press(Key::Down);  // an arrow for fire: bound, and the focus stays
  EXPECT_EQ(Bindings().KeyOf(Action::Fire), Key::Down);
  EXPECT_EQ(CellText("FireKey"), "DOWN");
  EXPECT_EQ(Focus(), focus);
  // The page stores a binding as soon as it is made, with no separate step to save it.
  EXPECT_EQ(engine.Prefs().GetString("Bind_Fire_Key"), "Down");

  Click("MenuCanvas/Settings/Controls/ShockKey");
  Press(Key::Space);  // launch's key: the two trade places, on both rows
  EXPECT_EQ(CellText("ShockKey"), "SPACE");
  EXPECT_EQ(CellText("LaunchKey"), "Q");
  EXPECT_EQ(engine.Prefs().GetString("Bind_Launch_Key"), "Q");

  Click("MenuCanvas/Settings/Controls/BackKey");
  Press(Key::Escape);  // back may take Escape: it stays, and the page stays open
  EXPECT_TRUE(Shown("MenuCanvas/Settings/Controls"));
  EXPECT_EQ(Bindings().KeyOf(Action::Back), Key::Escape);

  Click("MenuCanvas/Settings/Controls/ConfirmKey");
  Press(Key::Escape);  // for confirm, Escape gives up the wait
  EXPECT_TRUE(Shown("MenuCanvas/Settings/Controls"));
  EXPECT_EQ(Bindings().KeyOf(Action::Confirm), Key::Enter);
  EXPECT_EQ(CellText("ConfirmKey"), "ENTER");

  Click("MenuCanvas/Settings/Controls/ConfirmKey");
  Press(Key::F3);  // kept for the window: refused, and the cell waits on
  EXPECT_EQ(CellText("ConfirmKey"), "PRESS A KEY…");
  // The status line tells the player why the key was refused, while the cell goes on waiting for
  // another.
  EXPECT_NE(At("MenuCanvas/Settings/Controls/Status")->Get<UiText>()->text.find("KEPT"), std::string::npos);
  // Enter also presses the focused cell. If it got through, the cell would start waiting again and
  // the caption would not read ENTER.
  Press(Key::Enter);  // its own key again: the Enter presses nothing else
  EXPECT_EQ(CellText("ConfirmKey"), "ENTER");
  // Only confirm is back at its own key; fire, shock and launch still hold the changes made above.
  EXPECT_FALSE(Bindings().Defaults());

  Click("MenuCanvas/Settings/Controls/PauseKey");
  Pad(PadButton::B);  // a pad button gives up a key's wait, and does not go back
  EXPECT_TRUE(Shown("MenuCanvas/Settings/Controls"));
  EXPECT_EQ(Bindings().KeyOf(Action::Pause), Key::Escape);

  Click("MenuCanvas/Settings/Controls/FirePad");
  EXPECT_EQ(CellText("FirePad"), "PRESS A BUTTON…");
  Pad(PadButton::B);  // pause's and back's button: pause moves to X, back may share with fire
  EXPECT_TRUE(Shown("MenuCanvas/Settings/Controls"));
  EXPECT_EQ(CellText("FirePad"), "PAD B");
  EXPECT_EQ(CellText("PausePad"), "PAD X") << "moved, pause no longer has Start beside it";
  EXPECT_EQ(Bindings().PadOf(Action::Back), PadButton::B);

  Click("MenuCanvas/Settings/Controls/Reset");
  EXPECT_TRUE(Bindings().Defaults());
  EXPECT_EQ(CellText("ShockKey"), "Q");
  // Reset writes the defaults to the store too, or fire's pad B would return at the next start.
  EXPECT_EQ(engine.Prefs().GetString("Bind_Fire_Pad"), "X");

  Press(Key::Escape);  // not waiting: back closes the page, to the settings
  EXPECT_FALSE(Shown("MenuCanvas/Settings/Controls"));
  EXPECT_TRUE(Shown("MenuCanvas/Settings/Box"));
  // Closing the page gives the focus back to the control that opened it, so the keyboard and pad
  // can carry on from there.
  EXPECT_EQ(Focus(), At("MenuCanvas/Settings/Box/Controls"));
  Press(Key::Escape);
  EXPECT_FALSE(Shown("MenuCanvas/Settings"));
  EXPECT_FALSE(Shown("MenuCanvas/QuitQuestion")) << "one Escape, one panel";
}

TEST_F(ControlsPageTest, TheKeysAndThePadAloneRebindToo) {
  Click("MenuCanvas/MainPanel/Settings");
  Click("MenuCanvas/Settings/Box/Controls");
  // The page has to choose a first cell by itself, as a player without a mouse has no other way
  // in.
  ASSERT_EQ(Focus(), At("MenuCanvas/Settings/Controls/SteerLeftKey"));
  Press(Key::Enter);
  EXPECT_EQ(CellText("SteerLeftKey"), "PRESS A KEY…");
  Press(Key::J);
  EXPECT_EQ(Bindings().KeyOf(Action::SteerLeft), Key::J);
  // If the wait were still on, Right would be bound to steering instead of moving the focus to the
  // pad cell beside it.
  Press(Key::Right);  // the focus moves again once the wait is over
  ASSERT_EQ(Focus(), At("MenuCanvas/Settings/Controls/SteerLeftPad"));
  // Pad A is confirm's default, so it presses the focused cell. That same press must not be taken
  // as the answer; the trigger after it is.
  Pad(PadButton::A);
  EXPECT_EQ(CellText("SteerLeftPad"), "PRESS A BUTTON…");
  Pad(PadButton::LeftTrigger);
  EXPECT_EQ(Bindings().PadOf(Action::SteerLeft), PadButton::LeftTrigger);
  EXPECT_EQ(engine.Prefs().GetString("Bind_SteerLeft_Pad"), "LeftTrigger");
  Pad(PadButton::B);  // back, by the pad
  EXPECT_FALSE(Shown("MenuCanvas/Settings/Controls"));
}

TEST_F(ControlsPageTest, ARebindingCountsInTheMenusAtOnce) {
  // The binding is changed directly, not through the page, to show that the menus ask the bindings
  // at each press and keep no Escape of their own.
  engine.GetInput().Bindings().BindKey(Action::Back, Key::Backspace);
  Click("MenuCanvas/MainPanel/Settings");
  Press(Key::Escape);
  EXPECT_TRUE(Shown("MenuCanvas/Settings")) << "Escape is no longer back";
  Press(Key::Backspace);
  EXPECT_FALSE(Shown("MenuCanvas/Settings"));
}

// [SECTION] the run and its hints

TEST_F(RunTest, TheRunPausesOnTheReboundKeyOnly) {
  Load();
  engine.GetInput().Bindings().BindKey(Action::Pause, Key::P);
  // The old key is tried first, while the run is going, so a pause it caused would show at once.
  script.TapKey(Key::Escape, engine.FrameCount() + 1);
  Tick(2);
  EXPECT_FALSE(C().isPaused);
  script.TapKey(Key::P, engine.FrameCount() + 1);
  Tick(2);
  EXPECT_TRUE(C().isPaused);
  // The rebound key must also end the pause, so both directions follow the binding.
  script.TapKey(Key::P, engine.FrameCount() + 1);
  Tick(2);
  EXPECT_FALSE(C().isPaused);
}

TEST_F(ControlsPageTest, TheTutorialPagesNameTheKeysBoundNow) {
  engine.Prefs().SetInt("hasTuitorials", 1);
  engine.GetInput().Bindings().BindKey(Action::SteerLeft, Key::J);
  engine.GetInput().Bindings().BindPad(Action::SteerRight, PadButton::RightTrigger);
  engine.LoadScene(run_tuning::kSceneName);
  // Waits up to 600 ticks, about ten seconds, for the tutorial and stops as soon as it shows. The
  // assertion after the loop catches a screen that never came.
  for (int i = 0; i < 600 && !Shown("TutorialCanvas/Screen"); ++i) Tick();
  ASSERT_TRUE(Shown("TutorialCanvas/Screen/Box/Page0"));
  auto line = [&](const char* name) { return At(std::string("TutorialCanvas/Screen/Box/Page0/") + name)->Get<UiText>()->text; };
  // Steer left shows J alone because its alternate A went with the rebinding, while steer right
  // still lists both of its keys.
  EXPECT_EQ(line("Line1"), "or J / Right or D, the stick,");
  EXPECT_EQ(line("Line2"), "or d-pad left / pad right trigger.");
  // The page is already open here, so its text has to be filled again while it shows, not just
  // when it opens.
  engine.GetInput().Bindings().Reset();  // while the page shows
  Tick();
  EXPECT_EQ(line("Line1"), "or Left or A / Right or D, the stick,");
  EXPECT_EQ(line("Line2"), "or d-pad left / d-pad right.");
}

TEST(KeyHintTextTest, HintsNameTheKeysBoundNow) {
  InputBindings b;
  // Nothing is no action, so its placeholder must come through as written instead of vanishing or
  // stopping the fill.
  const std::string pattern = "Hold FIRE ({key:Fire}, {pad:Fire}); {key:Nothing} {pad:Pause}";
  EXPECT_EQ(KeyHintText::Fill(pattern, b), "Hold FIRE (F or Left Ctrl, pad X); {key:Nothing} pad B or pad Start");
  b.BindKey(Action::Fire, Key::G);
  // An opening brace that is never closed is copied as it stands, and the hint before it is still
  // filled. Fire reads G alone, since the binding dropped Left Ctrl.
  EXPECT_EQ(KeyHintText::Fill("{key:Fire} {unclosed", b), "G {unclosed");
}

}  // namespace
