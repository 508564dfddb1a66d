#include "platform/gl/light_picker.h"

#include <cmath>

int LightPicker::Pick(std::span<const Lamp> lamps, const Mat4& world, Vec3 halfSize, Slots& slots) {
  slots.fill(kNone);
  // The world box around the shape: exact for any rotation, scale or shear of the unit mesh.
  const Vec3 centre{world[3]};
  Vec3 half{0};
  for (int axis = 0; axis < 3; ++axis) half += glm::abs(Vec3{world[axis]}) * halfSize[axis];
  // Nearness for the range, to keep the strongest when more reach than there are slots.
  float nearness[kSlots];
  int count = 0, reaching = 0;
  for (std::size_t i = 0; i < lamps.size() && i < kNone; ++i) {
    const Vec3 out = glm::max(glm::abs(lamps[i].position - centre) - half, Vec3{0});
    // A little over the range: rounding must never leave out a light the shader would add.
    const float reach = lamps[i].range * 1.001f + 0.001f;
    const float d2 = glm::dot(out, out);
    if (d2 >= reach * reach) continue;
    ++reaching;
    const float n = d2 / (reach * reach);
    if (count < kSlots) {
      slots[static_cast<std::size_t>(count)] = static_cast<std::uint8_t>(i);
      nearness[count++] = n;
      continue;
    }
    int farthest = 0;
    for (int s = 1; s < kSlots; ++s)
      if (nearness[s] > nearness[farthest]) farthest = s;
    if (n >= nearness[farthest]) continue;
    // Drop the farthest and keep the slots in the lights' order.
    for (int s = farthest; s + 1 < kSlots; ++s) {
      slots[static_cast<std::size_t>(s)] = slots[static_cast<std::size_t>(s + 1)];
      nearness[s] = nearness[s + 1];
    }
    slots[kSlots - 1] = static_cast<std::uint8_t>(i);
    nearness[kSlots - 1] = n;
  }
  return reaching;
}
