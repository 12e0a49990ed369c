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

#include <cstdint>
#include <vector>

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

// The window's status strip goes under the picture, as wide as it, 20 screen
// lines high: 24 output lines at scale 1 under the 4:3 picture, 20 under
// square pixels, so that it too scales by whole numbers.
int StripUnitHeight(bool squarePixels);
// The picture and, when shown, the strip under it, at scale 1.
PictureSize ContentUnit(bool squarePixels, bool withStrip);
// The largest whole scale, 1 to kMaxScale, whose picture and strip fit.
int ScaleToFit(PictureSize bounds, bool squarePixels, bool withStrip);

struct ContentLayout {
  PictureRect picture;
  PictureRect strip;  // empty without the strip
  bool operator==(const ContentLayout&) const = default;
};
// The picture and strip placed together as PlacePicture places the picture:
// the largest whole multiple that fits, centred.
ContentLayout PlaceContent(PictureSize output, bool squarePixels, bool withStrip);

// Sharp scaling. The 200 lines of the screen go into 240 output lines per
// scale step in the 4:3 picture: nearest sampling would give some lines one
// output line more than others (at scale 2, 2 or 3 lines: half as tall
// again). Instead the frame is first enlarged by whole numbers to at least
// the picture's size (every line as tall as every other), then smoothly
// reduced to the picture: every screen line then covers the same share of
// the output, the shared output line at a boundary blending the two. Where
// the picture is a whole multiple of the frame (square pixels) the frame is
// enlarged directly and stays exact.
struct ScalingPlan {
  bool direct = true;        // nearest sampling straight to the picture
  PictureSize intermediate;  // otherwise: the whole-number enlargement
  bool operator==(const ScalingPlan&) const = default;
};
ScalingPlan PlanScaling(PictureSize frame, PictureSize picture);

// The output lines each frame line covers, in whole and blended parts, when
// `frameLines` go into `outputLines` as the plan does it (a whole-number
// enlargement by sampling the nearest line, then a reduction that blends
// the two nearest lines by their distance, as a renderer's linear filter
// does). For the tests of evenness.
std::vector<double> LineCoverage(int frameLines, int outputLines);

// The frame line or lines output line `line` shows: `first` blended with
// `second` by `weight` (0 all first, 1 all second), as the plan scales.
struct LineSource {
  int first = 0;
  int second = 0;
  double weight = 0;
};
LineSource SourceOfLine(int line, int frameLines, int outputLines);

// The whole sharp scaling of a 0xRRGGBB frame to width x height, done on
// the processor, for a width that is a whole multiple of the frame's (every
// picture of the window but the text screen at scale 1): each frame pixel
// repeated across, and each output line a frame line or a blend of two.
// The renderer then copies it pixel for pixel.
// `out` holds `height` lines of `width` pixels, `pitch` pixels apart; it is
// left as it is when the width is no whole multiple. `lines` is room the
// scaling may reuse from frame to frame.
void SharpScale(const std::vector<uint32_t>& frame, int frameWidth, int frameHeight, int width,
                int height, uint32_t* out, int pitch, std::vector<uint32_t>& lines);

// The part of that scaling that shows `changed` (a rectangle of the frame):
// the output lines whose first or second source line is a changed line, and
// of them the columns that repeat the changed pixels. Empty when nothing
// changed or the width is no whole multiple.
PictureRect SharpPartRect(int frameWidth, int frameHeight, int width, int height,
                          PictureRect changed);
// Writes `part` (a rectangle of the output) of that scaling as the whole
// scaling writes it, with `alpha` or-ed in; `at` is where its top left pixel
// goes, lines `pitch` pixels apart.
void SharpScaleRect(const std::vector<uint32_t>& frame, int frameWidth, int frameHeight, int width,
                    int height, PictureRect part, uint32_t* at, int pitch, uint32_t alpha = 0);
// The two together into `out`, the whole picture's top left: written over
// the whole scaling of an earlier frame that differs only inside `changed`,
// it leaves the whole scaling of this one. Returns the rectangle of `out`
// written, empty when nothing was.
PictureRect SharpScalePart(const std::vector<uint32_t>& frame, int frameWidth, int frameHeight,
                           int width, int height, PictureRect changed, uint32_t* out, int pitch,
                           uint32_t alpha = 0);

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
