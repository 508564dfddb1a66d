// Widget model and the event system: fills, clicks, hits, selection, text entry.
#include "tests/test_support.h"

#include <functional>

#include "core/camera.h"
#include "core/camera_framing.h"
#include "core/canvas.h"
#include "core/event_system.h"
#include "core/input.h"
#include "core/scripted_input.h"
#include "core/ui_button.h"
#include "core/ui_image.h"
#include "core/ui_input_field.h"
#include "core/ui_modal.h"
#include "core/ui_press_guard.h"
#include "core/ui_rect.h"
#include "core/ui_slider.h"

namespace {

// Values are held between 0 and 1. NaN has to be turned into 0 explicitly, since it compares false
// with both limits and would slip through a plain comparison.
TEST(WidgetModel, ImageFillIsClamped) {
  UiImage image;
  struct Case {
    float set, read;
  };
  for (const Case& c : {Case{0.5f, 0.5f}, Case{-1, 0}, Case{3, 1}, Case{NAN, 0}, Case{1, 1}}) {
    image.SetFillAmount(c.set);
    EXPECT_EQ(image.FillAmount(), c.read) << c.set;
  }
}

// Only a change of the stored value notifies: 0.4 does, the same 0.4 again does not, and 7 is
// stored as 1 and does. That makes two.
TEST(WidgetModel, SliderClampsAndNotifiesOnChange) {
  UiSlider bar;
  int changes = 0;
  bar.onValueChanged.Add([&] { ++changes; });
  bar.SetValue(0.4f);
  bar.SetValue(0.4f);
  bar.SetValue(7);
  EXPECT_EQ(bar.Value(), 1);
  EXPECT_EQ(changes, 2);
}

// "Zé" is two characters in three bytes, so two more fit under the limit of 4 and "bra!" is cut to
// "br". Removing the é must take both its bytes, or half a character would remain.
TEST(WidgetModel, InputFieldLimitsCharactersNotBytes) {
  UiInputField field;
  field.characterLimit = 4;
  field.Type("Zé");
  field.Type("bra!");
  EXPECT_EQ(field.Text(), "Zébr");
  field.Backspace();
  field.Backspace();
  EXPECT_EQ(field.Text(), "Zé");
  field.Backspace();
  EXPECT_EQ(field.Text(), "Z");
}

TEST(WidgetModel, InputFieldEditsWholeCodePointsAndStoresOnlyValidText) {
  UiInputField field;
  field.characterLimit = 5;
  // Three code points in eight bytes, since the car alone takes four. Two places are left, so
  // "Жук!" is cut after "Жу".
  field.Type("Ωμ🚗");
  field.Type("Жук!");  // cut at the limit, in code points
  EXPECT_EQ(field.Text(), "Ωμ🚗Жу");
  for (const char* left : {"Ωμ🚗Ж", "Ωμ🚗", "Ωμ", "Ω", ""}) {
    field.Backspace();
    EXPECT_EQ(field.Text(), left);
  }
  field.Backspace();  // nothing left: no harm
  EXPECT_EQ(field.Text(), "");

  // Zero means no limit here: the five code points that follow are all kept.
  field.characterLimit = 0;
  Log::Capture log;
  field.Type("A\xE2\x80");  // cut short by the end of the typed text
  field.Type("\xC0\xAF\tb\n");  // overlong bytes and control characters
  // The unfinished sequence E2 80 becomes one replacement character, while C0 and AF become one
  // each, which makes three. The tab and the line end are dropped without a replacement.
  EXPECT_EQ(field.Text(), "A\uFFFD\uFFFD\uFFFDb");
  EXPECT_TRUE(log.Contains("not valid UTF-8"));
  // The first Backspace takes the b, the second a whole replacement character of three bytes.
  field.Backspace();
  field.Backspace();
  EXPECT_EQ(field.Text(), "A\uFFFD\uFFFD");
  field.SetText("Zo\xFF\xFE");
  EXPECT_EQ(field.Text(), "Zo\uFFFD\uFFFD");
}

// Builds a small canvas whose button counts its presses, releases and clicks, and feeds the engine
// from a script. Script entries name absolute frames, so they have to be queued before Tick
// reaches that frame.
class WidgetTest : public EngineTest {
 protected:
  // A 1280×720 canvas; a button centred at (200, 100) canvas units; a panel above it on top.
  WidgetTest() {
    auto& system = Make("EventSystem");
    events = &system.Add<EventSystem>();
    canvas = &Make("Canvas");
    canvas->Add<Canvas>();
    canvas->Add<UiRect>();
    buttonObject = &Make("Button", canvas);
    // Centre (200, 100) and size 160 by 80 cover x from 120 to 280 and y from 60 to 140 in canvas
    // units.
    buttonObject->Add<UiRect>().Place({0, 0}, {200, 100}, {160, 80});
    buttonObject->Add<UiImage>();
    button = &buttonObject->Add<UiButton>();
    button->onClick.Add([this] { ++clicks; });
    button->onPressed.Add([this] { ++presses; });
    button->onReleased.Add([this] { ++releases; });
    auto& label = Make("Label", buttonObject);
    // The label covers the whole button, so clicks on the button also land on this child.
    label.Add<UiRect>().Stretch();
    engine.SetInputSource(&script);
  }
  // Screen pixels (origin top-left) of a canvas point (origin bottom-left).
  static Vec2 Pixels(Vec2 canvasPoint) { return {canvasPoint.x, 720 - canvasPoint.y}; }

  ScriptedInput script;
  EventSystem* events = nullptr;
  SceneObject* canvas = nullptr;
  SceneObject* buttonObject = nullptr;
  UiButton* button = nullptr;
  int clicks = 0, presses = 0, releases = 0;
};

TEST_F(WidgetTest, ClickOnAButtonAndOnItsLabel) {
  // The two clicks are three frames apart, so that the first is released before the second goes
  // down.
  script.Click(Pixels({200, 100}), 2);
  script.Click(Pixels({270, 130}), 5);  // near the corner, over the label child
  Tick(8);
  EXPECT_EQ(clicks, 2);
  EXPECT_EQ(presses, 2);
  EXPECT_EQ(releases, 2);
  // The selection goes to the button itself, even when the click landed on its label.
  EXPECT_EQ(events->Selected(), buttonObject);
}

// The release is reported to the button that was pressed, wherever the pointer is by then. A click
// also needs the pointer to be over that button.
TEST_F(WidgetTest, ReleaseAwayFromTheButtonDoesNotClick) {
  script.At(2, [](Input& in) { in.SetPointer(Pixels({200, 100}), true); });
  script.At(4, [](Input& in) { in.SetPointer(Pixels({600, 400}), false); });
  Tick(6);
  EXPECT_EQ(presses, 1);
  EXPECT_EQ(releases, 1);
  EXPECT_EQ(clicks, 0);
}

// Three rounds of four ticks share one frame count, which is why the clicks are set for frames 2,
// 6 and 10. Only the last one, with the button enabled and the panel gone, gets through.
TEST_F(WidgetTest, DisabledOrCoveredButtonsTakeNoClick) {
  button->interactable = false;
  script.Click(Pixels({200, 100}), 2);
  Tick(4);
  EXPECT_EQ(clicks, 0);
  button->interactable = true;
  auto& panel = Make("Panel", canvas);  // drawn after the button: on top of it
  panel.Add<UiRect>().Stretch();
  panel.Add<UiImage>();
  script.Click(Pixels({200, 100}), 6);
  Tick(4);
  EXPECT_EQ(clicks, 0);
  panel.SetActive(false);
  script.Click(Pixels({200, 100}), 10);
  Tick(4);
  EXPECT_EQ(clicks, 1);
}

TEST_F(WidgetTest, SubmitClicksTheSelectedButton) {
  events->SetSelected(buttonObject);
  script.TapButton("Submit", 2);
  Tick(3);
  EXPECT_EQ(clicks, 1);
}

TEST_F(WidgetTest, UnderAnInputHoldTheWidgetsStillAnswerButBehavioursSeeNothing) {
  // Counts the frames in which an ordinary behaviour sees Submit or the pointer go down.
  class Watcher : public Behaviour {
   public:
    int submits = 0, pointers = 0;
    void OnFrame() override {
      submits += GetInput().GetButtonDown("Submit");
      pointers += GetInput().PointerDown();
    }
  };
  auto& watcher = Make("Watcher").Add<Watcher>();
  // From here on the input is kept from behaviours, while the event system goes on reading it for
  // the widgets.
  engine.GetInput().Hold();
  script.Click(Pixels({200, 100}), 2);
  Tick(3);
  EXPECT_EQ(clicks, 1);
  events->SetSelected(buttonObject);
  script.TapButton("Submit", 5);
  // The Submit that releases the hold: the widget takes it, the behaviour does not see it that frame.
  button->onClick.Add([this] { engine.GetInput().Release(); });
  Tick(3);
  EXPECT_EQ(clicks, 2);
  EXPECT_EQ(watcher.submits, 0);
  EXPECT_EQ(watcher.pointers, 0);
  // The frame is taken from the current count because earlier ticks have used up the lower
  // numbers.
  script.TapButton("Submit", engine.FrameCount() + 1);
  Tick();
  EXPECT_EQ(watcher.submits, 1);  // after the hold, as ever
}

TEST_F(WidgetTest, HitsFollowTheCanvasScale) {
  engine.SetScreenSize({2560, 1440});  // twice the reference: the button doubles
  // The button's centre is now at (400, 200) pixels from the bottom left. Pixels() cannot be used,
  // since it assumes a screen 720 high.
  script.Click({400, 1440 - 200}, 2);
  Tick(4);
  EXPECT_EQ(clicks, 1);
}

// The usual scale is the geometric mean of both ratios to 1280×720: for 2560×1080 that is sqrt(2 ×
// 1.5) = 1.732, giving about 1478 by 624 units, which is enough. Where a side would fall below the
// minimum, the scale shrinks to fit it: 720 / 900 = 0.8 makes the portrait canvas 900 by 1600, and
// 500 / 600 makes the flat one 2880 by 600.
TEST_F(WidgetTest, AMinimumSizeScalesTheCanvasDownWhereTheScreenIsTooNarrowOrFlat) {
  Canvas& c = *canvas->Get<Canvas>();
  c.minimumSize = {900, 600};
  struct Case {
    const char* shape;
    Vec2 screen, size;  // canvas units
  };
  const Case cases[] = {
      {"the reference shape: unchanged", {1280, 720}, {1280, 720}},
      {"portrait: as wide as the minimum", {720, 1280}, {900, 1600}},
      {"21:9 at 2560x1080: tall enough already", {2560, 1080}, {2560 / 1.7320508f, 1080 / 1.7320508f}},
      {"very flat: as tall as the minimum", {2400, 500}, {2880, 600}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.shape);
    engine.SetScreenSize(k.screen);
    EXPECT_NEAR(c.Size().x, k.size.x, 0.5f);
    EXPECT_NEAR(c.Size().y, k.size.y, 0.5f);
    // Half a unit of tolerance above would let a canvas slightly below the minimum pass, so the
    // minimum is checked again with a much smaller one.
    EXPECT_GE(c.Size().x, 900 - 0.01f);
    EXPECT_GE(c.Size().y, 600 - 0.01f);
  }
}

// The screens' shapes the game is laid out for: a canvas matched to its short side turns with the
// screen, and a widget with a portrait placement takes it there and gives it back in landscape.
TEST_F(WidgetTest, ATallScreenTurnsTheCanvasAndTakesThePortraitPlacements) {
  Canvas& c = *canvas->Get<Canvas>();
  c.matchWidthOrHeight = 1;
  c.minimumSize = {1280, 720};
  c.portraitMinimumSize = {720, 960};
  UiRect& rect = *buttonObject->Get<UiRect>();
  rect.PlaceInPortrait({0.5f, 1}, {0, -100}, {300, 90});
  struct Case {
    const char* shape;
    Vec2 screen;
    float scale;
    UiBox box;  // canvas units
  };
  const Case cases[] = {
      {"1280x720", {1280, 720}, 1, {{120, 60}, {280, 140}}},
      {"1920x1080: by the height", {1920, 1080}, 1.5f, {{120, 60}, {280, 140}}},
      {"720x1280: the portrait place", {720, 1280}, 1, {{210, 1135}, {510, 1225}}},
      {"540x720: by the width, 720 x 960 units", {540, 720}, 0.75f, {{210, 815}, {510, 905}}},
      {"back to landscape", {1280, 720}, 1, {{120, 60}, {280, 140}}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.shape);
    engine.SetScreenSize(k.screen);
    EXPECT_NEAR(c.ScaleFactor(), k.scale, 1e-4f);
    const UiBox box = rect.Box();
    EXPECT_NEAR(box.min.x, k.box.min.x, 0.01f);
    EXPECT_NEAR(box.min.y, k.box.min.y, 0.01f);
    EXPECT_NEAR(box.max.x, k.box.max.x, 0.01f);
    EXPECT_NEAR(box.max.y, k.box.max.y, 0.01f);
  }
  // Without a portrait minimum, a landscape layout is scaled down whole, as before it had one.
  c.portraitMinimumSize = Vec2{0};
  engine.SetScreenSize({720, 1280});
  EXPECT_NEAR(c.ScaleFactor(), 720.0f / 1280.0f, 1e-4f);
}

TEST_F(WidgetTest, ACameraIsFramedAgainWhenTheScreenTurns) {
  SceneObject& eye = Make("Camera");
  eye.SetPosition({1, 2, 3});
  auto& lens = eye.Add<Camera>();
  lens.fieldOfView = 50;
  auto& framing = eye.Add<CameraFraming>();
  framing.portraitFieldOfView = 70;
  framing.movesInPortrait = true;
  framing.portraitPosition = {0, 5, -2};
  engine.SetScreenSize({1280, 720});
  Tick();
  EXPECT_FLOAT_EQ(lens.fieldOfView, 50);
  engine.SetScreenSize({720, 1280});
  Tick();
  EXPECT_FLOAT_EQ(lens.fieldOfView, 70);
  EXPECT_NEAR(eye.Position().y, 5, 1e-4f);
  engine.SetScreenSize({1920, 1080});
  Tick();
  EXPECT_FLOAT_EQ(lens.fieldOfView, 50);
  EXPECT_NEAR(eye.Position().x, 1, 1e-4f);
  EXPECT_NEAR(eye.Position().z, 3, 1e-4f);
}

TEST_F(WidgetTest, TypedTextGoesToTheFocusedField) {
  auto& fieldObject = Make("GamerID", canvas);
  fieldObject.Add<UiRect>().Place({0.5f, 0.5f}, {0, 0}, {400, 60});
  auto& field = fieldObject.Add<UiInputField>();
  int ended = 0;
  field.onEndEdit.Add([&] { ++ended; });
  // The field is anchored at the middle of the canvas, so its centre is (640, 360). The click
  // gives it the focus two frames before the text arrives.
  script.Click(Pixels({640, 360}), 2);
  script.At(4, [](Input& in) { in.TypeText("Ace"); });
  script.TapKey(Key::Backspace, 5);
  script.TapButton("Submit", 6);
  Tick(8);
  EXPECT_EQ(field.Text(), "Ac");
  EXPECT_EQ(ended, 1);
  EXPECT_FALSE(field.Focused());
  EXPECT_EQ(clicks, 0);  // Submit ended the edit instead of clicking
}

TEST_F(WidgetTest, HeldButtonThatGoesInactiveRunsItsRelease) {
  struct Case {
    const char* how;
    std::function<void(bool)> show;
  };
  const Case cases[] = {
      {"its canvas deactivated", [this](bool on) { canvas->SetActive(on); }},
      {"its object deactivated", [this](bool on) { buttonObject->SetActive(on); }},
      {"the button disabled", [this](bool on) { button->SetEnabled(on); }},
  };
  Tick();  // the button on screen before the first press
  for (const Case& c : cases) {
    SCOPED_TRACE(c.how);
    clicks = presses = releases = 0;
    const std::uint64_t f = engine.FrameCount() + 1;
    script.At(f, [](Input& in) { in.SetPointer(Pixels({200, 100}), true); });
    script.At(f + 3, [](Input& in) { in.SetPointer(Pixels({200, 100}), false); });
    Tick(2);
    ASSERT_TRUE(button->Pressed());
    c.show(false);
    EXPECT_EQ(releases, 1);
    EXPECT_FALSE(button->Pressed());
    Tick(3);  // the pointer goes up over where it was
    c.show(true);
    Tick();
    EXPECT_EQ(presses, 1);
    EXPECT_EQ(releases, 1);
    EXPECT_EQ(clicks, 0);
    script.Click(Pixels({200, 100}), engine.FrameCount() + 1);
    Tick(3);
    EXPECT_EQ(clicks, 1);  // usable again
  }
}

// Shows `to` in the late frame once `from` has hidden, as a garage offers SELECT after a purchase.
class SwapOnLateFrame : public Behaviour {
 public:
  Ref<SceneObject> from, to;
  void OnLateFrame() override {
    if (from.Get() && to.Get() && !from.Get()->ActiveSelf()) to.Get()->SetActive(true);
  }
};

// A tap or key that went down before a panel was on screen was meant for what lay there before:
// the panel's controls take presses from the second frame after the one it showed in, and a
// guarded panel's once its guard has run out. Buttons pressed directly (as a replay presses its
// recorded ones) still click.
TEST_F(WidgetTest, APressFromBeforeAPanelShowedOrInsideItsGuardClicksNothing) {
  SceneObject& panel = Make("Panel", canvas);
  panel.Add<UiRect>().Stretch();
  SceneObject& offer = Make("Offer", &panel);
  offer.Add<UiRect>().Place({0, 0}, {640, 360}, {200, 80});
  int offers = 0;
  offer.Add<UiButton>().onClick.Add([&] { ++offers; });
  auto& guard = panel.Add<UiPressGuard>();
  panel.SetActive(false);
  struct Case {
    bool pointer;     // else Submit on the selected control
    float guardSeconds;
    int after;        // frames from the one the panel showed in to the one the press is seen in
    int clicks;
  };
  const Case cases[] = {
      {true, 0, 0, 0},     {true, 0, 1, 0},     {true, 0, 2, 1},      {false, 0, 0, 0},     {false, 0, 1, 0},
      {false, 0, 2, 1},    {true, 0.5f, 20, 0}, {true, 0.5f, 40, 1},  {false, 0.5f, 20, 0}, {false, 0.5f, 40, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << (c.pointer ? "pointer" : "Submit") << ", guard " << c.guardSeconds << " s, "
                                    << c.after << " frames after");
    guard.seconds = c.guardSeconds;
    offers = 0;
    const std::uint64_t shows = engine.FrameCount() + 1;
    script.At(shows, [&](Input&) {
      panel.SetActive(true);  // inside a frame, as a behaviour opens it
      events->SetSelected(&offer);
    });
    if (c.pointer)
      script.Click(Pixels({640, 360}), shows + static_cast<std::uint64_t>(c.after));
    else
      script.TapButton("Submit", shows + static_cast<std::uint64_t>(c.after));
    Tick(c.after + 3);
    EXPECT_EQ(offers, c.clicks);
    panel.SetActive(false);
    Tick();
  }
  // Held back, Submit still belongs to the panel: what watches that key behind it leaves it alone.
  guard.seconds = 0.5f;
  script.At(engine.FrameCount() + 1, [&](Input&) {
    panel.SetActive(true);
    events->SetSelected(&offer);
  });
  script.TapButton("Submit", engine.FrameCount() + 5);
  offers = 0;
  Tick(5);
  EXPECT_TRUE(events->SubmitTaken());
  EXPECT_EQ(offers, 0);
  offer.Get<UiButton>()->Click();
  EXPECT_EQ(offers, 1);
}

// Five buttons in a cross on a 1280×720 canvas, each noting its clicks.
class FocusTest : public EngineTest {
 protected:
  FocusTest() {
    events = &Make("EventSystem").Add<EventSystem>();
    canvas = &Make("Canvas");
    canvas->Add<Canvas>();
    canvas->Add<UiRect>();
    struct Spot {
      const char* name;
      float x, y;
    };
    // Canvas y grows upwards, so Top at 520 is above the middle row at 360. Reading order goes
    // down the rows and from left to right within a row: Top, Left, Mid, Right, Bottom.
    for (const Spot& s : {Spot{"Top", 640, 520}, Spot{"Left", 400, 360}, Spot{"Mid", 640, 360}, Spot{"Right", 880, 360},
                          Spot{"Bottom", 640, 200}})
      AddButton(s.name, {s.x, s.y});
    engine.SetInputSource(&script);
  }
  // The name is copied into the listener as a string, because callers may pass the characters of a
  // temporary that is gone before the click.
  UiButton& AddButton(const char* name, Vec2 at) {
    auto& o = Make(name, canvas);
    o.Add<UiRect>().Place({0, 0}, at, {160, 60});
    o.Add<UiImage>();
    auto& b = o.Add<UiButton>();
    b.onClick.Add([this, n = std::string(name)] { clicked.push_back(n); });
    return b;
  }
  SceneObject* At(const char* name) const { return canvas->FindChild(name); }
  std::string SelectedName() const {
    const SceneObject* s = events->Selected();
    return s ? s->Name() : "none";
  }
  // Input goes down in the next frame and up in the one after.
  void Press(void (*down)(Input&), void (*up)(Input&)) {
    // Three ticks cover the press, the release and one idle frame. The next Press therefore starts
    // from a key that is up, and the hold is far too short to repeat.
    const std::uint64_t f = engine.FrameCount() + 1;
    script.At(f, down);
    script.At(f + 1, up);
    Tick(3);
  }

  ScriptedInput script;
  EventSystem* events = nullptr;
  SceneObject* canvas = nullptr;
  std::vector<std::string> clicked;
};

// One input to try, with its name for failure messages. Plain function pointers are enough because
// none of the lambdas captures anything.
struct Move {
  const char* input;
  void (*down)(Input&);
  void (*up)(Input&);
};
const Move kDownArrow{"Down arrow", [](Input& in) { in.SetKey(Key::Down, true); }, [](Input& in) { in.SetKey(Key::Down, false); }};
const Move kUpArrow{"Up arrow", [](Input& in) { in.SetKey(Key::Up, true); }, [](Input& in) { in.SetKey(Key::Up, false); }};
const Move kLeftArrow{"Left arrow", [](Input& in) { in.SetKey(Key::Left, true); }, [](Input& in) { in.SetKey(Key::Left, false); }};
const Move kRightArrow{"Right arrow", [](Input& in) { in.SetKey(Key::Right, true); },
                       [](Input& in) { in.SetKey(Key::Right, false); }};
const Move kPadDown{"d-pad down", [](Input& in) { in.SetPadButton(PadButton::DpadDown, true); },
                    [](Input& in) { in.SetPadButton(PadButton::DpadDown, false); }};
const Move kPadLeft{"d-pad left", [](Input& in) { in.SetPadButton(PadButton::DpadLeft, true); },
                    [](Input& in) { in.SetPadButton(PadButton::DpadLeft, false); }};
// The stick is slightly off its axis on purpose: the larger part decides, so this counts as down,
// with negative y pointing downwards.
const Move kStickDown{"stick down", [](Input& in) { in.SetPadStick({0.1f, -0.9f}); }, [](Input& in) { in.SetPadStick({0, 0}); }};
const Move kStickRight{"stick right", [](Input& in) { in.SetPadStick({0.8f, 0.2f}); }, [](Input& in) { in.SetPadStick({0, 0}); }};
const Move kStickNudge{"stick inside its dead zone", [](Input& in) { in.SetPadStick({0, -0.3f}); },
                       [](Input& in) { in.SetPadStick({0, 0}); }};
const Move kTab{"Tab", [](Input& in) { in.SetKey(Key::Tab, true); }, [](Input& in) { in.SetKey(Key::Tab, false); }};
const Move kShiftTab{"Shift+Tab",
                     [](Input& in) {
                       // Shift goes down in the same frame as Tab, so the move must look at Shift
                       // as held at that moment.
                       in.SetKey(Key::LeftShift, true);
                       in.SetKey(Key::Tab, true);
                     },
                     [](Input& in) {
                       in.SetKey(Key::Tab, false);
                       in.SetKey(Key::LeftShift, false);
                     }};

TEST_F(FocusTest, MovesGoToTheNearestButtonThatWayOrInReadingOrder) {
  struct Case {
    const char* from;
    Move move;
    const char* to;
  };
  // Arrows, d-pad and stick stop at the edge, so Down on Bottom stays there. Tab goes round
  // instead: from Bottom to Top, and with Shift from Top to Bottom. A stick inside its dead zone
  // moves nothing.
  const Case cases[] = {
      {"Top", kDownArrow, "Mid"},    {"Top", kPadDown, "Mid"},        {"Top", kStickDown, "Mid"},
      {"Mid", kDownArrow, "Bottom"}, {"Mid", kUpArrow, "Top"},        {"Mid", kLeftArrow, "Left"},
      {"Mid", kRightArrow, "Right"}, {"Mid", kStickRight, "Right"},   {"Right", kPadLeft, "Mid"},
      {"Bottom", kDownArrow, "Bottom"}, {"Left", kLeftArrow, "Left"}, {"Top", kStickNudge, "Top"},
      {"Top", kTab, "Left"},         {"Right", kTab, "Bottom"},       {"Bottom", kTab, "Top"},
      {"Top", kShiftTab, "Bottom"},  {"Left", kShiftTab, "Top"},
  };
  for (const Case& c : cases) {
    // Each row sets its own start, so a wrong move in one does not carry over to the next.
    events->SetSelected(At(c.from));
    Press(c.move.down, c.move.up);
    EXPECT_EQ(SelectedName(), c.to) << c.move.input << " from " << c.from;
  }
}

TEST_F(FocusTest, MovesPassOverButtonsThatCannotBeUsed) {
  struct Case {
    const char* how;
    void (*hide)(SceneObject&, bool);
  };
  const Case cases[] = {
      {"not interactable", [](SceneObject& o, bool hide) { o.Get<UiButton>()->interactable = !hide; }},
      {"inactive", [](SceneObject& o, bool hide) { o.SetActive(!hide); }},
      {"disabled", [](SceneObject& o, bool hide) { o.Get<UiButton>()->SetEnabled(!hide); }},
  };
  for (const Case& c : cases) {
    c.hide(*At("Mid"), true);
    events->SetSelected(At("Top"));
    Press(kDownArrow.down, kDownArrow.up);
    // Left and Right are 288 units from Top, centre to centre, and Bottom is 320. Bottom still
    // wins, so being straight below counts for more than plain distance.
    EXPECT_EQ(SelectedName(), "Bottom") << c.how;
    Press(kTab.down, kTab.up);  // reading order: Bottom, then round to Top
    EXPECT_EQ(SelectedName(), "Top") << c.how;
    // Mid is put back so that the next case hides it in its own way alone.
    c.hide(*At("Mid"), false);
  }
}

// The arrow only moves the selection; the single entry in the list shows that nothing was clicked
// on the way.
TEST_F(FocusTest, SubmitPressesTheButtonTheArrowsReached) {
  events->SetSelected(At("Top"));
  Press(kDownArrow.down, kDownArrow.up);
  script.TapButton("Submit", engine.FrameCount() + 1);
  Tick(2);
  EXPECT_EQ(clicked, (std::vector<std::string>{"Mid"}));
}

TEST_F(FocusTest, HeldDirectionRepeatsAfterADelayOnRealTime) {
  // Leaves only the column of rows made below, so that each move has one clear target.
  for (const char* name : {"Top", "Left", "Mid", "Right", "Bottom"}) At(name)->SetActive(false);
  for (int i = 0; i < 6; ++i) AddButton(("Row" + std::to_string(i)).c_str(), {100, 650 - 100.0f * static_cast<float>(i)});
  // With game time stopped, a repeat that counted scaled time would never come.
  engine.SetTimeScale(0);  // a pause menu
  events->SetSelected(At("Row0"));
  Tick();
  const std::uint64_t f = engine.FrameCount() + 1;
  script.At(f, [](Input& in) { in.SetKey(Key::Down, true); });
  script.At(f + 40, [](Input& in) { in.SetKey(Key::Down, false); });
  // Moves fall at frames 0, 30 and 36 of the hold; the next would be at 42, but the key goes up at
  // 40. The checks at 27, 33 and 39 lie three frames from the nearest move, so an error of one
  // frame in the timing does not matter.
  struct Case {
    std::uint64_t frame;  // 60 frames a second from the press
    const char* selected;
  };
  // A move at the press, the next half a second later, then one every tenth of a second.
  for (const Case& c : {Case{f, "Row1"}, Case{f + 27, "Row1"}, Case{f + 33, "Row2"}, Case{f + 39, "Row3"},
                        Case{f + 90, "Row3"}}) {
    while (engine.FrameCount() < c.frame) Tick();
    EXPECT_EQ(SelectedName(), c.selected) << "frame " << c.frame - f << " of the hold";
  }
}

TEST_F(FocusTest, FirstSelectedTakesOverWhenNothingUsableIsSelected) {
  events->firstSelected = At("Right");
  // The press is spent on selecting Right; it does not also move on from there.
  Press(kDownArrow.down, kDownArrow.up);  // nothing selected yet
  EXPECT_EQ(SelectedName(), "Right");
  events->SetSelected(At("Top"));
  At("Top")->SetActive(false);  // its panel closed
  Press(kDownArrow.down, kDownArrow.up);
  EXPECT_EQ(SelectedName(), "Right");
  events->firstSelected = nullptr;  // nobody named: the keys leave the buttons alone
  events->SetSelected(At("Top"));
  Press(kDownArrow.down, kDownArrow.up);
  EXPECT_EQ(SelectedName(), "Top");
  events->SetSelected(nullptr);
  Press(kTab.down, kTab.up);
  EXPECT_EQ(SelectedName(), "none");

  auto& second = Make("SecondSystem");
  // Inactive before the system is added, so that firstSelected can be set before it opens. The
  // first system is closed before this one is shown.
  second.SetActive(false);
  auto& other = second.Add<EventSystem>();
  other.firstSelected = At("Left");
  events->Owner().SetActive(false);
  second.SetActive(true);
  // No tick lies in between: becoming active is enough to select the named object.
  EXPECT_EQ(other.Selected(), At("Left"));  // a system that opens with nothing selected
}

TEST_F(FocusTest, AModalKeepsTheFocusSubmitAndTabInsideItAndGivesTheFocusBack) {
  // The selection that the dialog has to remember; the tick lets the event system see it before
  // the dialog opens.
  events->SetSelected(At("Mid"));
  Tick();
  // A dialog over the panel, with two controls of its own.
  SceneObject& dialog = Make("Dialog", canvas);
  dialog.Add<UiRect>().Stretch();
  auto& modal = dialog.Add<UiModal>();
  for (const char* name : {"Yes", "No"}) {
    SceneObject& b = Make(name, &dialog);
    b.Add<UiRect>().Place({0, 0}, {name[0] == 'Y' ? 500.0f : 700.0f, 360}, {120, 60});
    // Capturing the pointer is enough here, since the names are string literals and outlive the
    // listeners.
    b.Add<UiButton>().onClick.Add([this, name] { clicked.emplace_back(name); });
  }
  // Set after the loop because the button has to exist before it can be found.
  modal.firstSelected = canvas->Find("Dialog/Yes");
  Tick();
  EXPECT_EQ(SelectedName(), "Yes");  // the dialog took the focus
  // The moves run one after another from wherever the last one ended, including Tab past the last
  // control, which has to go round within the dialog.
  for (const Move& m : {kUpArrow, kDownArrow, kLeftArrow, kTab, kTab, kShiftTab}) {
    Press(m.down, m.up);
    EXPECT_TRUE(SelectedName() == "Yes" || SelectedName() == "No") << m.input << " left the dialog";
  }
  // SetSelected may name a button behind the dialog, but the Submit that follows must not reach
  // it.
  events->SetSelected(At("Top"));  // even a selection set from outside
  script.TapButton("Submit", engine.FrameCount() + 1);
  Tick(2);
  EXPECT_TRUE(std::find(clicked.begin(), clicked.end(), "Top") == clicked.end());
  dialog.SetActive(false);
  Tick();
  EXPECT_EQ(SelectedName(), "Mid");  // back to what had it before the dialog
}

// The focused control hides, goes out of use or goes away while its screen still shows: the
// nearest usable control of that screen takes the focus, so that the arrows, Tab and Enter go on
// working (a BUY that gives way to SELECT). A whole screen closing leaves the keys alone.
TEST_F(FocusTest, AControlThatGoesHandsTheFocusToTheNearestShownOne) {
  struct Case {
    const char* how;
    std::function<void(SceneObject&)> lose;
    const char* to;
  };
  const Case cases[] = {
      {"hidden", [](SceneObject& o) { o.SetActive(false); }, "Top"},
      {"not interactable", [](SceneObject& o) { o.Get<UiButton>()->interactable = false; }, "Top"},
      {"disabled", [](SceneObject& o) { o.Get<UiButton>()->SetEnabled(false); }, "Top"},
      {"destroyed", [this](SceneObject& o) { engine.Destroy(o); }, "Top"},
      {"its whole screen closed", [this](SceneObject&) { canvas->SetActive(false); }, "Going"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.how);
    SceneObject& going = AddButton("Going", {640, 470}).Owner();  // nearer Top than Mid
    events->SetSelected(&going);
    Tick();
    c.lose(going);
    Tick(2);  // a destroyed object goes at the end of the frame
    EXPECT_EQ(SelectedName(), c.to);
    if (!canvas->ActiveSelf()) {
      canvas->SetActive(true);
      continue;
    }
    clicked.clear();
    Press(kDownArrow.down, kDownArrow.up);
    EXPECT_EQ(SelectedName(), "Mid");
    script.TapButton("Submit", engine.FrameCount() + 1);
    Tick(2);
    EXPECT_EQ(clicked, (std::vector<std::string>{"Mid"}));
    if (SceneObject* left = At("Going")) engine.Destroy(*left);
    Tick();
  }
  // A control that gives way to another in its place hands the focus to that one, even when the
  // other shows only later in the frame.
  SceneObject& buy = AddButton("Buy", {1100, 600}).Owner();
  SceneObject& select = AddButton("Select", {1100, 600}).Owner();
  select.SetActive(false);
  buy.Get<UiButton>()->onClick.Add([&] { buy.SetActive(false); });
  auto& swap = Make("Swap").Add<SwapOnLateFrame>();
  swap.from = buy;
  swap.to = select;
  events->SetSelected(&buy);
  Tick(2);
  clicked.clear();
  script.TapButton("Submit", engine.FrameCount() + 1);
  Tick(3);
  EXPECT_EQ(SelectedName(), "Select");
  script.TapButton("Submit", engine.FrameCount() + 1);
  Tick(2);
  EXPECT_EQ(clicked, (std::vector<std::string>{"Buy", "Select"}));
}

TEST_F(FocusTest, KeysReachATextFieldWhichTakesTextAtOnce) {
  SceneObject& o = Make("Name", canvas);
  // At y = 650 the field lies straight above Top at 520, so one Up reaches it.
  o.Add<UiRect>().Place({0, 0}, {640, 650}, {200, 50});
  auto& field = o.Add<UiInputField>();
  events->SetSelected(At("Top"));
  Press(kUpArrow.down, kUpArrow.up);
  ASSERT_EQ(SelectedName(), "Name");
  // Being selected by a key is enough to start the edit; no click or Submit is needed first.
  EXPECT_TRUE(field.Focused());
  script.At(engine.FrameCount() + 1, [](Input& in) { in.TypeText("Zoë"); });
  Tick(2);
  EXPECT_EQ(field.Text(), "Zoë");
  Press(kDownArrow.down, kDownArrow.up);  // ends the edit and moves on
  EXPECT_FALSE(field.Focused());
  EXPECT_EQ(SelectedName(), "Top");
}

}  // namespace
