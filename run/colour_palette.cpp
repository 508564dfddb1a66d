#include "run/colour_palette.h"

namespace {

constexpr Vec4 Hex(unsigned rgb) {
  return {static_cast<float>((rgb >> 16) & 0xff) / 255.0f, static_cast<float>((rgb >> 8) & 0xff) / 255.0f,
          static_cast<float>(rgb & 0xff) / 255.0f, 1};
}

// Okabe and Ito's colours, told apart by every common form of colour blindness.
constexpr Vec4 kBlue = Hex(0x0072B2), kOrange = Hex(0xE69F00), kSkyBlue = Hex(0x56B4E9), kBluishGreen = Hex(0x009E73),
               kYellow = Hex(0xF0E442), kVermillion = Hex(0xD55E00), kReddishPurple = Hex(0xCC79A7);

using Role = ColourPalette::Role;
constexpr int kRoles = static_cast<int>(Role::Count);

// In the order of Role. Standard: the look the run was drawn in. Colour-safe: a gauge shares its
// pickup's colour, and no two controls side by side share one.
constexpr Vec4 kStandard[kRoles] = {
    {0.85f, 0.15f, 0.15f, 1}, {0.95f, 0.7f, 0.1f, 1}, {0.3f, 0.8f, 1, 1},     {1, 1, 1, 1},
    {0.2f, 0.9f, 0.3f, 1},    {0.95f, 0.75f, 0.1f, 1}, {0.3f, 0.6f, 1, 1},     {1, 0.35f, 0.9f, 1},
    {0.85f, 0.3f, 0.15f, 1},  {0.3f, 0.45f, 0.25f, 1}, {0.9f, 0.55f, 0.1f, 1}, {0.25f, 0.45f, 0.9f, 1},
    {1, 0.4f, 0.3f, 1},       {0.9f, 0.05f, 0.05f, 1},
};
constexpr Vec4 kColourSafe[kRoles] = {
    kBluishGreen, kOrange, kVermillion,    kSkyBlue,  //
    kBluishGreen, kOrange, kSkyBlue,       kYellow,   //
    kVermillion,  kReddishPurple, kOrange, kBlue,     //
    kYellow,      kVermillion,
};

}  // namespace

Vec4 ColourPalette::Of(Role role, bool colourSafe) {
  const int i = static_cast<int>(role);
  if (i < 0 || i >= kRoles) return {1, 1, 1, 1};
  return colourSafe ? kColourSafe[i] : kStandard[i];
}

