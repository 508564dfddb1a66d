/*
 * Scales a canvas and its labels to the stored text size, working from sizes gathered once at the
 * start. OnLateFrame compares the setting and the canvas room with the last ones and calls Apply
 * only on a change.
 */
#include "menu/text_size_canvas.h"

#include <algorithm>

#include "core/canvas.h"
#include "core/engine.h"
#include "core/saved_prefs.h"
#include "core/scene_object.h"
#include "core/ui_rect.h"
#include "menu/toggle_text_size.h"
#include "progress/player_settings.h"

void TextSizeCanvas::OnStart() {
  Collect(Owner());
  if (const Canvas* c = Get<Canvas>()) reference_ = c->referenceResolution;
  OnLateFrame();
}

void TextSizeCanvas::Collect(SceneObject& o) {
  if (UiText* t = o.Get<UiText>()) texts_.push_back({Ref<UiText>(t), t->fontSize, t->overflow});
  for (int i = 0; i < o.ChildCount(); ++i) Collect(*o.Child(i));
}

void TextSizeCanvas::OnLateFrame() {
  Canvas* canvas = Get<Canvas>();
  if (!canvas) return;
  const int percent = PlayerSettings::TextSize(GetEngine().Prefs());
  const Vec2 room = canvas->Room();  // the window less a banner's strip
  if (percent == percent_ && room == room_) return;
  room_ = room;
  Apply(*canvas, percent);
}

void TextSizeCanvas::Apply(Canvas& canvas, int percent) {
  percent_ = percent;
  const float size = Size();
  // Back to the original first, so plain is measured without an earlier scaling and repeated
  // changes do not add up.
  canvas.referenceResolution = reference_;
  textFactor_ = size;
  if (scaleLayout) {
    const float plain = canvas.ScaleFactor();
    canvas.referenceResolution = reference_ / size;
    // Fonts make up what the layout scale did not give: size 1.5 with a scale going from 1 to 1.2
    // leaves 1.25.
    textFactor_ = std::max(1.0f, size * plain / canvas.ScaleFactor());
  }
  const bool grown = textFactor_ > 1.001f;
  for (const Original& o : texts_)
    if (UiText* t = o.text.Get()) {
      // No taller than its rect: a grown line never reaches the line above or below.
      const UiRect* rect = t->Get<UiRect>();
      const float room = rect ? rect->Box().Size().y : o.fontSize * textFactor_;
      // A 20 font grown to 30 gets 26 in a rect 26 high; in one 16 high it keeps 20.
      t->fontSize = std::max(o.fontSize, std::min(o.fontSize * textFactor_, room));
      t->overflow = grown && o.overflow == UiText::Overflow::Clip ? UiText::Overflow::Shrink : o.overflow;
    }
}
