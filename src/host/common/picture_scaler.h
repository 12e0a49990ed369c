// Nearest-sample scaling of the emulated screen into the window's pixels,
// one changed rectangle at a time.
//
// Output pixel i of n shows source pixel floor((s / n / 2 + i * s / n)) of
// s, with s / n in 16.16 fixed point rounded down: the pattern of SDL's own
// software stretch, so a picture scaled here is the picture the renderer
// made of the whole frame, pixel for pixel. Because each output pixel
// depends only on its own position, any part of the picture can be scaled
// again alone and fits the rest without a seam: a changed rectangle of the
// screen becomes the rectangle of output pixels that show it, and nothing
// else is touched.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "host/common/picture_geometry.h"

namespace host {

// Which source pixel each output pixel of a line shows.
class NearestLine {
 public:
  NearestLine(int source, int output);

  int Source(int outputIndex) const { return sourceOf_[static_cast<size_t>(outputIndex)]; }
  // The output pixels [first, end) that show source pixels [from, to); empty
  // when the output leaves them all out (a picture shown smaller).
  int FirstShowing(int sourceIndex) const {
    return firstShowing_[static_cast<size_t>(sourceIndex)];
  }
  int Output() const { return static_cast<int>(sourceOf_.size()); }

 private:
  std::vector<int> sourceOf_;
  // Per source pixel and one past the last: the first output pixel showing
  // it or a later one.
  std::vector<int> firstShowing_;
};

// Pixels to scale into: a window's surface.
struct OutputBuffer {
  uint32_t* pixels = nullptr;
  int width = 0;
  int height = 0;
  int pitch_px = 0;
};

class PictureScaler {
 public:
  PictureScaler(PictureSize source, PictureSize output);

  PictureSize Source() const { return source_; }
  PictureSize Output() const { return {columns_.Output(), rows_.Output()}; }

  // Writes the output pixels that show `changed` (a rectangle of the source)
  // into `buffer`, where the picture's top left pixel goes to (at.x, at.y);
  // what falls outside the buffer (a picture larger than its window) is
  // left out. `alpha` is or-ed into every pixel written. Returns the
  // rectangle of the buffer written, empty when nothing was.
  PictureRect Scale(const uint32_t* source, PictureRect changed, const OutputBuffer& buffer,
                    PictureRect at, uint32_t alpha = 0) const;

  // The whole picture, in bands of source lines scaled side by side on up
  // to `threads` threads. The first picture into a new window surface is
  // slow less for the scaling than for the memory: every page of the
  // surface is touched for the first time, and the kernel must find and
  // clear it; bands do that on several cores at once.
  void ScaleWhole(const uint32_t* source, const OutputBuffer& buffer, PictureRect at,
                  uint32_t alpha, int threads) const;

 private:
  PictureSize source_;
  NearestLine columns_;
  NearestLine rows_;
};

}  // namespace host
