// LightPicker — the few of a frame's point lights that reach one shape: the lit shader runs only
// those per vertex, not every light of the frame. A light reaches a shape when its range touches
// the shape's bounds; the shader would add exactly nothing for the others.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "core/maths.h"

class LightPicker {
 public:
  // A street tile under the headlights is reached by five; eight leave room without a cost for
  // the rest, whose loop ends at their first empty slot.
  static constexpr int kSlots = 8;
  static constexpr std::uint8_t kNone = 0xff;  // an empty slot; the lights are numbered below it
  using Slots = std::array<std::uint8_t, kSlots>;
  static constexpr Slots kNoLights{kNone, kNone, kNone, kNone, kNone, kNone, kNone, kNone};

  struct Lamp {
    Vec3 position;
    float range;
  };

  // The shape's bounds: its world matrix applied to the box ±halfSize of its unit mesh. The slots
  // get the reaching lights in their order in `lamps` (the shader adds them in that order);
  // when more reach than there are slots, those nearest to the shape for their range. Returns how
  // many reach, which may be more than were given a slot.
  static int Pick(std::span<const Lamp> lamps, const Mat4& world, Vec3 halfSize, Slots& slots);
};
