/*
 * Scales through two lookup tables, one per axis, that tell which source pixel an output pixel
 * shows, and their inverses. A PictureScaler is built for one pair of sizes; Scale turns a source
 * rectangle into output bounds by the inverse tables, cuts them to the buffer and fills the rows.
 * ScaleWhole runs Scale over bands of source lines, and because Scale changes no member the
 * threads can share one scaler.
 */
#include "host/common/picture_scaler.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <thread>

namespace host {

NearestLine::NearestLine(int source, int output)
    : sourceOf_(static_cast<size_t>(std::max(0, output))),
      firstShowing_(static_cast<size_t>(std::max(0, source)) + 1, std::max(0, output)) {
  if (source <= 0 || output <= 0) return;
  const uint32_t step = (static_cast<uint32_t>(source) << 16) / static_cast<uint32_t>(output);
  uint32_t position = step / 2;
  for (int i = 0; i < output; ++i, position += step) {
    sourceOf_[static_cast<size_t>(i)] = std::min(source - 1, static_cast<int>(position >> 16));
  }
  // sourceOf_ never decreases, so one pass finds the whole inverse. A source pixel that no output
  // shows gets the same entry as the next one, an empty range.
  int i = 0;
  for (int k = 0; k <= source; ++k) {
    while (i < output && sourceOf_[static_cast<size_t>(i)] < k) ++i;
    firstShowing_[static_cast<size_t>(k)] = i;
  }
}

PictureScaler::PictureScaler(PictureSize source, PictureSize output)
    : source_(source), columns_(source.width, output.width), rows_(source.height, output.height) {}

PictureRect PictureScaler::Scale(const uint32_t* source, PictureRect changed,
                                 const OutputBuffer& buffer, PictureRect at, uint32_t alpha) const {
  const int x0 = std::clamp(changed.x, 0, source_.width);
  const int x1 = std::clamp(changed.x + changed.width, x0, source_.width);
  const int y0 = std::clamp(changed.y, 0, source_.height);
  const int y1 = std::clamp(changed.y + changed.height, y0, source_.height);
  // Output pixels of the picture, cut to the buffer.
  const int ox0 = std::max(columns_.FirstShowing(x0), -at.x);
  // A negative at.x means the picture starts left of the buffer: at -10, output column 10 is the
  // first written.
  const int ox1 = std::min(columns_.FirstShowing(x1), buffer.width - at.x);
  const int oy0 = std::max(rows_.FirstShowing(y0), -at.y);
  const int oy1 = std::min(rows_.FirstShowing(y1), buffer.height - at.y);
  if (ox1 <= ox0 || oy1 <= oy0) return {};
  int lastSource = -1;
  const uint32_t* lastLine = nullptr;
  for (int oy = oy0; oy < oy1; ++oy) {
    uint32_t* line = buffer.pixels + static_cast<ptrdiff_t>(at.y + oy) * buffer.pitch_px + at.x;
    const int sy = rows_.Source(oy);
    // The lines that show the same source line are copies of the first.
    if (sy == lastSource) {
      std::memcpy(line + ox0, lastLine + ox0, static_cast<size_t>(ox1 - ox0) * sizeof(uint32_t));
      continue;
    }
    const uint32_t* from = source + static_cast<ptrdiff_t>(sy) * source_.width;
    for (int ox = ox0; ox < ox1; ++ox) line[ox] = from[columns_.Source(ox)] | alpha;
    lastSource = sy;
    lastLine = line;
  }
  return {at.x + ox0, at.y + oy0, ox1 - ox0, oy1 - oy0};
}

void PictureScaler::ScaleWhole(const uint32_t* source, const OutputBuffer& buffer, PictureRect at,
                               uint32_t alpha, int threads) const {
  const int bands = std::clamp(threads, 1, std::max(1, source_.height));
  auto band = [&](int k) {
    // Neighbouring bands share their bound, so they neither overlap nor leave a gap: 200 lines in
    // 3 bands split at 66 and 133.
    const int from = source_.height * k / bands;
    const int to = source_.height * (k + 1) / bands;
    Scale(source, {0, from, source_.width, to - from}, buffer, at, alpha);
  };
  std::vector<std::thread> helpers;
  for (int k = 1; k < bands; ++k) helpers.emplace_back(band, k);
  band(0);
  for (std::thread& helper : helpers) helper.join();
}

}  // namespace host
