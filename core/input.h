// Input — named buttons and axes, keys, pointer and touch, as behaviours read them.
//
// Devices (platform backends) and scripted sources (tests, the autoplay bot) write into it
// through an InputSource at the start of each frame; behaviours read the frame's snapshot:
//   GetButtonDown("Submit")    went down this frame (a tap between two frames still counts)
//   GetButton("Cancel")        held
//   GetAxis("Horizontal")      −1 … 1, smoothed; GetAxisRaw unsmoothed
// The named buttons and the "Horizontal" axis follow the player's bindings (core/input_bindings.h):
// "Submit" confirm (Enter / pad A), "Cancel" back (Escape / pad B or Start), "Pause" (Escape /
// pad B or Start), "Jump" launch (Space / pad Y), "Fire1" fire (F or Left Ctrl / pad X), "Fire2"
// equip the launcher (E / pad right shoulder), "Fire3" shock (Q / pad left shoulder),
// "Horizontal" steer left and right (Left/Right or A/D, d-pad, and always the pad stick). Fixed:
// "Vertical" Down/Up, S/W, pad stick and d-pad. Virtual buttons and axes set by name override.
// A change of the bindings counts from the next frame's snapshot.
//
// A hold (an advert over the game) takes the input away from the game: while any hold lasts,
// every reading call reports nothing pressed, held or typed, axes and the stick 0 and no touches
// (the pointer keeps its position). It lasts up to the next frame's snapshot after the last
// release, so the key that ended a hold in frame N is not seen in frame N either; and a key,
// button or pointer still down when the hold ends stays unseen until it is let go, so that the
// Escape that closed an advert does not also press a Back control a frame later. The widget event
// system reads through a PassThrough, and so does whatever draws over the game and must be
// answered (the advert's own close keys).
//
// A capture (the controls page waiting for a new key) takes the input from every reader, pass-
// throughs too: the first key, pad button or pointer press after BeginCapture ends it, and is
// seen by no one, in that frame or while it stays down.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/input_bindings.h"
#include "core/maths.h"

struct Touch {
  int id = 0;
  Vec2 position{0};   // pixels, origin top-left
  enum class Phase { Began, Moved, Stationary, Ended } phase = Phase::Began;
};

class Input {
 public:
  Input();

  // The named buttons the devices press, each with its action of the bindings.
  struct NamedButton {
    std::string_view name;
    Action action;
  };
  static constexpr std::array<NamedButton, 7> kButtons = {{{"Submit", Action::Confirm},
                                                            {"Cancel", Action::Back},
                                                            {"Pause", Action::Pause},
                                                            {"Jump", Action::Launch},
                                                            {"Fire1", Action::Fire},
                                                            {"Fire2", Action::EquipLauncher},
                                                            {"Fire3", Action::Shock}}};
  static constexpr bool IsButton(std::string_view name) {
    for (const NamedButton& b : kButtons)
      if (b.name == name) return true;
    return false;
  }

  // [SECTION] reading (behaviours)
  bool GetKey(Key k) const;
  bool GetKeyDown(Key k) const;
  bool GetKeyUp(Key k) const;
  bool GetButton(std::string_view name) const;
  bool GetButtonDown(std::string_view name) const;
  bool GetButtonUp(std::string_view name) const;
  float GetAxis(std::string_view name) const;     // smoothed toward the raw value
  float GetAxisRaw(std::string_view name) const;
  bool GetPadButton(PadButton b) const;             // held (any gamepad)
  Vec2 PadStick() const { return Blocked() ? Vec2{0} : stick_; }  // left stick, −1 … 1, y up
  Vec2 PointerPosition() const { return pointer_; }  // pixels, origin top-left
  bool PointerHeld() const { return pointerHeld_ && !Blocked(); }
  bool PointerDown() const { return pointerDown_ && !Blocked(); }  // pressed this frame
  bool PointerUp() const { return pointerUp_ && !Blocked(); }      // released this frame
  int TouchCount() const { return Blocked() ? 0 : static_cast<int>(frameTouches_.size()); }
  const Touch& GetTouch(int index) const { return frameTouches_[static_cast<std::size_t>(index)]; }
  bool multiTouchEnabled = true;                     // off: only the first finger is tracked
  const std::string& TextTyped() const { return Blocked() ? kNoText : frameText_; }  // typed this frame

  // [SECTION] writing (input sources)
  void SetKey(Key k, bool down);
  void SetPadButton(PadButton b, bool down);
  void SetPadStick(Vec2 value);                      // left stick, −1 … 1, y up
  void SetVirtualButton(std::string_view name, bool down);
  void SetVirtualAxis(std::string_view name, float value);  // 0 hands the axis back to devices
  void SetPointer(Vec2 position, bool held);         // mouse, or the first touch
  void TouchBegan(int id, Vec2 position);
  void TouchMoved(int id, Vec2 position);
  void TouchEnded(int id, Vec2 position);
  void TypeText(std::string_view utf8);
  void ReleaseAll();                                 // every key, button and touch up (focus lost)

  // Engine use: takes the events since the last frame into this frame's snapshot.
  void BeginFrame(float unscaledDeltaTime);

  // [SECTION] bindings
  InputBindings& Bindings() { return bindings_; }
  const InputBindings& Bindings() const { return bindings_; }

  // [SECTION] capture
  struct Captured {
    enum class Kind { None, Key, Pad, Pointer } kind = Kind::None;
    Key key = Key::Count;
    PadButton pad = PadButton::Count;
  };
  void BeginCapture();                  // wait for the next press
  void CancelCapture();                 // stop waiting
  bool Capturing() const { return capture_ == CaptureState::Waiting; }
  const Captured& LastCaptured() const { return captured_; }  // what ended the last wait

  // [SECTION] holds
  void Hold();                            // counted
  void Release();                         // one hold less; an unmatched release is ignored
  bool Holding() const { return blocked_; }  // readers see nothing now (held, or released this frame)
  // While one lives, reading calls see the real input even under a hold.
  class PassThrough {
   public:
    explicit PassThrough(Input& input) : input_(input) { ++input_.passThrough_; }
    ~PassThrough() { --input_.passThrough_; }
    PassThrough(const PassThrough&) = delete;
    PassThrough& operator=(const PassThrough&) = delete;

   private:
    Input& input_;
  };

 private:
  bool Blocked() const { return capture_ != CaptureState::Idle || (blocked_ && passThrough_ == 0); }

  struct Held {
    bool held = false, pressed = false, released = false;  // since the last frame
    bool frameHeld = false, frameDown = false, frameUp = false;
    bool swallowed = false;  // down when a hold ended: reads as up until let go
    void Set(bool down);
    void Snapshot();
  };
  void SwallowHeld();
  void TakeCapture();
  struct Button {
    std::string name;
    Action action = Action::Count;  // Count: a name of the game's own, virtual only
    Held virtualState;
    bool held = false, down = false, up = false;
  };
  struct Axis {
    std::string name;
    Action negativeAction, positiveAction;  // Count: the fixed keys below
    Key negative, positive, negative2, positive2;
    PadButton padNegative, padPositive;
    int stickComponent;  // 0 = x, 1 = y
    float virtualValue = 0;
    float raw = 0, smoothed = 0;
  };
  // Held, went down, went up this frame on the action's keys and pad buttons.
  void ActionState(Action a, bool& held, bool& down, bool& up) const;
  const Button* FindButton(std::string_view name) const;
  const Axis* FindAxis(std::string_view name) const;

  std::array<Held, static_cast<std::size_t>(Key::Count)> keys_;
  std::array<Held, static_cast<std::size_t>(PadButton::Count)> pads_;
  Vec2 stick_{0};
  std::vector<Button> buttons_;
  std::vector<Axis> axes_;
  Vec2 pointer_{0};
  Held pointerState_;
  bool pointerHeld_ = false, pointerDown_ = false, pointerUp_ = false;
  std::vector<Touch> touches_;       // live since the last frame
  std::vector<Touch> frameTouches_;  // this frame's snapshot
  int primaryTouch_ = -1;
  std::string text_, frameText_;
  static inline const std::string kNoText;
  int holds_ = 0;
  int passThrough_ = 0;
  bool blocked_ = false;  // a hold lasts, or ended after this frame's snapshot
  InputBindings bindings_;
  enum class CaptureState { Idle, Waiting, Taken } capture_ = CaptureState::Idle;  // Taken: in this frame
  Captured captured_;
};

// Something that writes into Input at the start of every frame (a device backend, a script, a bot).
class InputSource {
 public:
  virtual ~InputSource() = default;
  virtual void Feed(Input& input, std::uint64_t frame) = 0;  // frame = the one about to run
};
