// TextSizeCanvas — makes its canvas follow the player's text size ("TextSize", ToggleTextSize).
//
// With scaleLayout, the whole canvas grows (bars, controls and text together), as far as the
// canvas's minimumSize leaves room on this window: a layout that holds at its minimum holds at
// every size. What the window cannot hold that way goes to the texts alone, and without
// scaleLayout all of it does: fonts grow inside their own rects, never taller than the rect and
// shrinking back where it is too narrow, so no text ever spills onto its neighbour. Follows the setting and the window as
// they change (and the room a banner leaves); a frame that changes neither does no work.
#pragma once

#include <vector>

#include "core/behaviour.h"
#include "core/maths.h"
#include "core/ui_text.h"

class Canvas;

class TextSizeCanvas : public Behaviour {
 public:
  bool scaleLayout = true;  // false: the layout keeps its size, only the texts grow

  void OnStart() override;
  void OnLateFrame() override;
  float Size() const { return static_cast<float>(percent_) / 100.0f; }  // the setting applied
  float TextFactor() const { return textFactor_; }  // what the texts grow by beyond the layout

 private:
  struct Original {
    Ref<UiText> text;
    float fontSize;
    UiText::Overflow overflow;
  };
  void Collect(SceneObject& o);
  void Apply(Canvas& canvas, int percent);
  std::vector<Original> texts_;  // every text under the canvas, as built
  Vec2 reference_{0};            // the canvas's own reference resolution
  int percent_ = 0;              // applied; 0: nothing yet
  Vec2 room_{0};
  float textFactor_ = 1;
};
