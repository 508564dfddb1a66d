// UiRect — where a widget sits inside its parent's rectangle (or the canvas), by anchors.
//
// Canvas units, origin bottom-left, y up. The anchors are fractions of the parent rectangle; the
// pivot is the point of this rectangle that anchoredPosition places; sizeDelta adds to the size
// the anchors span (with both anchors at one point it is simply the size). A widget may carry a
// second placement for a screen taller than wide (Canvas::IsPortrait); without one it sits there as
// it does in landscape. The choice is made each time the box is asked for, so a window turned or
// resized lays out again by itself.
#pragma once

#include <optional>

#include "core/component.h"
#include "core/maths.h"

struct UiBox {
  Vec2 min{0}, max{0};
  Vec2 Size() const { return max - min; }
  Vec2 Center() const { return (min + max) * 0.5f; }
  bool Contains(Vec2 p) const { return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y; }
};

class UiRect : public Component {
 public:
  struct Placement {
    Vec2 anchorMin{0.5f}, anchorMax{0.5f}, pivot{0.5f};
    Vec2 anchoredPosition{0};
    Vec2 sizeDelta{100, 100};
  };
  Vec2 anchorMin{0.5f}, anchorMax{0.5f}, pivot{0.5f};
  Vec2 anchoredPosition{0};
  Vec2 sizeDelta{100, 100};
  std::optional<Placement> portrait;  // on a screen taller than wide

  UiRect& Place(Vec2 anchor, Vec2 position, Vec2 size);  // anchored at one point
  UiRect& Stretch(Vec2 min = Vec2{0}, Vec2 max = Vec2{1}, Vec2 inset = Vec2{0});  // spans the parent
  // The same two, for portrait; the pivot is the landscape one.
  UiRect& PlaceInPortrait(Vec2 anchor, Vec2 position, Vec2 size);
  UiRect& StretchInPortrait(Vec2 min = Vec2{0}, Vec2 max = Vec2{1}, Vec2 inset = Vec2{0});
  Placement Landscape() const { return {anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta}; }
  Placement Current() const;  // the placement the screen's shape picks

  UiBox Box() const;                          // canvas units, through the parents up to the canvas
  UiBox BoxIn(const UiBox& parent) const;
};
