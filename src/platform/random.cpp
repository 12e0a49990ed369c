#include "platform/random.h"

#include <cstring>

namespace platform {

namespace {
constexpr uint32_t kMultiplier = 16598013;
constexpr uint32_t kIncrement = 12820163;
constexpr uint32_t kModulus = 1u << 24;
}  // namespace

void Random::SeedRandom(double seed) {
  // The seed's bits as they lie in memory (std::bit_cast, which the page's
  // C++ library lacks).
  static_assert(sizeof(double) == sizeof(uint64_t));
  uint64_t bits = 0;
  std::memcpy(&bits, &seed, sizeof bits);
  const uint32_t w1 = static_cast<uint32_t>(bits >> 32) & 0xFFFF;
  const uint32_t w2 = static_cast<uint32_t>(bits >> 48) & 0xFFFF;
  x_ = (x_ % 256) + 256 * (w1 ^ w2);
}

float Random::NextRandom() {
  x_ = static_cast<uint32_t>((uint64_t{x_} * kMultiplier + kIncrement) % kModulus);
  return static_cast<float>(x_) / static_cast<float>(kModulus);
}

}  // namespace platform
