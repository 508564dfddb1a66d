// LayerSet — a set of physics layers (0 … 31), for overlap queries and the layer matrix.
#pragma once

#include <cstdint>
#include <initializer_list>

// One bit per layer: layer 3 is 0x8. With and Without return a changed copy and leave this set as
// it was.
struct LayerSet {
  std::uint32_t bits = 0;

  static constexpr LayerSet All() { return {0xFFFFFFFFu}; }
  static constexpr LayerSet Of(std::initializer_list<int> layers) {
    LayerSet s;
    for (int l : layers) s.bits |= Bit(l);
    return s;
  }
  constexpr bool Contains(int layer) const { return (bits & Bit(layer)) != 0; }
  constexpr LayerSet With(int layer) const { return {bits | Bit(layer)}; }
  constexpr LayerSet Without(int layer) const { return {bits & ~Bit(layer)}; }
  // A layer outside 0 … 31 has no bit, so With adds nothing and Contains is false; shifting by 32
  // or more would be undefined.
  static constexpr std::uint32_t Bit(int layer) {
    return layer >= 0 && layer < 32 ? (1u << static_cast<unsigned>(layer)) : 0u;
  }
};
