// Random — the engine's one seeded generator (xoshiro128**), the same sequence on every machine.
#pragma once

#include <cstdint>

class Random {
 public:
  explicit Random(std::uint64_t seed = 1) { Seed(seed); }
  void Seed(std::uint64_t seed);   // restart the sequence
  std::uint32_t NextBits();        // 32 random bits
  float Value();                   // 0 … 1, both ends included
  float Range(float a, float b);   // a … b, both ends included
  int Range(int a, int b);         // a … b − 1 (upper end excluded); a when b ≤ a
 private:
  std::uint32_t s_[4];
};
