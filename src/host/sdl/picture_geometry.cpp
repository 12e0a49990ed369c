#include "host/sdl/picture_geometry.h"

#include <algorithm>
#include <cmath>

#include "pc/mouse_driver.h"

namespace host {

namespace {

constexpr int kScreenWidth = 320;
constexpr int kScreenHeight = 200;
// 200 lines filling the height of a 4:3 monitor that is 320 square pixels
// wide.
constexpr int kFourByThreeHeight = 240;

}  // namespace

PictureSize PictureUnit(bool squarePixels) {
  return {kScreenWidth, squarePixels ? kScreenHeight : kFourByThreeHeight};
}

int ScaleToFit(PictureSize bounds, bool squarePixels) {
  const PictureSize unit = PictureUnit(squarePixels);
  const int scale = std::min(bounds.width / unit.width, bounds.height / unit.height);
  return std::clamp(scale, 1, kMaxScale);
}

PictureRect PlacePicture(PictureSize output, bool squarePixels) {
  const PictureSize unit = PictureUnit(squarePixels);
  // Beyond kMaxScale the picture still fills the window: the cap is for the
  // size a window starts at, not for full screen on a large display.
  const int scale = std::max(1, std::min(output.width / unit.width, output.height / unit.height));
  PictureRect rect;
  rect.width = unit.width * scale;
  rect.height = unit.height * scale;
  rect.x = (output.width - rect.width) / 2;
  rect.y = (output.height - rect.height) / 2;
  return rect;
}

DriverPosition WindowToDriver(double windowX, double windowY, PictureSize window,
                              PictureSize output, const PictureRect& picture) {
  DriverPosition position;
  if (window.width <= 0 || window.height <= 0 || picture.width <= 0 || picture.height <= 0) {
    return position;
  }
  // The output pixel under the pointer, then its place on the 320 x 200
  // screen, fractions kept until the last step so that x can land on either
  // of a pixel's two driver units.
  const double outputX = windowX * output.width / window.width;
  const double outputY = windowY * output.height / window.height;
  const double unitsX = (outputX - picture.x) * pc::kVirtualWidth / picture.width;
  const double unitsY = (outputY - picture.y) * pc::kVirtualHeight / picture.height;
  // The driver takes signed 16-bit positions.
  position.x_units = static_cast<int>(std::clamp(std::floor(unitsX), -32768.0, 32767.0));
  position.y_units = static_cast<int>(std::clamp(std::floor(unitsY), -32768.0, 32767.0));
  position.insidePicture = position.x_units >= 0 && position.x_units < pc::kVirtualWidth &&
                           position.y_units >= 0 && position.y_units < pc::kVirtualHeight;
  return position;
}

}  // namespace host
