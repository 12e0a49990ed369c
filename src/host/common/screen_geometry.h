// The emulated screen as every host sees it: the shape of the picture, and
// where a place on the screen is in the mouse driver's units.
//
// The 320 x 200 screen filled a 4:3 monitor, so each of its pixels was 1.2
// times as tall as wide: shown faithfully it is 320 x 240 square pixels at
// scale 1. With square pixels it is 320 x 200. The 80 x 25 text screen
// (640 x 350) filled the same monitor and so fills the same box.
//
// The driver counts the 320 x 200 screen in units of its own, two a pixel
// across and one down (x 0..639, y 0..199): a host turns the place of its
// pointer on the screen into those units here and nowhere else.
#pragma once

#include <utility>

namespace host {

constexpr int kScreenWidth = 320;
constexpr int kScreenHeight = 200;
// 200 lines filling the height of a 4:3 monitor that is 320 square pixels
// wide.
constexpr int kFourByThreeHeight = 240;

struct PictureSize {
  int width = 0;
  int height = 0;
  bool operator==(const PictureSize&) const = default;
};

// The picture at scale 1: 320 x 240 for the 4:3 picture, 320 x 200 square.
PictureSize PictureUnit(bool squarePixels);

// A pointer position in the driver's units. Places off the screen give
// values outside its ranges; the driver clamps them to its limits.
struct DriverPoint {
  int x_units = 0;
  int y_units = 0;
  bool operator==(const DriverPoint&) const = default;
};

// The hot spot at pixel (x, y): the left of the pixel's two units.
DriverPoint DriverPointOfPixel(int x, int y);

// A place on the screen in pixels, fractions kept so that x can land on
// either of a pixel's two units; held to the driver's signed 16 bits.
DriverPoint DriverPointAt(double screenX, double screenY);

// Whether the point is on the screen.
bool OnScreen(DriverPoint point);

// The pixel (x, y) a driver point is on, held to the screen.
std::pair<int, int> PixelOfDriverPoint(DriverPoint point);

}  // namespace host
