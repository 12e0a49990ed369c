#include "platform/numbers.h"

#include <cmath>

#include "platform/service_failure.h"

namespace platform {

int Floor(double value) {
  const double whole = std::floor(value);
  if (!(whole >= -2147483648.0 && whole <= 2147483647.0)) throw ServiceFailure("Overflow");
  return static_cast<int>(whole);
}

int16_t ToInteger(double value) {
  // std::nearbyint rounds in the default mode, to nearest with ties to even.
  const double nearest = std::nearbyint(value);
  if (!(nearest >= -32768.0 && nearest <= 32767.0)) throw ServiceFailure("Overflow");
  return static_cast<int16_t>(nearest);
}

}  // namespace platform
