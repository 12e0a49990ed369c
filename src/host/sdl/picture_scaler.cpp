/*
 * Resizes a picture of 32-bit pixels by nearest neighbour, repeating or dropping whole lines and
 * columns. The constructor fills one table per axis, and Scale follows them to redraw just the
 * output of a changed source rectangle. ScaleWhole cuts the source into bands and runs Scale on
 * them in threads, which need no lock on the tables because scaling only reads them.
 */
#include "host/sdl/picture_scaler.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <thread>

namespace host {

NearestLine::NearestLine(int source, int output)
    : sourceOf_(static_cast<size_t>(std::max(0, output))),
      firstShowing_(static_cast<size_t>(std::max(0, source)) + 1, std::max(0, output)) {
  if (source <= 0 || output <= 0) return;
  // 16.16 fixed point, starting half a step in to sample at each output line's centre: 3 source
  // lines over 6 give step 32768 and sources 0, 0, 1, 1, 2, 2.
  const uint32_t step = (static_cast<uint32_t>(source) << 16) / static_cast<uint32_t>(output);
  uint32_t position = step / 2;
  for (int i = 0; i < output; ++i, position += step) {
    sourceOf_[static_cast<size_t>(i)] = std::min(source - 1, static_cast<int>(position >> 16));
  }
  // Finds the first output line whose source is k or later: 0, 2, 4, 6 for 3 over 6. The extra
  // last entry is the output size, and a dropped source line shares its successor's value, an
  // empty range.
  int i = 0;
  for (int k = 0; k <= source; ++k) {
    while (i < output && sourceOf_[static_cast<size_t>(i)] < k) ++i;
    firstShowing_[static_cast<size_t>(k)] = i;
  }
}

PictureScaler::PictureScaler(PictureSize source, PictureSize output)
    : source_(source), columns_(source.width, output.width), rows_(source.height, output.height) {}

PictureRect PictureScaler::Scale(const uint32_t* source, PictureRect changed, uint32_t* output,
                                 int outputPitch_px, uint32_t alpha) const {
  const int x0 = std::clamp(changed.x, 0, source_.width);
  const int x1 = std::clamp(changed.x + changed.width, x0, source_.width);
  const int y0 = std::clamp(changed.y, 0, source_.height);
  const int y1 = std::clamp(changed.y + changed.height, y0, source_.height);
  // Half-open ranges, so adjoining source rectangles give adjoining output without overlap.
  const PictureRect out{columns_.FirstShowing(x0), rows_.FirstShowing(y0),
                        columns_.FirstShowing(x1) - columns_.FirstShowing(x0),
                        rows_.FirstShowing(y1) - rows_.FirstShowing(y0)};
  if (out.width <= 0 || out.height <= 0) return {out.x, out.y, 0, 0};
  int lastSource = -1;
  const uint32_t* lastLine = nullptr;
  for (int oy = out.y; oy < out.y + out.height; ++oy) {
    uint32_t* line = output + static_cast<ptrdiff_t>(oy) * outputPitch_px;
    const int sy = rows_.Source(oy);
    // The lines that show the same source line are copies of the first.
    if (sy == lastSource) {
      std::memcpy(line + out.x, lastLine + out.x,
                  static_cast<size_t>(out.width) * sizeof(uint32_t));
      continue;
    }
    const uint32_t* from = source + static_cast<ptrdiff_t>(sy) * source_.width;
    for (int ox = out.x; ox < out.x + out.width; ++ox) line[ox] = from[columns_.Source(ox)] | alpha;
    lastSource = sy;
    lastLine = line;
  }
  return out;
}

}  // namespace host

namespace host {

void PictureScaler::ScaleWhole(const uint32_t* source, uint32_t* output, int outputPitch_px,
                               uint32_t alpha, int threads) const {
  const int bands = std::clamp(threads, 1, std::max(1, source_.height));
  auto band = [&](int k) {
    // Each band ends where the next begins (200 lines in 3 bands: 0-66, 66-133, 133-200), so no
    // two threads write the same output line.
    const int from = source_.height * k / bands;
    const int to = source_.height * (k + 1) / bands;
    Scale(source, {0, from, source_.width, to - from}, output, outputPitch_px, alpha);
  };
  std::vector<std::thread> helpers;
  for (int k = 1; k < bands; ++k) helpers.emplace_back(band, k);
  band(0);
  // The helpers refer to this call's locals, so they must end before it returns.
  for (std::thread& helper : helpers) helper.join();
}

}  // namespace host
