#include "host/sdl/picture_geometry.h"

#include <algorithm>

namespace host {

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
  // screen, fractions kept.
  const double outputX = windowX * output.width / window.width;
  const double outputY = windowY * output.height / window.height;
  const DriverPoint point = DriverPointAt((outputX - picture.x) * kScreenWidth / picture.width,
                                          (outputY - picture.y) * kScreenHeight / picture.height);
  position.x_units = point.x_units;
  position.y_units = point.y_units;
  position.insidePicture = OnScreen(point);
  return position;
}

}  // namespace host
