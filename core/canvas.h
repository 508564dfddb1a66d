// Canvas — the root of a widget tree, scaled from a reference resolution to the screen.
//
// Its widgets lay out in its area: the screen less the strips kept along its edges
// (Engine::ReservedStrips, an advert banner's), so that no control of the game sits under a banner.
// The scale follows that area too, so a layout that holds at its minimum size holds beside a banner.
// On a screen taller than wide the canvas turns its reference resolution (1280 × 720 becomes
// 720 × 1280) and its match with it, so that a canvas matched to the height in landscape follows the
// width in portrait: both follow the short side. Widgets with a portrait placement (UiRect) take it
// there; portraitMinimumSize, when set, is the room their portrait layout needs.
#pragma once

#include "core/component.h"
#include "core/maths.h"
#include "core/ui_rect.h"

class Canvas : public Component {
 public:
  Vec2 referenceResolution{1280, 720};
  float matchWidthOrHeight = 0.5f;  // 0 follows the width, 1 the height
  int sortOrder = 0;                // higher draws on top and takes the pointer first
  Vec2 minimumSize{0};              // canvas units kept on each axis at least (0: none); a narrower
                                    // or flatter screen scales the canvas down instead of cutting it off
  Vec2 portraitMinimumSize{0};      // the same on a screen taller than wide (0: minimumSize); set it
                                    // once the widgets have portrait placements
  bool keepsClearOfStrips = true;   // false: the whole screen, strips and all (what draws in them)

  static bool IsPortrait(Vec2 screen) { return screen.y > screen.x; }
  bool Portrait() const;            // this canvas's screen is taller than wide

  float ScaleFactor() const;        // screen pixels per canvas unit
  Vec2 Size() const;                // the whole screen, canvas units (screen size / scale factor)
  Vec2 Room() const;                // pixels of the area
  UiBox Area() const;               // canvas units: the rectangle its widgets lay out in

  void OnEnable() override;
  void OnDisable() override;
};
