// SDL's keyboard and text events into the engine's Input while a field does and does not take text.
#include "tests/test_support.h"

#include <SDL.h>

#include <cstdio>

#include "core/input.h"
#include "platform/sdl/sdl_input.h"

namespace {

// Feeds hand-made SDL events through SdlInput into Input, so no window or real keyboard is needed.
// Tests call Frame before reading the result, since that is what begins an input frame with the
// events handled so far.
class SdlInputTest : public ::testing::Test {
 protected:
  SdlInputTest() { SDL_Init(SDL_INIT_EVENTS); }
  ~SdlInputTest() override { SDL_Quit(); }
  void Key(SDL_Scancode code, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.keysym.scancode = code;
    sdl.Handle(e, input, Vec2{1}, Vec2{1280, 720});
  }
  void Text(const char* utf8) {
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    // SDL keeps the text in a fixed array inside the event, so the copy is bounded by the array's
    // size and ends in a zero byte.
    std::snprintf(e.text.text, sizeof e.text.text, "%s", utf8);
    sdl.Handle(e, input, Vec2{1}, Vec2{1280, 720});
  }
  void Frame() { input.BeginFrame(1.0f / 60.0f); }

  Input input;
  SdlInput sdl;
};

// A was pressed before text entry began, so its release must still get through or it would stay
// held. D and Space go down during entry and act as text alone. The two text events join into one
// string for the frame.
TEST_F(SdlInputTest, WhileAFieldTakesTextLettersTypeAndDoNotPlay) {
  Key(SDL_SCANCODE_A, true);  // held for steering when the field takes the focus
  Frame();
  EXPECT_TRUE(input.GetKey(Key::A));
  sdl.SetTextEntry(true);
  Key(SDL_SCANCODE_A, false);
  Key(SDL_SCANCODE_D, true);
  Key(SDL_SCANCODE_SPACE, true);
  Text("d ");
  Text("Жук");
  Key(SDL_SCANCODE_BACKSPACE, true);
  Frame();
  EXPECT_EQ(input.TextTyped(), "d Жук");
  EXPECT_FALSE(input.GetKey(Key::A)) << "its release still counts";
  EXPECT_FALSE(input.GetKey(Key::D));
  EXPECT_FALSE(input.GetButton("Jump"));
  EXPECT_EQ(input.GetAxisRaw("Horizontal"), 0);
  EXPECT_TRUE(input.GetKeyDown(Key::Backspace)) << "editing keys still reach the field";

  sdl.SetTextEntry(false);
  // D is released and pressed again because its earlier press was held back from the game, and a
  // fresh press is what should count now.
  Key(SDL_SCANCODE_D, false);
  Key(SDL_SCANCODE_D, true);
  Text("stray");
  Frame();
  EXPECT_TRUE(input.GetKey(Key::D)) << "the game has its keys back";
  EXPECT_EQ(input.TextTyped(), "") << "no field, no text";
}

TEST_F(SdlInputTest, TheWholeKeyboardAndThePadsTriggersReachTheGame) {
  // The key's type needs its leading colons because the fixture's Key method hides the enum of the
  // same name. Before a double colon the lookup skips functions, so Key::B works as it stands.
  struct Case {
    SDL_Scancode code;
    ::Key key;
  };
  for (const Case& c : {Case{SDL_SCANCODE_B, Key::B}, Case{SDL_SCANCODE_Z, Key::Z}, Case{SDL_SCANCODE_0, Key::Num0},
                        Case{SDL_SCANCODE_7, Key::Num7}, Case{SDL_SCANCODE_F1, Key::F1}, Case{SDL_SCANCODE_F12, Key::F12},
                        Case{SDL_SCANCODE_KP_0, Key::Keypad0}, Case{SDL_SCANCODE_KP_9, Key::Keypad9},
                        Case{SDL_SCANCODE_KP_ENTER, Key::Enter}, Case{SDL_SCANCODE_RALT, Key::RightAlt},
                        Case{SDL_SCANCODE_SLASH, Key::Slash}, Case{SDL_SCANCODE_PAGEDOWN, Key::PageDown}}) {
    Key(c.code, true);
    Frame();
    EXPECT_TRUE(input.GetKeyDown(c.key)) << SDL_GetScancodeName(c.code);
    // The release gets a frame of its own, so no key is still down when the next case is tried.
    Key(c.code, false);
    Frame();
  }
  sdl.SetTextEntry(true);
  Key(SDL_SCANCODE_B, true);
  Frame();
  EXPECT_FALSE(input.GetKey(Key::B)) << "a letter only types while a field takes text";
  sdl.SetTextEntry(false);

  // SDL reports a trigger from 0 to 32767. The value 10000 is about 31 percent and stays up, while
  // 30000 is about 92 percent and counts as pressed.
  auto trigger = [&](Sint16 value) {
    SDL_Event e{};
    e.type = SDL_CONTROLLERAXISMOTION;
    e.caxis.axis = SDL_CONTROLLER_AXIS_TRIGGERRIGHT;
    e.caxis.value = value;
    sdl.Handle(e, input, Vec2{1}, Vec2{1280, 720});
    Frame();
  };
  trigger(10000);
  EXPECT_FALSE(input.GetPadButton(PadButton::RightTrigger)) << "not half-way down";
  trigger(30000);
  EXPECT_TRUE(input.GetPadButton(PadButton::RightTrigger));
  trigger(0);
  EXPECT_FALSE(input.GetPadButton(PadButton::RightTrigger));
}

}  // namespace
