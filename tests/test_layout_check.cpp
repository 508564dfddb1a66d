// The layout check on a small canvas of known faults: each fault is named once, a clean control not.
#include "tests/test_support.h"
#include "app/layout_check.h"
#include "core/canvas.h"
#include "core/ui_button.h"
#include "core/ui_image.h"
#include "core/ui_rect.h"
#include "core/ui_text.h"
#include "platform/gl/gl_font.h"

namespace {

class LayoutCheckTest : public EngineTest {
 protected:
  LayoutCheckTest() {
    engine.SetScreenSize({1280, 720});
    engine.SetReservedStrips({50, 0});  // a banner along the bottom
    canvas = &Make("Canvas");
    canvas->Add<Canvas>();
    canvas->Add<UiRect>();
  }
  UiButton& Control(const char* name, Vec2 at, Vec2 size = {160, 60}) {
    SceneObject& o = Make(name, canvas);
    o.Add<UiRect>().Place({0, 0}, at, size);
    o.Add<UiImage>();
    return o.Add<UiButton>();
  }
  UiText& Text(SceneObject& parent, const char* name, Vec2 size, const char* text, float fontSize) {
    SceneObject& o = Make(name, &parent);
    o.Add<UiRect>().Place({0.5f, 0.5f}, {0, 0}, size);
    auto& t = o.Add<UiText>();
    t.text = text;
    t.fontSize = fontSize;
    return t;
  }
  std::vector<std::string> Problems() {
    Tick();
    GlFont font;
    EXPECT_TRUE(font.Pack("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"));
    return LayoutCheck::Problems(engine, font, "fixture");
  }

  SceneObject* canvas = nullptr;
};

TEST_F(LayoutCheckTest, NamesEachFaultOfAScreenAndNothingOfAClearControl) {
  // The canvas lays out above the strip: y 0 is the banner's top edge.
  Control("Left", {300, 400});
  Control("Right", {380, 420});  // 80 units over Left
  Text(Control("Small", {700, 400}).Owner(), "Caption", {150, 50}, "GO", 9);
  Control("Low", {900, 10}, {160, 80});    // its lower half in the banner's strip
  Control("Away", {1300, 400});            // beyond the right edge
  Text(Control("Wide", {700, 250}).Owner(), "Caption", {150, 50}, "A CAPTION FAR TOO LONG", 30);
  Text(Control("Clean", {1000, 300}).Owner(), "Caption", {150, 50}, "PLAY", 28);

  const std::vector<std::string> lines = Problems();
  struct Case {
    const char* object;
    const char* fault;  // nullptr: nothing to say of it
  };
  const Case cases[] = {
      {"Canvas/Left ", "overlaps Canvas/Right"},
      {"Canvas/Small/Caption ", "under 12 px"},
      {"Canvas/Low ", "lies under a banner"},
      {"Canvas/Away ", "lies off screen"},
      {"Canvas/Wide/Caption ", "px wide in a box of"},
      {"Canvas/Clean", nullptr},
  };
  for (const Case& c : cases) {
    int named = 0, faulted = 0;
    for (const std::string& line : lines)
      if (line.find(c.object) != std::string::npos) {
        ++named;
        if (c.fault && line.find(c.fault) != std::string::npos) ++faulted;
      }
    if (c.fault) {
      EXPECT_EQ(faulted, 1) << c.object << c.fault;
      EXPECT_EQ(named, 1) << c.object << ": one fault, one line";
    } else {
      EXPECT_EQ(named, 0) << c.object << " is clear";
    }
  }
  EXPECT_EQ(lines.size(), std::size(cases) - 1);
}

}  // namespace
