// PaletteTint — keeps the colour of a few widgets and shapes on their palette role, in the
// standard or the colour-safe palette as the player chose it ("ColourBlindPalette"). Read when
// enabled (a pickup cloned onto the road, the run's first frame) and again when the choice
// changes; only red, green and blue are set, so fades and pulses keep their alpha.
#pragma once

#include <vector>

#include "core/behaviour.h"
#include "run/colour_palette.h"

class MeshRenderer;
class UiImage;
class UiText;

namespace Brixvale {

class PaletteTint : public Behaviour {
 public:
  struct Target {
    ColourPalette::Role role;
    Ref<UiImage> image;
    Ref<UiText> text;
    Ref<MeshRenderer> mesh;
    float shade = 1;  // the role's colour times this (an inner, darker band)
  };
  std::vector<Target> targets;

  PaletteTint& Tint(ColourPalette::Role role, UiImage& image, float shade = 1);
  PaletteTint& Tint(ColourPalette::Role role, UiText& text);
  PaletteTint& Tint(ColourPalette::Role role, MeshRenderer& mesh);
  bool ColourSafe() const { return shown_ == 1; }  // the palette now on show

  void OnEnable() override;
  void OnFrame() override;

 private:
  void Apply(bool colourSafe);
  int shown_ = -1;  // none yet
};

}  // namespace Brixvale
