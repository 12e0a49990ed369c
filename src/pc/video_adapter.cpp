/*
 * Holds what the emulated screen contains: pixel attributes for the graphics mode, character cells
 * for the text mode, and a palette of sixteen entries. The mode decides which buffer ScrollUp and
 * FillAll work on, while the pixel, glyph and cell writers do not look at it. Single writes
 * outside the screen are counted and dropped, and reads there give a default value. Changes raise
 * generation_, so comparing two readings tells whether the picture may have changed.
 */
#include "pc/video_adapter.h"

#include <algorithm>
#include <numeric>

#include "pc/fonts.h"

namespace pc {

VideoAdapter::VideoAdapter(bool hasGraphicsMode) : hasGraphicsMode_(hasGraphicsMode) {
  RestoreDefaultPalette();
}

bool VideoAdapter::SetMode(VideoMode mode) {
  // Refused before anything is touched, so the old mode and picture stay.
  if (mode == VideoMode::kGraphics320x200 && !hasGraphicsMode_) return false;
  mode_ = mode;
  pixels_.fill(0);
  cells_.fill(Cell{});
  RestoreDefaultPalette();
  ++generation_;
  return true;
}

uint8_t VideoAdapter::Pixel(int x, int y) const {
  if (x < 0 || x >= kGraphicsWidth || y < 0 || y >= kGraphicsHeight) return 0;
  return pixels_[y * kGraphicsWidth + x];
}

void VideoAdapter::SetPixel(int x, int y, uint8_t attribute) {
  if (x < 0 || x >= kGraphicsWidth || y < 0 || y >= kGraphicsHeight) {
    ++droppedWrites_;
    return;
  }
  // Four bit planes: an attribute has no more than four bits.
  pixels_[y * kGraphicsWidth + x] = attribute & 0x0F;
  ++generation_;
}

void VideoAdapter::SetPixels(int x, int y, std::span<const uint8_t> attributes) {
  const int count = static_cast<int>(attributes.size());
  // A run that leaves the screen goes pixel by pixel, so its visible part is stored and the rest
  // counted as dropped: four attributes from x 318 store two and drop two.
  if (y < 0 || y >= kGraphicsHeight || x < 0 || x + count > kGraphicsWidth) {
    for (int k = 0; k < count; ++k) SetPixel(x + k, y, attributes[static_cast<size_t>(k)]);
    return;
  }
  uint8_t* line = &pixels_[y * kGraphicsWidth + x];
  for (int k = 0; k < count; ++k) line[k] = attributes[static_cast<size_t>(k)] & 0x0F;
  // Adds as much as the same number of SetPixel calls would.
  generation_ += static_cast<uint64_t>(count);
}

void VideoAdapter::DrawGlyph(int column, int row, uint8_t code, uint8_t colour) {
  if (column < 0 || column >= kGraphicsColumns || row < 0 || row >= kTextRows) {
    ++droppedWrites_;
    return;
  }
  const auto& font = Font8x8();
  for (int gy = 0; gy < kGraphicsCellHeight; ++gy) {
    // Glyphs lie one after another, eight bytes each: row 3 of code 0x41 is byte 65 * 8 + 3 = 523.
    const uint8_t bits = font[code * kGraphicsCellHeight + gy];
    uint8_t* line =
        &pixels_[(row * kGraphicsCellHeight + gy) * kGraphicsWidth + column * kCellWidth];
    for (int gx = 0; gx < kCellWidth; ++gx) {
      // Clear bits write attribute 0, so the glyph replaces the whole cell and nothing beneath
      // shows through.
      line[gx] = (bits & (0x80 >> gx)) ? (colour & 0x0F) : 0;
    }
  }
  ++generation_;
}

void VideoAdapter::ScrollUp(int firstRow, int lastRow) {
  firstRow = std::max(firstRow, 0);
  lastRow = std::min(lastRow, kTextRows - 1);
  if (firstRow > lastRow) return;
  if (mode_ == VideoMode::kGraphics320x200) {
    const int rowBytes = kGraphicsCellHeight * kGraphicsWidth;
    auto begin = pixels_.begin() + firstRow * rowBytes;
    auto end = pixels_.begin() + (lastRow + 1) * rowBytes;
    // The ranges overlap, and a forward copy is right because the target starts before the source.
    // When firstRow equals lastRow nothing is copied and the row is only blanked.
    std::copy(begin + rowBytes, end, begin);
    std::fill(end - rowBytes, end, uint8_t{0});
  } else {
    auto begin = cells_.begin() + firstRow * kTextColumns;
    auto end = cells_.begin() + (lastRow + 1) * kTextColumns;
    std::copy(begin + kTextColumns, end, begin);
    std::fill(end - kTextColumns, end, Cell{});
  }
  ++generation_;
}

void VideoAdapter::FillAll(uint8_t attributeOrBlank) {
  if (mode_ == VideoMode::kGraphics320x200) {
    pixels_.fill(attributeOrBlank & 0x0F);
  } else {
    // Here the value is a full cell attribute, so all eight bits are kept.
    cells_.fill(Cell{' ', attributeOrBlank});
  }
  ++generation_;
}

VideoAdapter::Cell VideoAdapter::TextCell(int column, int row) const {
  if (column < 0 || column >= kTextColumns || row < 0 || row >= kTextRows) return Cell{};
  return cells_[row * kTextColumns + column];
}

void VideoAdapter::SetTextCell(int column, int row, Cell cell) {
  if (column < 0 || column >= kTextColumns || row < 0 || row >= kTextRows) {
    ++droppedWrites_;
    return;
  }
  cells_[row * kTextColumns + column] = cell;
  ++generation_;
}

void VideoAdapter::SetPalette(const std::array<uint8_t, 16>& colours) {
  // Machine::ComposeFrame uses these entries as indices into the standard colours, and the mask
  // holds them to 0 to 15.
  for (size_t k = 0; k < palette_.size(); ++k) palette_[k] = colours[k] & 0x0F;
  ++generation_;
}

void VideoAdapter::RestoreDefaultPalette() {
  std::iota(palette_.begin(), palette_.end(), uint8_t{0});
  ++generation_;
}

}  // namespace pc
