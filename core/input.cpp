/*
 * Turns raw press, touch, stick and text events into one stable snapshot per frame, which the
 * reading calls answer from. Writers only record what changed since the last snapshot; BeginFrame
 * then settles holds and capture, snapshots keys, pads and pointer, and derives the named buttons
 * and axes from those. That order matters, because buttons and axes read the frame fields of the
 * keys and pads. Holds and captures hide input in two ways: Blocked() silences the readers at
 * once, and a swallowed mark keeps a press hidden until it is let go.
 */
#include "core/input.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr float kSensitivity = 3;  // axis units per second toward a held direction
constexpr float kGravity = 3;      // back toward 0 when released

std::size_t Index(Key k) { return static_cast<std::size_t>(k); }
std::size_t Index(PadButton b) { return static_cast<std::size_t>(b); }
}  // namespace

// Records edges, not just the level: a tap down and up between two snapshots leaves pressed and
// released both true with held false. Repeating the same state adds no edge, so a source may send
// it every frame.
void Input::Held::Set(bool down) {
  if (down && !held) pressed = true;
  if (!down && held) released = true;
  held = down;
}

void Input::Held::Snapshot() {
  frameDown = pressed;
  frameUp = released;
  // Counting pressed as held lets that tap read as down, held and up in one frame, and as nothing
  // in the next.
  frameHeld = held || pressed;
  pressed = released = false;
  // The edges are cleared before this test, so those of a swallowed press are dropped and not
  // reported later. The frame that sees it let go still reads as nothing, which hides its up as
  // well.
  if (!swallowed) return;
  if (!frameHeld) swallowed = false;  // let go: its next press counts
  frameDown = frameUp = frameHeld = false;
}

Input::Input() {
  for (const NamedButton& b : kButtons) buttons_.push_back({std::string(b.name), b.action, {}});
  constexpr Action kFixed = Action::Count;
  // "Horizontal" has Count for its keys and pad buttons because its actions supply them;
  // BeginFrame must take the action branch for it, as Count is past the end of the key and pad
  // arrays.
  axes_ = {
      {"Horizontal", Action::SteerLeft, Action::SteerRight, Key::Count, Key::Count, Key::Count, Key::Count,
       PadButton::Count, PadButton::Count, 0},
      {"Vertical", kFixed, kFixed, Key::Down, Key::Up, Key::S, Key::W, PadButton::DpadDown, PadButton::DpadUp, 1},
  };
  touches_.reserve(10);
  frameTouches_.reserve(10);
  text_.reserve(64);
  frameText_.reserve(64);
}

// [SECTION] reading

bool Input::GetKey(Key k) const { return k < Key::Count && !Blocked() && keys_[Index(k)].frameHeld; }
// The range test comes first, so Key::Count reads as up and never indexes the array.
bool Input::GetKeyDown(Key k) const { return k < Key::Count && !Blocked() && keys_[Index(k)].frameDown; }
bool Input::GetKeyUp(Key k) const { return k < Key::Count && !Blocked() && keys_[Index(k)].frameUp; }
bool Input::GetPadButton(PadButton b) const { return b < PadButton::Count && !Blocked() && pads_[Index(b)].frameHeld; }

// The pointer is for immediate use: SetVirtualButton may append to buttons_ and move its elements.
const Input::Button* Input::FindButton(std::string_view name) const {
  for (const auto& b : buttons_)
    if (b.name == name) return &b;
  return nullptr;
}

const Input::Axis* Input::FindAxis(std::string_view name) const {
  for (const auto& a : axes_)
    if (a.name == name) return &a;
  return nullptr;
}

bool Input::GetButton(std::string_view name) const {
  const Button* b = Blocked() ? nullptr : FindButton(name);
  return b && b->held;
}
bool Input::GetButtonDown(std::string_view name) const {
  const Button* b = Blocked() ? nullptr : FindButton(name);
  return b && b->down;
}
bool Input::GetButtonUp(std::string_view name) const {
  const Button* b = Blocked() ? nullptr : FindButton(name);
  return b && b->up;
}
float Input::GetAxis(std::string_view name) const {
  const Axis* a = Blocked() ? nullptr : FindAxis(name);
  return a ? a->smoothed : 0.0f;
}
float Input::GetAxisRaw(std::string_view name) const {
  const Axis* a = Blocked() ? nullptr : FindAxis(name);
  return a ? a->raw : 0.0f;
}

// [SECTION] writing

void Input::SetKey(Key k, bool down) {
  if (k < Key::Count) keys_[Index(k)].Set(down);
}

void Input::SetPadButton(PadButton b, bool down) {
  if (b < PadButton::Count) pads_[Index(b)].Set(down);
}

void Input::SetPadStick(Vec2 value) { stick_ = glm::clamp(value, Vec2{-1}, Vec2{1}); }

void Input::SetVirtualButton(std::string_view name, bool down) {
  for (auto& b : buttons_)
    if (b.name == name) return b.virtualState.Set(down);
  // A name of the game's own: a button with no device binding.
  buttons_.push_back({std::string(name), Action::Count, {}});
  buttons_.back().virtualState.Set(down);
}

// Unlike a button, an unknown axis name is ignored and creates nothing.
void Input::SetVirtualAxis(std::string_view name, float value) {
  for (auto& a : axes_)
    if (a.name == name) a.virtualValue = std::clamp(value, -1.0f, 1.0f);
}

void Input::SetPointer(Vec2 position, bool held) {
  pointer_ = position;
  pointerState_.Set(held);
}

void Input::TouchBegan(int id, Vec2 position) {
  // The finger that drives the pointer is the primary one. Once it lifts, fingers still down do
  // not inherit the role; the next new touch takes it.
  const bool first = touches_.empty() || primaryTouch_ < 0;
  if (!multiTouchEnabled && !first) return;
  if (std::any_of(touches_.begin(), touches_.end(), [&](const Touch& t) { return t.id == id; })) return;
  if (touches_.size() >= 10) return;
  touches_.push_back({id, position, Touch::Phase::Began});
  if (first) {
    primaryTouch_ = id;
    SetPointer(position, true);
  }
}

void Input::TouchMoved(int id, Vec2 position) {
  for (auto& t : touches_)
    if (t.id == id && t.phase != Touch::Phase::Ended) {
      t.position = position;
      // A touch that began and moved before the snapshot stays Began, so readers do not miss its
      // start.
      if (t.phase != Touch::Phase::Began) t.phase = Touch::Phase::Moved;
    }
  if (id == primaryTouch_) pointer_ = position;
}

void Input::TouchEnded(int id, Vec2 position) {
  for (auto& t : touches_)
    if (t.id == id) {
      t.position = position;
      // The entry stays listed until BeginFrame has copied it, which is how readers get to see the
      // Ended phase.
      t.phase = Touch::Phase::Ended;
    }
  if (id == primaryTouch_) {
    primaryTouch_ = -1;
    SetPointer(position, false);
  }
}

void Input::TypeText(std::string_view utf8) { text_.append(utf8); }

// Goes through Set, so whatever was down reports an up in the next snapshot. Smoothed axis values
// are left to decay over the following frames.
void Input::ReleaseAll() {
  for (auto& k : keys_) k.Set(false);
  for (auto& p : pads_) p.Set(false);
  for (auto& b : buttons_) b.virtualState.Set(false);
  for (auto& a : axes_) a.virtualValue = 0;
  stick_ = Vec2{0};
  pointerState_.Set(false);
  for (auto& t : touches_) t.phase = Touch::Phase::Ended;
  primaryTouch_ = -1;
}

// [SECTION] capture

void Input::BeginCapture() {
  capture_ = CaptureState::Waiting;
  captured_ = {};
}

void Input::CancelCapture() {
  // A capture already taken is left alone, so the press that answered it stays hidden for the rest
  // of its frame.
  if (capture_ == CaptureState::Waiting) capture_ = CaptureState::Idle;
}

// After a snapshot: the first press of the frame ends the wait (keys first, in the enum's order).
void Input::TakeCapture() {
  for (std::size_t i = 0; i < keys_.size() && captured_.kind == Captured::Kind::None; ++i)
    if (keys_[i].frameDown) captured_ = {Captured::Kind::Key, static_cast<Key>(i), PadButton::Count};
  for (std::size_t i = 0; i < pads_.size() && captured_.kind == Captured::Kind::None; ++i)
    if (pads_[i].frameDown) captured_ = {Captured::Kind::Pad, Key::Count, static_cast<PadButton>(i)};
  if (captured_.kind == Captured::Kind::None && pointerState_.frameDown) captured_.kind = Captured::Kind::Pointer;
  if (captured_.kind == Captured::Kind::None) return;
  capture_ = CaptureState::Taken;
  // The press that answered acts nowhere else, now or while it is held.
  for (auto& k : keys_)
    if (k.frameHeld) k.swallowed = true;
  for (auto& p : pads_)
    if (p.frameHeld) p.swallowed = true;
  if (pointerState_.frameHeld) pointerState_.swallowed = true;
}

// [SECTION] holds

void Input::Hold() {
  ++holds_;
  // Blocks at once, even in the middle of a frame, while Release waits for BeginFrame.
  blocked_ = true;
}

void Input::Release() {
  if (holds_ > 0) --holds_;  // blocked_ stays until the next snapshot
}

void Input::SwallowHeld() {
  auto swallow = [](Held& h) {
    if (h.held || h.pressed || h.released) h.swallowed = true;  // the up of a press the game never saw, too
  };
  for (auto& k : keys_) swallow(k);
  for (auto& p : pads_) swallow(p);
  for (auto& b : buttons_) swallow(b.virtualState);
  swallow(pointerState_);
}

// [SECTION] frame snapshot

void Input::ActionState(Action a, bool& held, bool& down, bool& up) const {
  // Results are OR-ed into what the caller passes, so the caller sets the starting values. With
  // two keys of one action down, letting go of one gives up = true while held stays true.
  auto add = [&](const Held& h) {
    held |= h.frameHeld;
    down |= h.frameDown;
    up |= h.frameUp;
  };
  const InputBindings& b = bindings_;
  for (Key k : {b.KeyOf(a), b.AlternateKeyOf(a)})
    if (k < Key::Count) add(keys_[Index(k)]);
  for (PadButton p : {b.PadOf(a), b.AlternatePadOf(a)})
    if (p < PadButton::Count) add(pads_[Index(p)]);
}

void Input::BeginFrame(float dt) {
  // Must run before the snapshots, while held, pressed and released still describe the time since
  // the last frame, and before blocked_ is updated, since the old value tells that a hold has just
  // ended.
  if (blocked_ && holds_ == 0) SwallowHeld();
  blocked_ = holds_ > 0;
  if (capture_ == CaptureState::Taken) capture_ = CaptureState::Idle;
  for (auto& k : keys_) k.Snapshot();
  for (auto& p : pads_) p.Snapshot();
  pointerState_.Snapshot();
  if (capture_ == CaptureState::Waiting) TakeCapture();
  pointerHeld_ = pointerState_.frameHeld;
  pointerDown_ = pointerState_.frameDown;
  pointerUp_ = pointerState_.frameUp;

  for (auto& b : buttons_) {
    b.virtualState.Snapshot();
    // Assigned first, which resets last frame's values; ActionState then adds the devices bound to
    // the action.
    b.held = b.virtualState.frameHeld;
    b.down = b.virtualState.frameDown;
    b.up = b.virtualState.frameUp;
    if (b.action < Action::Count) ActionState(b.action, b.held, b.down, b.up);
  }

  for (auto& a : axes_) {
    auto held = [&](Action action, Key k, Key k2, PadButton p) {
      if (action < Action::Count) {
        bool h = false, down = false, up = false;
        ActionState(action, h, down, up);
        return h;
      }
      return keys_[Index(k)].frameHeld || keys_[Index(k2)].frameHeld || pads_[Index(p)].frameHeld;
    };
    float keys = 0;
    if (held(a.negativeAction, a.negative, a.negative2, a.padNegative)) keys -= 1;
    if (held(a.positiveAction, a.positive, a.positive2, a.padPositive)) keys += 1;
    const float stick = a.stickComponent == 0 ? stick_.x : stick_.y;
    // A virtual value wins over keys, and keys over the stick. Opposite keys together sum to 0 and
    // so leave the axis to the stick.
    float raw = a.virtualValue != 0 ? a.virtualValue : (keys != 0 ? keys : stick);
    raw = std::clamp(raw, -1.0f, 1.0f);
    a.raw = raw;
    if (raw != 0) {
      if (a.smoothed != 0 && (raw > 0) != (a.smoothed > 0)) a.smoothed = 0;  // snap on reversal
      // A partial deflection is taken as it is; only a full one ramps. With dt = 0.1 a held key
      // gives 0.3, 0.6, 0.9, then 1. Reversing from 0.9 restarts at 0 and gives -0.3 in that same
      // frame.
      a.smoothed = std::fabs(raw) < 1 ? raw : Maths::MoveTowards(a.smoothed, raw, kSensitivity * dt);
    } else {
      a.smoothed = Maths::MoveTowards(a.smoothed, 0, kGravity * dt);
    }
  }

  frameTouches_.clear();
  // Copied before the ended touches are erased, so each end shows for exactly one frame. Survivors
  // become Stationary until TouchMoved reports them again.
  for (const auto& t : touches_) frameTouches_.push_back(t);
  std::erase_if(touches_, [](const Touch& t) { return t.phase == Touch::Phase::Ended; });
  for (auto& t : touches_)
    if (t.phase == Touch::Phase::Began || t.phase == Touch::Phase::Moved) t.phase = Touch::Phase::Stationary;

  // Swapping hands over the typed text without copying it; the clear then drops the previous
  // frame's text, which the swap left in text_.
  frameText_.swap(text_);
  text_.clear();
}
