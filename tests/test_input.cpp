// Named buttons and axes, went-down-this-frame, touch and the scripted source.
#include <functional>

#include "tests/test_support.h"
#include "core/input.h"
#include "core/scripted_input.h"

namespace {

// Puts raw key, pad, pointer, touch and text input into an Input and checks what a game reads back
// from it. The tests set raw state first, then call BeginFrame, which takes the snapshot that the
// getters answer from. Hold hides those readings from the game and Release gives them back, but
// only at a later snapshot. The last test runs whole engine frames with a ScriptedInput as the
// source and records the frame numbers at which a behaviour saw the input.
TEST(InputTest, ButtonsGoDownForOneFrameEvenForATapBetweenFrames) {
  Input in;
  in.SetKey(Key::Enter, true);
  // The key is up again before any snapshot is taken. The tap must still read as down, held and up
  // within one frame, or a quick tap would be lost.
  in.SetKey(Key::Enter, false);
  in.BeginFrame(1 / 60.f);
  EXPECT_TRUE(in.GetButtonDown("Submit"));
  EXPECT_TRUE(in.GetButton("Submit"));
  EXPECT_TRUE(in.GetButtonUp("Submit"));
  in.BeginFrame(1 / 60.f);
  EXPECT_FALSE(in.GetButtonDown("Submit"));
  EXPECT_FALSE(in.GetButton("Submit"));
}

TEST(InputTest, DefaultBindings) {
  struct Case {
    const char* button;
    Key key;
    PadButton pad;
  };
  // Cancel has two rows because two pad buttons lead to it. Key and pad go to separate Inputs, so
  // a working binding of one can't cover for a missing one of the other.
  for (const Case& c : {Case{"Submit", Key::Enter, PadButton::A}, Case{"Cancel", Key::Escape, PadButton::B},
                        Case{"Cancel", Key::Escape, PadButton::Start}, Case{"Jump", Key::Space, PadButton::Y}}) {
    Input viaKey, viaPad;
    viaKey.SetKey(c.key, true);
    viaPad.SetPadButton(c.pad, true);
    viaKey.BeginFrame(0.016f);
    viaPad.BeginFrame(0.016f);
    EXPECT_TRUE(viaKey.GetButtonDown(c.button)) << c.button;
    EXPECT_TRUE(viaPad.GetButtonDown(c.button)) << c.button;
  }
  Input space;
  space.SetKey(Key::Space, true);
  space.BeginFrame(0.016f);
  EXPECT_TRUE(space.GetKeyDown(Key::Space));
  // A name without a binding reads as not held; it is no error.
  EXPECT_FALSE(space.GetButton("Unknown"));
}

TEST(InputTest, HorizontalAxisFromKeysStickAndScript) {
  Input in;
  in.SetKey(Key::Right, true);
  in.BeginFrame(0.1f);
  EXPECT_EQ(in.GetAxisRaw("Horizontal"), 1);
  // 0.3 after 0.1 s means 3 units per second, while the raw axis is at 1 in the first frame.
  EXPECT_NEAR(in.GetAxis("Horizontal"), 0.3f, 1e-5);  // ramps toward the key
  // Ten more frames would add 3.0 at that rate, so the exact 1 below shows the clamp.
  for (int i = 0; i < 10; ++i) in.BeginFrame(0.1f);
  EXPECT_EQ(in.GetAxis("Horizontal"), 1);
  in.SetKey(Key::Right, false);
  in.SetKey(Key::A, true);
  // Ramping down from 1 would give 0.7 after this frame; a value below zero shows that the
  // reversal doesn't pass through the positive side.
  in.BeginFrame(0.1f);
  EXPECT_LT(in.GetAxis("Horizontal"), 0);  // snaps through zero on reversal
  in.SetKey(Key::A, false);
  // The stick isn't ramped: one frame later the axis has exactly its value, although it was
  // negative before.
  in.SetPadStick({0.5f, -0.25f});
  in.BeginFrame(0.1f);
  EXPECT_EQ(in.GetAxis("Horizontal"), 0.5f);
  EXPECT_EQ(in.GetAxis("Vertical"), -0.25f);
  // The stick still stands at 0.5, so the virtual axis has to win over it.
  in.SetVirtualAxis("Horizontal", -1);
  in.BeginFrame(0.1f);
  EXPECT_EQ(in.GetAxisRaw("Horizontal"), -1);
}

TEST(InputTest, SingleTouchWhenMultiTouchIsOff) {
  Input in;
  in.multiTouchEnabled = false;
  in.TouchBegan(1, {100, 100});
  // The second finger lands while the first is down and must not be listed.
  in.TouchBegan(2, {300, 100});
  in.BeginFrame(0.016f);
  ASSERT_EQ(in.TouchCount(), 1);
  EXPECT_EQ(in.GetTouch(0).id, 1);
  EXPECT_TRUE(in.PointerDown());
  // An ended touch stays listed for one snapshot with the phase Ended, so the release can be read,
  // and is gone in the next.
  in.TouchEnded(1, {110, 100});
  in.BeginFrame(0.016f);
  EXPECT_EQ(in.GetTouch(0).phase, Touch::Phase::Ended);
  EXPECT_TRUE(in.PointerUp());
  in.BeginFrame(0.016f);
  EXPECT_EQ(in.TouchCount(), 0);
  in.multiTouchEnabled = true;
  in.TouchBegan(3, {0, 0});
  in.TouchBegan(4, {1, 1});
  in.BeginFrame(0.016f);
  EXPECT_EQ(in.TouchCount(), 2);
}

TEST(InputTest, AHoldHidesEveryReadingUntilTheSnapshotAfterItsRelease) {
  Input in;
  in.SetKey(Key::Right, true);
  in.SetKey(Key::Enter, true);
  in.SetPointer({10, 10}, true);
  in.TouchBegan(1, {10, 10});
  in.TypeText("x");
  in.Hold();
  // Holds are counted: two calls need two Releases before the readings can come back.
  in.Hold();
  in.BeginFrame(0.1f);
  auto nothing = [&](const char* when) {
    SCOPED_TRACE(when);
    EXPECT_TRUE(in.Holding());
    EXPECT_FALSE(in.GetKey(Key::Right));
    EXPECT_FALSE(in.GetKeyDown(Key::Enter));
    EXPECT_FALSE(in.GetButton("Submit"));
    EXPECT_FALSE(in.GetButtonDown("Submit"));
    EXPECT_EQ(in.GetAxis("Horizontal"), 0);
    EXPECT_EQ(in.GetAxisRaw("Horizontal"), 0);
    EXPECT_FALSE(in.PointerDown());
    EXPECT_FALSE(in.PointerHeld());
    EXPECT_EQ(in.TouchCount(), 0);
    EXPECT_TRUE(in.TextTyped().empty());
  };
  nothing("held");
  {
    const Input::PassThrough through(in);  // the widgets' view: the real input
    EXPECT_TRUE(in.GetButtonDown("Submit"));
    EXPECT_TRUE(in.GetKey(Key::Right));
    EXPECT_TRUE(in.PointerDown());
    EXPECT_EQ(in.TouchCount(), 1);
    EXPECT_EQ(in.TextTyped(), "x");
  }
  in.Release();
  in.BeginFrame(0.1f);
  nothing("one of two holds released");
  // The count is at zero now, but Holding stays true until BeginFrame, so the readings don't
  // change in the middle of a frame.
  in.Release();
  nothing("released, before the next snapshot");
  in.Release();  // one too many: ignored
  in.SetKey(Key::Right, false);
  in.SetKey(Key::Enter, false);
  in.SetPointer({10, 10}, false);
  in.BeginFrame(0.1f);
  EXPECT_FALSE(in.Holding());
  EXPECT_FALSE(in.GetButtonUp("Submit"));  // the end of a press the game never saw
  in.SetKey(Key::Enter, true);
  in.BeginFrame(0.1f);
  EXPECT_TRUE(in.GetButtonDown("Submit"));
}

TEST(InputTest, WhatIsStillDownWhenAHoldEndsStaysUnseenUntilLetGo) {
  struct Case {
    const char* what;
    // set moves the raw input; seen asks what the game would read from it.
    std::function<void(Input&, bool)> set;
    std::function<bool(const Input&)> seen;
  };
  const Case cases[] = {
      {"a key", [](Input& in, bool down) { in.SetKey(Key::Escape, down); }, [](const Input& in) { return in.GetButton("Cancel"); }},
      {"a pad button", [](Input& in, bool down) { in.SetPadButton(PadButton::B, down); }, [](const Input& in) { return in.GetButton("Cancel"); }},
      {"a virtual button", [](Input& in, bool down) { in.SetVirtualButton("Cancel", down); }, [](const Input& in) { return in.GetButton("Cancel"); }},
      {"the pointer", [](Input& in, bool down) { in.SetPointer({5, 5}, down); }, [](const Input& in) { return in.PointerHeld(); }},
      {"a steering key", [](Input& in, bool down) { in.SetKey(Key::Left, down); }, [](const Input& in) { return in.GetAxisRaw("Horizontal") != 0; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Input in;
    in.Hold();
    in.BeginFrame(0.016f);
    c.set(in, true);  // the press that closes the advert
    in.BeginFrame(0.016f);
    in.Release();
    // The first snapshot ends the hold; the second shows that the input still down stays hidden
    // after that too.
    in.BeginFrame(0.016f);
    in.BeginFrame(0.016f);
    EXPECT_FALSE(in.Holding());
    EXPECT_FALSE(c.seen(in));
    c.set(in, false);
    in.BeginFrame(0.016f);
    c.set(in, true);  // a new press counts
    in.BeginFrame(0.016f);
    EXPECT_TRUE(c.seen(in));
  }
}

TEST_F(EngineTest, ScriptedInputFeedsFramesInOrder) {
  class Watcher : public Behaviour {
   public:
    std::vector<std::uint64_t> submits, holds;
    void OnFrame() override {
      if (GetInput().GetButtonDown("Submit")) submits.push_back(Time().frameCount);
      if (GetInput().GetKey(Key::Left)) holds.push_back(Time().frameCount);
    }
  };
  auto& w = Make("w").Add<Watcher>();
  ScriptedInput script;
  script.TapKey(Key::Enter, 3);
  // The end frame is not included: 5 to 8 holds the key in frames 5, 6 and 7.
  script.HoldKey(Key::Left, 5, 8);
  engine.SetInputSource(&script);
  Tick(10);
  EXPECT_EQ(w.submits, (std::vector<std::uint64_t>{3}));
  EXPECT_EQ(w.holds, (std::vector<std::uint64_t>{5, 6, 7}));
}

}  // namespace
