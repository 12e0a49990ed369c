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
constexpr int kStripLines = 20;

}  // namespace

PictureSize PictureUnit(bool squarePixels) {
  return {kScreenWidth, squarePixels ? kScreenHeight : kFourByThreeHeight};
}

int ScaleToFit(PictureSize bounds, bool squarePixels) {
  return ScaleToFit(bounds, squarePixels, false);
}

int ScaleToFit(PictureSize bounds, bool squarePixels, bool withStrip) {
  const PictureSize unit = ContentUnit(squarePixels, withStrip);
  const int scale = std::min(bounds.width / unit.width, bounds.height / unit.height);
  return std::clamp(scale, 1, kMaxScale);
}

int StripUnitHeight(bool squarePixels) {
  return squarePixels ? kStripLines : kStripLines * kFourByThreeHeight / kScreenHeight;
}

PictureSize ContentUnit(bool squarePixels, bool withStrip) {
  PictureSize unit = PictureUnit(squarePixels);
  if (withStrip) unit.height += StripUnitHeight(squarePixels);
  return unit;
}

PictureRect PlacePicture(PictureSize output, bool squarePixels) {
  return PlaceContent(output, squarePixels, false).picture;
}

ContentLayout PlaceContent(PictureSize output, bool squarePixels, bool withStrip) {
  const PictureSize picture = PictureUnit(squarePixels);
  const PictureSize unit = ContentUnit(squarePixels, withStrip);
  // Beyond kMaxScale the picture still fills the window: the cap is for the
  // size a window starts at, not for full screen on a large display.
  const int scale = std::max(1, std::min(output.width / unit.width, output.height / unit.height));
  ContentLayout layout;
  layout.picture.width = picture.width * scale;
  layout.picture.height = picture.height * scale;
  layout.picture.x = (output.width - layout.picture.width) / 2;
  layout.picture.y = (output.height - unit.height * scale) / 2;
  if (withStrip) {
    layout.strip.width = layout.picture.width;
    layout.strip.height = StripUnitHeight(squarePixels) * scale;
    layout.strip.x = layout.picture.x;
    layout.strip.y = layout.picture.y + layout.picture.height;
  }
  return layout;
}

ScalingPlan PlanScaling(PictureSize frame, PictureSize picture) {
  ScalingPlan plan;
  if (frame.width <= 0 || frame.height <= 0 || picture.width <= 0 || picture.height <= 0) {
    return plan;
  }
  const auto whole = [](int to, int from) { return to % from == 0; };
  if (whole(picture.width, frame.width) && whole(picture.height, frame.height)) return plan;
  plan.direct = false;
  // Whole factors that reach the picture's size, so the reduction that
  // follows is by less than half and its filter never skips a line.
  const int across = std::max(1, (picture.width + frame.width - 1) / frame.width);
  const int down = std::max(1, (picture.height + frame.height - 1) / frame.height);
  plan.intermediate = {frame.width * across, frame.height * down};
  return plan;
}

std::vector<double> LineCoverage(int frameLines, int outputLines) {
  std::vector<double> coverage(static_cast<size_t>(std::max(0, frameLines)), 0.0);
  if (frameLines <= 0 || outputLines <= 0) return coverage;
  const ScalingPlan plan = PlanScaling({1, frameLines}, {1, outputLines});
  const int factor = plan.direct ? outputLines / frameLines : plan.intermediate.height / frameLines;
  const int enlarged = frameLines * factor;
  for (int line = 0; line < outputLines; ++line) {
    if (plan.direct) {
      coverage[static_cast<size_t>(line / factor)] += 1.0;
      continue;
    }
    // The linear filter: the output line's centre in the enlarged picture,
    // between the centres of two of its lines.
    const double centre = (line + 0.5) * enlarged / outputLines - 0.5;
    const int below = std::clamp(static_cast<int>(std::floor(centre)), 0, enlarged - 1);
    const int above = std::min(below + 1, enlarged - 1);
    const double weight = std::clamp(centre - below, 0.0, 1.0);
    coverage[static_cast<size_t>(below / factor)] += 1.0 - weight;
    coverage[static_cast<size_t>(above / factor)] += weight;
  }
  return coverage;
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
