// How the program turns reals into whole numbers.
#pragma once

#include <cstdint>

namespace platform {

// The whole part, toward minus infinity, of a value that fits an int.
int Floor(double value);

// A real stored into a 16-bit integer variable: the nearest whole number,
// ties to the even one. A value that does not fit is an overflow failure.
int16_t ToInteger(double value);

}  // namespace platform
