// The program's source of chance: a 24-bit linear congruential generator.
#pragma once

#include <cstdint>

namespace platform {

class Random {
 public:
  static constexpr uint32_t kStartState = 327680;

  // Mixes the two high words of the seed's IEEE double into the state and
  // keeps the state's low 8 bits.
  void SeedRandom(double seed);
  // The next value in [0, 1), single precision.
  float NextRandom();

  uint32_t State() const { return x_; }

 private:
  uint32_t x_ = kStartState;
};

}  // namespace platform
