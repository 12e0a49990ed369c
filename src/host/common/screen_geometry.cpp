/*
 * Converts between screen pixels and the mouse driver's units, and gives the picture's size at
 * scale 1.
 */
#include "host/common/screen_geometry.h"

#include <algorithm>
#include <cmath>

#include "pc/mouse_driver.h"

namespace host {

static_assert(kScreenWidth * pc::kMouseUnitsPerPixelX == pc::kVirtualWidth);
static_assert(kScreenHeight == pc::kVirtualHeight);

PictureSize PictureUnit(bool squarePixels) {
  return {kScreenWidth, squarePixels ? kScreenHeight : kFourByThreeHeight};
}

DriverPoint DriverPointOfPixel(int x, int y) { return {x * pc::kMouseUnitsPerPixelX, y}; }

// Rounds down instead of toward zero: a quarter pixel left of the screen is -0.5 units and becomes
// -1, off the screen, not 0. The clamp comes before the cast, because converting a double that int
// cannot hold is undefined.
DriverPoint DriverPointAt(double screenX, double screenY) {
  const double unitsX = screenX * pc::kMouseUnitsPerPixelX;
  return {static_cast<int>(std::clamp(std::floor(unitsX), -32768.0, 32767.0)),
          static_cast<int>(std::clamp(std::floor(screenY), -32768.0, 32767.0))};
}

bool OnScreen(DriverPoint point) {
  return point.x_units >= 0 && point.x_units < pc::kVirtualWidth && point.y_units >= 0 &&
         point.y_units < pc::kVirtualHeight;
}

std::pair<int, int> PixelOfDriverPoint(DriverPoint point) {
  return {std::clamp(point.x_units / pc::kMouseUnitsPerPixelX, 0, kScreenWidth - 1),
          std::clamp(point.y_units, 0, kScreenHeight - 1)};
}

}  // namespace host
