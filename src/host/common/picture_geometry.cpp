#include "host/common/picture_geometry.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace host {

namespace {

constexpr int kStripLines = 20;

}  // namespace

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

LineSource SourceOfLine(int line, int frameLines, int outputLines) {
  LineSource source;
  if (frameLines <= 0 || outputLines <= 0) return source;
  if (outputLines % frameLines == 0) {
    source.first = source.second = line / (outputLines / frameLines);
    return source;
  }
  // Enlarged by a whole factor to at least the output's height, then
  // reduced with a linear filter: the output line's centre in the enlarged
  // picture lies between the centres of two of its lines.
  const int factor = (outputLines + frameLines - 1) / frameLines;
  const int enlarged = frameLines * factor;
  const double centre = (line + 0.5) * enlarged / outputLines - 0.5;
  const int below = std::clamp(static_cast<int>(std::floor(centre)), 0, enlarged - 1);
  const int above = std::min(below + 1, enlarged - 1);
  source.first = below / factor;
  source.second = above / factor;
  source.weight = source.first == source.second ? 0.0 : std::clamp(centre - below, 0.0, 1.0);
  return source;
}

std::vector<double> LineCoverage(int frameLines, int outputLines) {
  std::vector<double> coverage(static_cast<size_t>(std::max(0, frameLines)), 0.0);
  if (frameLines <= 0 || outputLines <= 0) return coverage;
  for (int line = 0; line < outputLines; ++line) {
    const LineSource source = SourceOfLine(line, frameLines, outputLines);
    coverage[static_cast<size_t>(source.first)] += 1.0 - source.weight;
    coverage[static_cast<size_t>(source.second)] += source.weight;
  }
  return coverage;
}

namespace {

// `a` and `b` weighted by 256 - mix and mix: red and blue together, then
// green, each channel in 8 bits.
uint32_t Blend(uint32_t a, uint32_t b, uint32_t mix) {
  const uint32_t rb = (((a & 0xFF00FF) * (256 - mix) + (b & 0xFF00FF) * mix) >> 8) & 0xFF00FF;
  const uint32_t g = (((a & 0x00FF00) * (256 - mix) + (b & 0x00FF00) * mix) >> 8) & 0x00FF00;
  return rb | g;
}

bool SharpScalable(const std::vector<uint32_t>& frame, int frameWidth, int frameHeight, int width,
                   int height) {
  return frameWidth > 0 && frameHeight > 0 && width > 0 && height > 0 && width % frameWidth == 0 &&
         frame.size() >= static_cast<size_t>(frameWidth) * static_cast<size_t>(frameHeight);
}

}  // namespace

void SharpScale(const std::vector<uint32_t>& frame, int frameWidth, int frameHeight, int width,
                int height, uint32_t* out, int pitch, std::vector<uint32_t>& lines) {
  if (frameWidth <= 0 || frameHeight <= 0 || width <= 0 || height <= 0 || pitch < width ||
      width % frameWidth != 0 ||
      frame.size() < static_cast<size_t>(frameWidth) * static_cast<size_t>(frameHeight)) {
    return;
  }
  const int across = width / frameWidth;
  const auto w = static_cast<size_t>(width);
  // Each frame line repeated across once, then each output line copied or
  // blended from them. Output lines show frame lines in order, and the two
  // lines of a blend are neighbours: two repeated lines, one for even frame
  // lines and one for odd, are all the room it takes.
  lines.resize(2 * w);
  std::array<int, 2> held = {-1, -1};
  const auto repeated = [&](int y) {
    const auto slot = static_cast<size_t>(y % 2);
    uint32_t* line = &lines[slot * w];
    if (held[slot] != y) {
      const uint32_t* in = &frame[static_cast<size_t>(y) * static_cast<size_t>(frameWidth)];
      for (int x = 0; x < frameWidth; ++x) std::fill_n(line + x * across, across, in[x]);
      held[slot] = y;
    }
    return line;
  };
  for (int y = 0; y < height; ++y) {
    const LineSource source = SourceOfLine(y, frameHeight, height);
    uint32_t* to = out + static_cast<size_t>(y) * static_cast<size_t>(pitch);
    const auto mix = static_cast<uint32_t>(std::lround(source.weight * 256));
    if (mix == 0 || source.first == source.second) {
      std::copy_n(repeated(source.first), w, to);
      continue;
    }
    const uint32_t* first = repeated(source.first);
    const uint32_t* second = repeated(source.second);
    for (size_t x = 0; x < w; ++x) to[x] = Blend(first[x], second[x], mix);
  }
}

PictureRect SharpPartRect(int frameWidth, int frameHeight, int width, int height,
                          PictureRect changed) {
  if (frameWidth <= 0 || frameHeight <= 0 || width <= 0 || height <= 0 || width % frameWidth != 0) {
    return {};
  }
  const int fromColumn = std::clamp(changed.x, 0, frameWidth);
  const int toColumn = std::clamp(changed.x + changed.width, fromColumn, frameWidth);
  const int fromRow = std::clamp(changed.y, 0, frameHeight);
  const int toRow = std::clamp(changed.y + changed.height, fromRow, frameHeight);
  if (fromColumn == toColumn || fromRow == toRow) return {};
  const int across = width / frameWidth;
  const auto shows = [&](int y) {
    const LineSource source = SourceOfLine(y, frameHeight, height);
    const bool blended = source.first != source.second && std::lround(source.weight * 256) != 0;
    return (source.first >= fromRow && source.first < toRow) ||
           (blended && source.second >= fromRow && source.second < toRow);
  };
  // Output lines show frame lines in order, so those showing the changed
  // rows lie together: from a little above the nearest, up to the first
  // that shows one, then down past the last.
  int top = std::clamp(static_cast<int>(static_cast<int64_t>(fromRow) * height / frameHeight) - 2,
                       0, height - 1);
  while (top > 0 && SourceOfLine(top - 1, frameHeight, height).second >= fromRow) --top;
  while (top < height && !shows(top)) ++top;
  if (top == height) return {};
  int bottom = top + 1;
  while (bottom < height && shows(bottom)) ++bottom;
  return {fromColumn * across, top, (toColumn - fromColumn) * across, bottom - top};
}

void SharpScaleRect(const std::vector<uint32_t>& frame, int frameWidth, int frameHeight, int width,
                    int height, PictureRect part, uint32_t* at, int pitch, uint32_t alpha) {
  if (!SharpScalable(frame, frameWidth, frameHeight, width, height) || part.x < 0 || part.y < 0 ||
      part.width <= 0 || part.height <= 0 || part.x + part.width > width ||
      part.y + part.height > height || pitch < part.width) {
    return;
  }
  const int across = width / frameWidth;
  const auto fw = static_cast<size_t>(frameWidth);
  for (int y = 0; y < part.height; ++y) {
    const LineSource source = SourceOfLine(part.y + y, frameHeight, height);
    const auto mix = static_cast<uint32_t>(std::lround(source.weight * 256));
    const bool blended = source.first != source.second && mix != 0;
    const uint32_t* a = &frame[static_cast<size_t>(source.first) * fw];
    const uint32_t* b = &frame[static_cast<size_t>(source.second) * fw];
    uint32_t* to = at + static_cast<size_t>(y) * static_cast<size_t>(pitch);
    for (int x = 0; x < part.width; ++x) {
      const int column = (part.x + x) / across;
      to[x] = (blended ? Blend(a[column], b[column], mix) : a[column]) | alpha;
    }
  }
}

PictureRect SharpScalePart(const std::vector<uint32_t>& frame, int frameWidth, int frameHeight,
                           int width, int height, PictureRect changed, uint32_t* out, int pitch,
                           uint32_t alpha) {
  if (!SharpScalable(frame, frameWidth, frameHeight, width, height) || pitch < width) return {};
  const PictureRect part = SharpPartRect(frameWidth, frameHeight, width, height, changed);
  if (part.width <= 0 || part.height <= 0) return {};
  SharpScaleRect(frame, frameWidth, frameHeight, width, height, part,
                 out + static_cast<size_t>(part.y) * static_cast<size_t>(pitch) + part.x, pitch,
                 alpha);
  return part;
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
