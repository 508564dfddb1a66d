#include "core/event_system.h"

#include <algorithm>
#include <vector>

#include "core/canvas.h"
#include "core/engine.h"
#include "core/input.h"
#include "core/scene_object.h"
#include "core/ui_button.h"
#include "core/ui_image.h"
#include "core/ui_input_field.h"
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

template <class T> T* HandlerAbove(SceneObject* o) {
  for (; o; o = o->Parent())
    if (auto* t = o->Get<T>(); t && t->IsActiveAndEnabled()) return t;
  return nullptr;
}
}  // namespace

void EventSystem::SetSelected(SceneObject* object) { selected_ = object; }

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
    Search(c->Owner(), UiBox{Vec2{0}, c->Size()}, ToCanvas(pixels, c->ScaleFactor()), hit);
    if (hit) return hit;
  }
  return nullptr;
}

void EventSystem::Process() {
  Input& in = GetEngine().GetInput();

  if (in.PointerDown()) {
    SceneObject* hit = WidgetAt(in.PointerPosition());
    UiInputField* field = HandlerAbove<UiInputField>(hit);
    if (UiInputField* old = focusedField_.Get(); old && old != field) old->Blur();
    focusedField_ = nullptr;
    if (UiButton* b = HandlerAbove<UiButton>(hit); b && b->Usable()) {
      pressedButton_ = b;
      selected_ = &b->Owner();
      b->Press();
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
      b->Release(HandlerAbove<UiButton>(hit) == b);
    }
    pressedButton_ = nullptr;
  }

  if (UiInputField* f = focusedField_.Get()) {
    if (!f->IsActiveAndEnabled()) {
      focusedField_ = nullptr;
    } else {
      f->Type(in.TextTyped());
      if (in.GetKeyDown(Key::Backspace)) f->Backspace();
      if (in.GetButtonDown("Submit")) {
        f->Blur();
        focusedField_ = nullptr;
      }
    }
  } else if (in.GetButtonDown("Submit")) {
    if (SceneObject* s = selected_.Get())
      if (UiButton* b = s->Get<UiButton>()) b->Click();
  }
}

void EventSystem::OnEnable() { GetEngine().RegisterEvents(*this, true); }
void EventSystem::OnDisable() { GetEngine().RegisterEvents(*this, false); }
