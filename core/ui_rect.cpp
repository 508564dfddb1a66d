/*
 * Turns anchors, pivot and offsets into a box in canvas units. Box climbs to the nearest ancestor
 * with a UiRect or a Canvas, asks it for its rectangle, and BoxIn places this one inside it, using
 * the placement Current picks for the screen's shape.
 */
#include "core/ui_rect.h"

#include "core/canvas.h"
#include "core/engine.h"
#include "core/scene_object.h"

UiRect& UiRect::Place(Vec2 anchor, Vec2 position, Vec2 size) {
  anchorMin = anchorMax = anchor;
  anchoredPosition = position;
  sizeDelta = size;
  return *this;
}

UiRect& UiRect::Stretch(Vec2 min, Vec2 max, Vec2 inset) {
  anchorMin = min;
  anchorMax = max;
  anchoredPosition = Vec2{0};
  // The centred pivot splits this evenly: an inset of 10 takes 20 off the size, 10 at each side.
  sizeDelta = -2.0f * inset;
  pivot = Vec2{0.5f};
  return *this;
}

UiRect& UiRect::PlaceInPortrait(Vec2 anchor, Vec2 position, Vec2 size) {
  // Copies the pivot as it is now, so a pivot set later does not reach portrait.
  portrait = Placement{anchor, anchor, pivot, position, size};
  return *this;
}

UiRect& UiRect::StretchInPortrait(Vec2 min, Vec2 max, Vec2 inset) {
  portrait = Placement{min, max, Vec2{0.5f}, Vec2{0}, -2.0f * inset};
  return *this;
}

UiRect::Placement UiRect::Current() const {
  if (portrait && Canvas::IsPortrait(GetEngine().ScreenSize())) return *portrait;
  return Landscape();
}

UiBox UiRect::BoxIn(const UiBox& parent) const {
  const Placement p = Current();
  const Vec2 ps = parent.Size();
  const Vec2 aMin = parent.min + ps * p.anchorMin;
  const Vec2 aMax = parent.min + ps * p.anchorMax;
  const Vec2 size = (aMax - aMin) + p.sizeDelta;
  const Vec2 anchorPoint = aMin + (aMax - aMin) * p.pivot;
  // Across a parent from 0 to 800, anchors and pivot at 1, position -20 and size 100 give 800 - 20
  // - 100 = 680, so the box spans 680 to 780.
  const Vec2 min = anchorPoint + p.anchoredPosition - size * p.pivot;
  return {min, min + size};
}

UiBox UiRect::Box() const {
  const SceneObject* parent = Owner().Parent();
  if (const auto* c = Get<Canvas>()) return c->Area();
  UiBox parentBox{Vec2{0}, GetEngine().ScreenSize()};
  for (const SceneObject* at = parent; at; at = at->Parent()) {
    if (const auto* r = at->Get<UiRect>()) {
      parentBox = r->Box();
      break;
    }
    if (const auto* c = at->Get<Canvas>()) {
      parentBox = c->Area();
      break;
    }
  }
  return BoxIn(parentBox);
}
