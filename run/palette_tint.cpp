/*
 * Keeps a list of targets, each a role with one widget or mesh, and recolours them all in Apply.
 * OnEnable applies the saved choice at once; OnFrame compares it with shown_ and repaints only
 * when it differs.
 */
#include "run/palette_tint.h"

#include "core/engine.h"
#include "core/mesh_renderer.h"
#include "core/ui_image.h"
#include "core/ui_text.h"
#include "progress/player_settings.h"

namespace Brixvale {

namespace {
// Alpha is left alone because other behaviours may be animating it.
void SetRgb(Vec4& colour, Vec4 to, float shade) {
  colour.x = to.x * shade;
  colour.y = to.y * shade;
  colour.z = to.z * shade;
}
}  // namespace

PaletteTint& PaletteTint::Tint(ColourPalette::Role role, UiImage& image, float shade) {
  // Only one of the three refs is set per target; Apply skips the empty ones. Adding a target
  // paints nothing by itself, so add it before the object is enabled or it waits for the next
  // Apply.
  targets.push_back({role, Ref<UiImage>(&image), {}, {}, shade});
  return *this;
}

PaletteTint& PaletteTint::Tint(ColourPalette::Role role, UiText& text) {
  targets.push_back({role, {}, Ref<UiText>(&text), {}, 1});
  return *this;
}

PaletteTint& PaletteTint::Tint(ColourPalette::Role role, MeshRenderer& mesh) {
  targets.push_back({role, {}, {}, Ref<MeshRenderer>(&mesh), 1});
  return *this;
}

void PaletteTint::OnEnable() { Apply(PlayerSettings::ColourSafe(GetEngine().Prefs())); }

void PaletteTint::OnFrame() {
  const bool safe = PlayerSettings::ColourSafe(GetEngine().Prefs());
  if (static_cast<int>(safe) != shown_) Apply(safe);
}

void PaletteTint::Apply(bool colourSafe) {
  shown_ = colourSafe ? 1 : 0;
  for (const Target& t : targets) {
    const Vec4 to = ColourPalette::Of(t.role, colourSafe);
    if (UiImage* i = t.image.Get()) SetRgb(i->color, to, t.shade);
    if (UiText* x = t.text.Get()) SetRgb(x->color, to, t.shade);
    if (MeshRenderer* m = t.mesh.Get()) SetRgb(m->color, to, t.shade);
  }
}

}  // namespace Brixvale
