/*
 * Turns a 64-bit seed into a repeatable stream of 32-bit words, then shapes those into floats and
 * bounded integers. Each draw advances the same four state words, so a result depends on the seed
 * and on every draw before it; an integer range may use none, one or several.
 */
#include "core/random.h"

namespace {
std::uint64_t SplitMix(std::uint64_t& x) {
  std::uint64_t z = (x += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}
std::uint32_t Rotl(std::uint32_t x, int k) { return (x << k) | (x >> (32 - k)); }
}  // namespace

void Random::Seed(std::uint64_t seed) {
  std::uint64_t x = seed;
  // Successive counter values pass through a one-to-one mix, so a and b differ and the state
  // cannot start all zero, where it would stay stuck.
  const std::uint64_t a = SplitMix(x), b = SplitMix(x);
  s_[0] = static_cast<std::uint32_t>(a);
  s_[1] = static_cast<std::uint32_t>(a >> 32);
  s_[2] = static_cast<std::uint32_t>(b);
  s_[3] = static_cast<std::uint32_t>(b >> 32);
}

std::uint32_t Random::NextBits() {
  const std::uint32_t result = Rotl(s_[1] * 5, 7) * 9;
  const std::uint32_t t = s_[1] << 9;
  s_[2] ^= s_[0];
  s_[3] ^= s_[1];
  s_[1] ^= s_[2];
  s_[0] ^= s_[3];
  s_[2] ^= t;
  s_[3] = Rotl(s_[3], 11);
  return result;
}

float Random::Value() {
  // 24 bits over 2^24 − 1 steps, so that 0 and 1 are both reachable.
  return static_cast<float>(NextBits() >> 8) * (1.0f / 16777215.0f);
}

float Random::Range(float a, float b) {
  const float u = Value();
  if (u >= 1.0f) return b;
  return a + (b - a) * u;
}

int Random::Range(int a, int b) {
  if (b <= a) return a;
  const std::uint32_t span = static_cast<std::uint32_t>(static_cast<std::int64_t>(b) - a);
  // Lemire's unbiased bounded draw.
  std::uint64_t m = static_cast<std::uint64_t>(NextBits()) * span;
  std::uint32_t low = static_cast<std::uint32_t>(m);
  if (low < span) {
    // This is 2^32 mod span: for span 6 it is 4, so low values 0 to 3 are redrawn.
    const std::uint32_t threshold = (0u - span) % span;
    while (low < threshold) {
      m = static_cast<std::uint64_t>(NextBits()) * span;
      low = static_cast<std::uint32_t>(m);
    }
  }
  return static_cast<int>(static_cast<std::int64_t>(a) + static_cast<std::int64_t>(m >> 32));
}
