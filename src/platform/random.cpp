#include "platform/random.h"

#include <bit>

namespace platform {

namespace {
constexpr uint32_t kMultiplier = 16598013;
constexpr uint32_t kIncrement = 12820163;
constexpr uint32_t kModulus = 1u << 24;
}  // namespace

void Random::SeedRandom(double seed) {
  const uint64_t bits = std::bit_cast<uint64_t>(seed);
  const uint32_t w1 = static_cast<uint32_t>(bits >> 32) & 0xFFFF;
  const uint32_t w2 = static_cast<uint32_t>(bits >> 48) & 0xFFFF;
  x_ = (x_ % 256) + 256 * (w1 ^ w2);
}

float Random::NextRandom() {
  x_ = static_cast<uint32_t>((uint64_t{x_} * kMultiplier + kIncrement) % kModulus);
  return static_cast<float>(x_) / static_cast<float>(kModulus);
}

}  // namespace platform
