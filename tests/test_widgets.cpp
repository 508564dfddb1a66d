// Widget model and the event system: fills, clicks, hits, selection, text entry.
#include "tests/test_support.h"
#include "core/canvas.h"
#include "core/event_system.h"
#include "core/input.h"
#include "core/scripted_input.h"
#include "core/ui_button.h"
#include "core/ui_image.h"
#include "core/ui_input_field.h"
#include "core/ui_rect.h"
#include "core/ui_slider.h"

namespace {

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
  field.Type("Ωμ🚗");
  field.Type("Жук!");  // cut at the limit, in code points
  EXPECT_EQ(field.Text(), "Ωμ🚗Жу");
  for (const char* left : {"Ωμ🚗Ж", "Ωμ🚗", "Ωμ", "Ω", ""}) {
    field.Backspace();
    EXPECT_EQ(field.Text(), left);
  }
  field.Backspace();  // nothing left: no harm
  EXPECT_EQ(field.Text(), "");

  field.characterLimit = 0;
  Log::Capture log;
  field.Type("A\xE2\x80");  // cut short by the end of the typed text
  field.Type("\xC0\xAF\tb\n");  // overlong bytes and control characters
  EXPECT_EQ(field.Text(), "A\uFFFD\uFFFD\uFFFDb");
  EXPECT_TRUE(log.Contains("not valid UTF-8"));
  field.Backspace();
  field.Backspace();
  EXPECT_EQ(field.Text(), "A\uFFFD\uFFFD");
  field.SetText("Zo\xFF\xFE");
  EXPECT_EQ(field.Text(), "Zo\uFFFD\uFFFD");
}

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
    buttonObject->Add<UiRect>().Place({0, 0}, {200, 100}, {160, 80});
    buttonObject->Add<UiImage>();
    button = &buttonObject->Add<UiButton>();
    button->onClick.Add([this] { ++clicks; });
    button->onPressed.Add([this] { ++presses; });
    button->onReleased.Add([this] { ++releases; });
    auto& label = Make("Label", buttonObject);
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
  script.Click(Pixels({200, 100}), 2);
  script.Click(Pixels({270, 130}), 5);  // near the corner, over the label child
  Tick(8);
  EXPECT_EQ(clicks, 2);
  EXPECT_EQ(presses, 2);
  EXPECT_EQ(releases, 2);
  EXPECT_EQ(events->Selected(), buttonObject);
}

TEST_F(WidgetTest, ReleaseAwayFromTheButtonDoesNotClick) {
  script.At(2, [](Input& in) { in.SetPointer(Pixels({200, 100}), true); });
  script.At(4, [](Input& in) { in.SetPointer(Pixels({600, 400}), false); });
  Tick(6);
  EXPECT_EQ(presses, 1);
  EXPECT_EQ(releases, 1);
  EXPECT_EQ(clicks, 0);
}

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

TEST_F(WidgetTest, HitsFollowTheCanvasScale) {
  engine.SetScreenSize({2560, 1440});  // twice the reference: the button doubles
  script.Click({400, 1440 - 200}, 2);
  Tick(4);
  EXPECT_EQ(clicks, 1);
}

TEST_F(WidgetTest, TypedTextGoesToTheFocusedField) {
  auto& fieldObject = Make("GamerID", canvas);
  fieldObject.Add<UiRect>().Place({0.5f, 0.5f}, {0, 0}, {400, 60});
  auto& field = fieldObject.Add<UiInputField>();
  int ended = 0;
  field.onEndEdit.Add([&] { ++ended; });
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

}  // namespace
