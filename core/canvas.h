// Canvas — the root of a widget tree, scaled from a reference resolution to the screen.
#pragma once

#include "core/component.h"
#include "core/maths.h"

class Canvas : public Component {
 public:
  Vec2 referenceResolution{1280, 720};
  float matchWidthOrHeight = 0.5f;  // 0 follows the width, 1 the height
  int sortOrder = 0;                // higher draws on top and takes the pointer first
  Vec2 minimumSize{0};              // canvas units kept on each axis at least (0: none); a narrower
                                    // or flatter screen scales the canvas down instead of cutting it off

  float ScaleFactor() const;        // screen pixels per canvas unit
  Vec2 Size() const;                // canvas units (screen size / scale factor)

  void OnEnable() override;
  void OnDisable() override;
};
