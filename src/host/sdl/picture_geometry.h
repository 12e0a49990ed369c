// Where the emulated screen goes in the window, and where a window pointer
// position lands on the emulated screen.
//
// The picture is always a whole-number multiple of its box at scale 1
// (host/common/screen_geometry.h), the largest that fits, and centred with
// black around it: a pixel never blurs and never changes size from one place
// on the screen to another.
//
// Sizes here are in the renderer's output pixels; a window position comes in
// the window's own units, which differ from output pixels on a HiDPI display.
#pragma once

#include "host/common/screen_geometry.h"

namespace host {

struct PictureRect {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  bool operator==(const PictureRect&) const = default;
};

constexpr int kMaxScale = 16;

// The largest whole scale, 1 to kMaxScale, whose picture fits in `bounds`.
int ScaleToFit(PictureSize bounds, bool squarePixels);

// The picture's place in an output of the given size: the largest
// whole-number multiple of the unit that fits (at least 1), centred.
PictureRect PlacePicture(PictureSize output, bool squarePixels);

// A pointer position in the driver's units: x at two units a screen pixel
// (0..639 on the picture), y one unit a pixel (0..199). Positions off the
// picture give values outside those ranges; the driver clamps them.
struct DriverPosition {
  int x_units = 0;
  int y_units = 0;
  bool insidePicture = false;
  bool operator==(const DriverPosition&) const = default;
};

// `windowX`, `windowY` in window units; `window` the window's size in those
// units and `output` the renderer's size in pixels (they differ on HiDPI).
DriverPosition WindowToDriver(double windowX, double windowY, PictureSize window,
                              PictureSize output, const PictureRect& picture);

}  // namespace host
