#include "core/event_system.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/canvas.h"
#include "core/engine.h"
#include "core/input.h"
#include "core/run_tape.h"
#include "core/scene_object.h"
#include "core/ui_button.h"
#include "core/ui_image.h"
#include "core/ui_input_field.h"
#include "core/ui_modal.h"
#include "core/ui_press_guard.h"
#include "core/ui_rect.h"
#include "core/ui_slider.h"

namespace {
bool TakesPointer(const SceneObject& o) {
  if (const auto* b = o.Get<UiButton>()) return b->IsActiveAndEnabled();
  if (const auto* s = o.Get<UiSlider>()) return s->IsActiveAndEnabled();
  if (const auto* f = o.Get<UiInputField>()) return f->IsActiveAndEnabled();
  if (const auto* i = o.Get<UiImage>()) return i->IsActiveAndEnabled() && i->raycastTarget;
  return false;
}

// Last widget in drawing order (pre-order) under the point.
void Search(SceneObject& o, const UiBox& parent, Vec2 p, SceneObject*& hit) {
  if (!o.ActiveInHierarchy()) return;
  UiBox box = parent;
  const auto* r = o.Get<UiRect>();
  if (r && !o.Get<Canvas>()) box = r->BoxIn(parent);  // a canvas spans itself
  if (r && box.Contains(p) && TakesPointer(o)) hit = &o;
  for (int i = 0; i < o.ChildCount(); ++i) Search(*o.Child(i), box, p, hit);
}

// What the keys can reach: a usable button, or a text field that takes text.
bool Focusable(const SceneObject& o) {
  if (const auto* b = o.Get<UiButton>()) return b->Usable();
  if (const auto* f = o.Get<UiInputField>()) return f->interactable && f->IsActiveAndEnabled();
  return false;
}

bool Inside(const SceneObject& o, const SceneObject& panel) { return &o == &panel || o.IsChildOf(panel); }

template <class T> T* HandlerAbove(const SceneObject* o) {
  for (; o; o = o->Parent())
    if (auto* t = o->Get<T>(); t && t->IsActiveAndEnabled()) return t;
  return nullptr;
}

// The button, slider or field a press on this widget works, at or above it.
const SceneObject* ControlAbove(const SceneObject* o) {
  for (; o; o = o->Parent())
    if (o->Get<UiButton>() || o->Get<UiSlider>() || o->Get<UiInputField>()) return o;
  return nullptr;
}

UiBox Scaled(const UiBox& b, float scale) { return {b.min * scale, b.max * scale}; }

// Where an object's widget sits on screen (pixels, y up), active or not; false without one.
bool ScreenBox(const SceneObject& o, UiBox& out) {
  const auto* r = o.Get<UiRect>();
  if (!r) return false;
  float scale = 1;
  for (const SceneObject* at = &o; at; at = at->Parent())
    if (const auto* c = at->Get<Canvas>()) {
      scale = c->ScaleFactor();
      break;
    }
  out = Scaled(r->Box(), scale);
  return true;
}

// The direction held on the arrows, the d-pad or the stick, along its main axis; none when idle.
Vec2 HeldDirection(const Input& in, float stickThreshold) {
  Vec2 d{0};
  if (in.GetKey(Key::Left) || in.GetPadButton(PadButton::DpadLeft)) d.x -= 1;
  if (in.GetKey(Key::Right) || in.GetPadButton(PadButton::DpadRight)) d.x += 1;
  if (in.GetKey(Key::Down) || in.GetPadButton(PadButton::DpadDown)) d.y -= 1;
  if (in.GetKey(Key::Up) || in.GetPadButton(PadButton::DpadUp)) d.y += 1;
  if (d == Vec2{0}) {
    const Vec2 stick = in.PadStick();
    if (std::max(std::fabs(stick.x), std::fabs(stick.y)) >= stickThreshold) d = stick;
  }
  if (d == Vec2{0}) return d;
  if (std::fabs(d.y) >= std::fabs(d.x)) return {0, d.y > 0 ? 1 : -1};
  return {d.x > 0 ? 1 : -1, 0};
}
}  // namespace

EventSystem::EventSystem() { targets_.reserve(64); }

// Chosen from outside, nothing was lost: the next frame sees the selection afresh.
void EventSystem::SetSelected(SceneObject* object) {
  shownScreen_ = nullptr;
  Select(object);
}

// Every change of the selection comes here: a field selected takes text at once, and one left
// behind stops taking it.
void EventSystem::Select(SceneObject* object) {
  selected_ = object;
  UiInputField* field = object ? object->Get<UiInputField>() : nullptr;
  if (UiInputField* old = focusedField_.Get(); old && old != field) {
    old->Blur();
    focusedField_ = nullptr;
  }
  pendingField_ = nullptr;
  if (!field || !field->interactable || field->Focused()) return;
  if (!field->IsActiveAndEnabled()) {
    pendingField_ = field;  // selected as its panel opens, before the field itself is enabled
    return;
  }
  focusedField_ = field;
  field->Focus();
}

// [SECTION] focus

void EventSystem::CollectTargets(SceneObject* also) {
  targets_.clear();
  // Drawing order through every enabled canvas, as the pointer sees them.
  struct Walk {
    std::vector<Target>& out;
    void Visit(SceneObject& o, const UiBox& parent, float scale) {
      if (!o.ActiveInHierarchy()) return;
      UiBox box = parent;
      const auto* r = o.Get<UiRect>();
      if (r && !o.Get<Canvas>()) box = r->BoxIn(parent);
      if (r && Focusable(o)) out.push_back({&o, Scaled(box, scale), 0});
      for (int i = 0; i < o.ChildCount(); ++i) Visit(*o.Child(i), box, scale);
    }
  } walk{targets_};
  for (const Canvas* c : GetEngine().Canvases()) walk.Visit(c->Owner(), c->Area(), c->ScaleFactor());
  if (const SceneObject* modal = TopModal())
    std::erase_if(targets_, [&](const Target& t) { return !Inside(*t.object, *modal); });
  if (!also || std::any_of(targets_.begin(), targets_.end(), [&](const Target& t) { return t.object == also; })) return;
  if (UiBox box; ScreenBox(*also, box)) targets_.push_back({also, box, 0});
}

const SceneObject* EventSystem::TopModal() const {
  const SceneObject* found = nullptr;
  int foundOrder = 0;
  for (const UiModal* m : GetEngine().Modals()) {
    const Canvas* canvas = nullptr;
    for (const SceneObject* at = &m->Owner(); at && !canvas; at = at->Parent()) canvas = at->Get<Canvas>();
    if (!canvas || !canvas->IsActiveAndEnabled()) continue;
    const int order = canvas->sortOrder;
    if (!found || order > foundOrder || (order == foundOrder && m->Owner().Id() > found->Id())) {
      found = &m->Owner();
      foundOrder = order;
    }
  }
  return found;
}

// A modal that shows holds the focus: a selection outside it goes to its first control, and comes
// back to what it was (the control that opened the dialog) once no modal shows.
void EventSystem::KeepFocusInModal() {
  const SceneObject* modal = TopModal();
  SceneObject* s = selected_.Get();
  if (!modal) {
    SceneObject* before = beforeModal_.Get();
    if (before && (!s || !s->ActiveInHierarchy()) && before->ActiveInHierarchy() && Focusable(*before)) Select(before);
    beforeModal_ = nullptr;
    return;
  }
  if (s && s->ActiveInHierarchy() && Inside(*s, *modal)) return;
  if (s && Inside(*s, *modal) && s == shown_.Get() && shownScreen_.Get()) return;  // lost inside it: its nearest takes over
  if (s && s->ActiveInHierarchy() && !beforeModal_) beforeModal_ = s;
  SceneObject* first = modal->Get<UiModal>()->firstSelected.Get();
  Select(first && first->ActiveInHierarchy() && Focusable(*first) ? first : nullptr);
}

// The selection hid, went out of use or was destroyed while its screen still shows: the nearest
// usable control of that screen takes the focus, so that the keys are never left on nothing.
void EventSystem::HandOnLostFocus() {
  SceneObject* s = selected_.Get();
  if (s && s->ActiveInHierarchy() && Focusable(*s)) {
    if (ScreenBox(*s, shownBox_)) {
      shown_ = s;
      shownScreen_ = &s->Root();
    }
    return;
  }
  const SceneObject* screen = shownScreen_.Get();
  if (!screen || s != shown_.Get()) return;  // nothing was lost, or the selection was chosen so
  if (!screen->ActiveInHierarchy()) {
    shownScreen_ = nullptr;  // the whole screen closed: the keys wait for the next one
    return;
  }
  CollectTargets(nullptr);
  SceneObject* best = nullptr;
  float bestDistance = 0;
  for (const Target& t : targets_) {
    if (!Inside(*t.object, *screen)) continue;
    const Vec2 v = t.box.Center() - shownBox_.Center();
    const float distance = glm::dot(v, v);
    if (!best || distance < bestDistance) {
      best = t.object;
      bestDistance = distance;
    }
  }
  if (best) Select(best);  // seen as usable in the next frame; until one shows, it looks again
}

// Nothing selected, or the selection hidden: the panel's first control takes over when usable.
// Otherwise a hidden selection stays put, so that keys meant for the game (steering once a pause
// panel closed) do not wander over the game's own buttons.
bool EventSystem::TakeFirstSelected() {
  const SceneObject* s = selected_.Get();
  if (s && s->ActiveInHierarchy()) return false;
  SceneObject* first = firstSelected.Get();
  if (!first || !first->ActiveInHierarchy() || !Focusable(*first) || first == s) return false;
  if (const SceneObject* modal = TopModal(); modal && !Inside(*first, *modal)) return false;  // Submit would reach behind it
  Select(first);
  return true;
}

bool EventSystem::MoveSelection(Vec2 direction) {
  if (direction == Vec2{0}) return false;
  if (TakeFirstSelected()) return true;
  SceneObject* from = selected_.Get();
  UiBox origin;
  if (!from || !from->ActiveInHierarchy() || !ScreenBox(*from, origin)) return false;
  const Vec2 dir = glm::normalize(direction);
  const Vec2 start = origin.Center() + dir * origin.Size() * 0.5f;  // the edge facing that way
  CollectTargets(nullptr);
  // Nearest ahead, the ones straight ahead first: cosine of the angle over the distance.
  SceneObject* best = nullptr;
  float bestScore = 0;
  for (const Target& t : targets_) {
    if (t.object == from) continue;
    const Vec2 v = t.box.Center() - start;
    const float ahead = glm::dot(v, dir);
    if (ahead <= 0) continue;
    const float score = ahead / glm::dot(v, v);
    if (score > bestScore) {
      bestScore = score;
      best = t.object;
    }
  }
  if (!best) return false;
  Select(best);
  return true;
}

bool EventSystem::StepSelection(int step) {
  if (step == 0) return false;
  if (TakeFirstSelected()) return true;
  SceneObject* from = selected_.Get();
  if (!from || !from->ActiveInHierarchy()) return false;
  CollectTargets(from);  // from too when it is no usable button (a slider): the steps start at it
  if (targets_.empty()) return false;
  // Rows from the top: one joins the row of the highest one it overlaps vertically.
  std::sort(targets_.begin(), targets_.end(), [](const Target& a, const Target& b) { return a.box.max.y > b.box.max.y; });
  int row = 0;
  float rowBottom = targets_.front().box.min.y;
  for (Target& t : targets_) {
    if (t.box.Center().y < rowBottom) {
      ++row;
      rowBottom = t.box.min.y;
    }
    t.row = row;
  }
  std::sort(targets_.begin(), targets_.end(), [](const Target& a, const Target& b) {
    if (a.row != b.row) return a.row < b.row;
    if (a.box.min.x != b.box.min.x) return a.box.min.x < b.box.min.x;
    return a.object->Id() < b.object->Id();
  });
  const auto at = std::find_if(targets_.begin(), targets_.end(), [&](const Target& t) { return t.object == from; });
  const int n = static_cast<int>(targets_.size());
  const int i = static_cast<int>(at - targets_.begin());
  SceneObject* next = targets_[static_cast<std::size_t>(((i + step % n) % n + n) % n)].object;
  if (next == from) return false;
  Select(next);
  return true;
}

void EventSystem::Navigate(const Input& in) {
  if (in.GetKeyDown(Key::Tab)) StepSelection(in.GetKey(Key::LeftShift) || in.GetKey(Key::RightShift) ? -1 : 1);
  const Vec2 dir = HeldDirection(in, stickThreshold);
  if (dir == Vec2{0}) {
    heldDirection_ = dir;
    return;
  }
  const double now = GetEngine().Time().unscaledTime;
  if (dir != heldDirection_) {
    heldDirection_ = dir;
    nextRepeat_ = now + repeatDelay;
  } else if (now >= nextRepeat_) {
    nextRepeat_ += repeatEvery;
    if (nextRepeat_ <= now) nextRepeat_ = now + repeatEvery;  // after a long frame, no burst of moves
  } else {
    return;
  }
  MoveSelection(dir);
}

// [SECTION] pointer, submit, text

bool EventSystem::SubmitTaken() const { return submitFrame_ != 0 && submitFrame_ == GetEngine().FrameCount(); }

bool EventSystem::TakesPress(const SceneObject& widget) const {
  const SceneObject* control = ControlAbove(&widget);
  if (!control) control = &widget;
  // Shown in the last frame, it was drawn after that frame's input was taken: the press now seen
  // may have gone down before it was there.
  if (control->ShownSinceFrame() + 1 >= GetEngine().FrameCount()) return false;
  const UiPressGuard* guard = HandlerAbove<UiPressGuard>(control);
  return !guard || !guard->Guarding();
}

bool EventSystem::EditingText() const {
  const UiInputField* f = focusedField_.Get();
  return f && f->Focused() && f->IsActiveAndEnabled();
}

Vec2 EventSystem::ToCanvas(Vec2 pixels, float scale) const {
  const Vec2 screen = GetEngine().ScreenSize();
  return Vec2{pixels.x, screen.y - pixels.y} / (scale > 0 ? scale : 1.0f);
}

SceneObject* EventSystem::WidgetAt(Vec2 pixels) const {
  const auto& canvases = GetEngine().Canvases();
  // Highest sort order first; among equals, the one registered last draws on top.
  const Canvas* order[64];
  std::size_t n = 0;
  for (Canvas* c : canvases)
    if (n < 64) order[n++] = c;
  // Insertion sort: stable, and unlike std::stable_sort it needs no buffer.
  for (std::size_t i = 1; i < n; ++i)
    for (std::size_t k = i; k > 0 && order[k - 1]->sortOrder < order[k]->sortOrder; --k) std::swap(order[k - 1], order[k]);
  for (std::size_t i = 0; i < n; ++i) {
    const Canvas* c = order[i];
    SceneObject* hit = nullptr;
    Search(c->Owner(), c->Area(), ToCanvas(pixels, c->ScaleFactor()), hit);
    if (hit) return hit;
  }
  return nullptr;
}

void EventSystem::Process() {
  Input& in = GetEngine().GetInput();
  // The widgets read the real input under a hold: a panel drawn over a held game works.
  const Input::PassThrough through(in);
  // A replay presses the run's own controls from its file; only its own panel takes the player's.
  RunTape& tape = GetEngine().Tape();

  if (in.PointerDown()) {
    SceneObject* hit = WidgetAt(in.PointerPosition());
    if (!tape.TakesRealInput(hit) || (hit && !TakesPress(*hit))) hit = nullptr;
    UiInputField* field = HandlerAbove<UiInputField>(hit);
    if (UiInputField* old = focusedField_.Get(); old && old != field) old->Blur();
    focusedField_ = nullptr;
    if (UiButton* b = HandlerAbove<UiButton>(hit); b && b->Usable()) {
      pressedButton_ = b;
      selected_ = &b->Owner();
      b->Press();
      tape.RecordWidget(*b, ReplayFile::EventKind::Press);
    } else if (UiSlider* s = HandlerAbove<UiSlider>(hit); s && s->interactable) {
      draggedSlider_ = s;
      selected_ = &s->Owner();
    } else if (field && field->interactable) {
      focusedField_ = field;
      selected_ = &field->Owner();
      field->Focus();
    }
  }

  if (UiSlider* s = draggedSlider_.Get()) {
    if (const auto* r = s->Get<UiRect>(); r && in.PointerHeld()) {
      const Canvas* canvas = nullptr;
      for (SceneObject* at = &s->Owner(); at && !canvas; at = at->Parent()) canvas = at->Get<Canvas>();
      const float scale = canvas ? canvas->ScaleFactor() : 1.0f;
      const UiBox box = r->Box();
      const float t = box.Size().x > 0 ? Maths::Clamp01((ToCanvas(in.PointerPosition(), scale).x - box.min.x) / box.Size().x) : 0;
      s->SetValue(Maths::LerpUnclamped(s->minValue, s->maxValue, t));
    }
    if (!in.PointerHeld()) draggedSlider_ = nullptr;
  }

  if (in.PointerUp()) {
    if (UiButton* b = pressedButton_.Get()) {
      SceneObject* hit = WidgetAt(in.PointerPosition());
      const bool click = HandlerAbove<UiButton>(hit) == b;
      b->Release(click);
      tape.RecordWidget(*b, click ? ReplayFile::EventKind::ReleaseClick : ReplayFile::EventKind::Release);
    }
    pressedButton_ = nullptr;
  }

  if (UiInputField* f = pendingField_.Get(); f && selected_.Get() == &f->Owner() && f->IsActiveAndEnabled()) Select(&f->Owner());
  KeepFocusInModal();
  HandOnLostFocus();
  // A one-line field has no use for Tab, Up or Down: they end the edit and move on.
  const bool leaveField = in.GetKeyDown(Key::Tab) || in.GetKeyDown(Key::Up) || in.GetKeyDown(Key::Down) ||
                          in.GetPadButton(PadButton::DpadUp) || in.GetPadButton(PadButton::DpadDown);
  UiInputField* left = focusedField_.Get();
  if (left && leaveField) {
    left->Blur();
    focusedField_ = nullptr;
  } else {
    left = nullptr;
  }
  if (!EditingText()) Navigate(in);
  // A field left towards nothing goes on taking text.
  if (left && selected_.Get() == &left->Owner()) Select(&left->Owner());

  if (UiInputField* f = focusedField_.Get()) {
    if (!f->IsActiveAndEnabled()) {
      focusedField_ = nullptr;
    } else {
      f->Type(in.TextTyped());
      if (in.GetKeyDown(Key::Backspace)) f->Backspace();
      if (in.GetButtonDown("Submit")) {
        submitFrame_ = GetEngine().FrameCount();
        f->Blur();
        focusedField_ = nullptr;
      }
    }
  } else if (in.GetButtonDown("Submit")) {
    if (SceneObject* s = selected_.Get(); s && tape.TakesRealInput(s) && s->ActiveInHierarchy() && Focusable(*s)) {
      // Held back (too soon after the screen came up), the press still belongs to the screen:
      // the game behind it does not act on it (a restart under the game-over screen).
      submitFrame_ = GetEngine().FrameCount();
      const bool takes = TakesPress(*s);
      if (UiButton* b = s->Get<UiButton>(); b && takes) {
        tape.RecordWidget(*b, ReplayFile::EventKind::Click);
        b->Click();
      } else if (takes) {
        Select(s);  // a field: back to taking text
      }
    }
  }
}

void EventSystem::OnEnable() {
  GetEngine().RegisterEvents(*this, true);
  if (!selected_) Select(firstSelected.Get());
}
void EventSystem::OnDisable() { GetEngine().RegisterEvents(*this, false); }
