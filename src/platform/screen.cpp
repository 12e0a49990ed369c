/*
 * Turns the program's text, drawing and image calls into work on the machine's video adapter,
 * holding only the cursor and the text colour itself. The mode is asked of the adapter on every
 * call, so the line width and the way a character is drawn follow a mode change at once. Printed
 * text runs character by character through Put, which wraps by LineBreak before it draws. The box,
 * ellipse and image calls check the mode and their arguments first, so a failure leaves the screen
 * and the image buffer untouched.
 */
#include "platform/screen.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <span>

#include "platform/service_failure.h"

namespace platform {

namespace {

// 1-based. Line breaks never lead to row 25; only MoveTextCursor puts the cursor there.
constexpr int kScrollLastRow = 24;
constexpr int kWhite = 15;
constexpr int kLightGrey = 7;

void RequireColour(int colour) {
  if (colour < 0 || colour > 15)
    throw ServiceFailure("colour " + std::to_string(colour) + " above 15");
}

}  // namespace

int Screen::Columns() const { return Graphics() ? pc::kGraphicsColumns : pc::kTextColumns; }

void Screen::RequireGraphics(const char* operation) const {
  if (!Graphics()) throw ServiceFailure(std::string(operation) + " needs the graphics mode");
}

void Screen::SetGraphicsMode() {
  // Throws before the colour and cursor change, so a refused mode leaves this object as it was.
  if (!machine_.Video().SetMode(pc::VideoMode::kGraphics320x200)) {
    throw ServiceFailure("the display has no 320 x 200 16-colour mode");
  }
  textColour_ = kWhite;
  row_ = column_ = 1;
}

void Screen::SetTextMode() {
  machine_.Video().SetMode(pc::VideoMode::kText80x25);
  textColour_ = kLightGrey;
  row_ = column_ = 1;
}

void Screen::ClearScreen() {
  machine_.Video().FillAll(Graphics() ? 0 : pc::kTextModeAttribute);
  // Unlike a mode change, a clear keeps the text colour.
  row_ = column_ = 1;
}

void Screen::SetTextColour(int colour) {
  RequireColour(colour);
  textColour_ = colour;
}

void Screen::MoveTextCursor(int row, int column) {
  // The column limit depends on the mode: 40 in graphics, 80 in text.
  if (row < 1 || row > pc::kTextRows || column < 1 || column > Columns()) {
    throw ServiceFailure("cursor (" + std::to_string(row) + ", " + std::to_string(column) +
                         ") off the grid");
  }
  row_ = row;
  column_ = column;
}

void Screen::LineBreak() {
  column_ = 1;
  if (row_ < kScrollLastRow) {
    ++row_;
  } else {
    // The adapter counts rows from 0, so 0 to 23 are text rows 1 to 24, and row 25 stays where it
    // is. A break from row 25 also scrolls and lands on row 24.
    machine_.Video().ScrollUp(0, kScrollLastRow - 1);
    row_ = kScrollLastRow;
  }
}

void Screen::Put(uint8_t code) {
  // The wrap waits for the next character. Filling column 40 in the graphics mode leaves column_
  // at 41, so a line break that follows moves down one row, not two, and a full row 24 does not
  // scroll early.
  if (column_ > Columns()) LineBreak();
  if (Graphics()) {
    machine_.Video().DrawGlyph(column_ - 1, row_ - 1, code, static_cast<uint8_t>(textColour_));
  } else {
    machine_.Video().SetTextCell(column_ - 1, row_ - 1, {code, static_cast<uint8_t>(textColour_)});
  }
  ++column_;
}

void Screen::PrintText(std::string_view text, bool lineBreak) {
  for (const char c : text) Put(static_cast<uint8_t>(c));
  if (lineBreak) LineBreak();
}

void Screen::PrintNumber(int value) {
  std::string text = value < 0 ? "-" : " ";
  // Widened first because the absolute value of the lowest int does not fit an int. 5 prints as "
  // 5 " and -5 as "-5 ".
  text += std::to_string(std::abs(static_cast<long long>(value)));
  text += ' ';
  PrintText(text, true);
}

void Screen::FillBox(int x1, int y1, int x2, int y2, int colour) {
  RequireGraphics("FillBox");
  RequireColour(colour);
  // The corners may come in either order. The box is cut to the screen rather than refused; one
  // wholly outside, such as x 330 to 350, gives left 330 and right 319, and the loops do nothing.
  const int left = std::max(std::min(x1, x2), 0);
  const int right = std::min(std::max(x1, x2), pc::kGraphicsWidth - 1);
  const int top = std::max(std::min(y1, y2), 0);
  const int bottom = std::min(std::max(y1, y2), pc::kGraphicsHeight - 1);
  for (int y = top; y <= bottom; ++y) {
    for (int x = left; x <= right; ++x)
      machine_.Video().SetPixel(x, y, static_cast<uint8_t>(colour));
  }
}

void Screen::Plot(int x, int y, uint8_t colour) { machine_.Video().SetPixel(x, y, colour); }

void Screen::DrawEllipse(int x, int y, int radius, int colour, float aspect) {
  RequireGraphics("DrawEllipse");
  RequireColour(colour);
  // Written as a negated test so that a NaN aspect fails too.
  if (!(aspect > 0.0f) || radius < 0) throw ServiceFailure("ellipse out of range");
  // The outline is worked out in whole numbers: the midpoint circle of the
  // radius across, each vertical offset scaled by the aspect in 1/256ths.
  // An aspect above 1 scales the horizontal offsets instead.
  const bool tall = aspect > 1.0f;
  // The factor is at most 256, so scaling only shrinks an offset: aspects 0.5 and 2.0 both give
  // 128, applied to opposite axes.
  const long scale = std::lround((tall ? 1.0 / aspect : double{aspect}) * 256.0);
  // Adding 128 rounds to nearest, as offsets are never negative: 5 at scale 128 gives (640 + 128)
  // / 256 = 3.
  const auto s = [scale](int v) { return static_cast<int>((v * scale + 128) / 256); };
  const auto c = static_cast<uint8_t>(colour);
  // One computed point stands for eight: (u, w) and its swap (w, u), each mirrored into four
  // quadrants. Points off the screen are dropped by the adapter, so an ellipse may overlap the
  // edge.
  const auto plot = [&](int u, int w) {
    if (tall) {
      Plot(x + s(u), y + w, c), Plot(x - s(u), y + w, c), Plot(x + s(u), y - w, c),
          Plot(x - s(u), y - w, c);
      Plot(x + s(w), y + u, c), Plot(x - s(w), y + u, c), Plot(x + s(w), y - u, c),
          Plot(x - s(w), y - u, c);
    } else {
      Plot(x + u, y + s(w), c), Plot(x - u, y + s(w), c), Plot(x + u, y - s(w), c),
          Plot(x - u, y - s(w), c);
      Plot(x + w, y + s(u), c), Plot(x - w, y + s(u), c), Plot(x + w, y - s(u), c),
          Plot(x - w, y - s(u), c);
    }
  };
  int u = 0;
  int w = radius;
  int d = 1 - radius;
  plot(u, w);
  // Walks one eighth of the circle, d telling when w must step inward. The d >= 0 step uses w
  // before it is lowered. Radius 3 starts with d = -2 and plots (0, 3), (1, 3) and (2, 2).
  while (u < w) {
    if (d >= 0) {
      d += 2 - 2 * w;
      w -= 1;
    }
    d += 2 * u + 3;
    u += 1;
    plot(u, w);
  }
}

void Screen::CaptureImage(int x1, int y1, int x2, int y2, std::span<int16_t> image) {
  RequireGraphics("CaptureImage");
  const int left = std::min(x1, x2);
  const int right = std::max(x1, x2);
  const int top = std::min(y1, y2);
  const int bottom = std::max(y1, y2);
  if (left < 0 || right >= pc::kGraphicsWidth || top < 0 || bottom >= pc::kGraphicsHeight) {
    throw ServiceFailure("capture off the screen");
  }
  const int width = right - left + 1;
  const int height = bottom - top + 1;
  // The span counts 16-bit words, hence the doubling: a 16 x 16 image needs 4 + 16 * 4 * 2 = 132
  // bytes, or 66 words. Passing this also proves that the two size words exist.
  if (ImageBytes(width, height) > image.size() * 2) throw ServiceFailure("image buffer too small");
  // setBit only turns bits on, so old contents must go first. Words beyond the image are cleared
  // as well.
  std::fill(image.begin(), image.end(), int16_t{0});
  image[0] = static_cast<int16_t>(width);
  image[1] = static_cast<int16_t>(height);
  const int planeBytes = (width + 7) / 8;
  const auto setBit = [&](size_t byte, int bit) {
    image[byte / 2] = static_cast<int16_t>(image[byte / 2] | (1 << ((byte % 2) * 8 + bit)));
  };
  size_t byte = 4;
  for (int row = 0; row < height; ++row) {
    for (int plane = 0; plane < 4; ++plane) {
      for (int column = 0; column < width; ++column) {
        const uint8_t pixel = machine_.Video().Pixel(left + column, top + row);
        if (pixel & (1 << plane)) setBit(byte + column / 8, 7 - column % 8);
      }
      byte += planeBytes;
    }
  }
}

void Screen::PasteImage(int x, int y, std::span<const int16_t> image) {
  RequireGraphics("PasteImage");
  if (image.size() < 2) throw ServiceFailure("not an image");
  const int width = image[0];
  const int height = image[1];
  // The sizes come from the buffer itself, so they are checked before they bound the reads made by
  // byteAt.
  if (width <= 0 || height <= 0 || ImageBytes(width, height) > image.size() * 2) {
    throw ServiceFailure("not an image");
  }
  // This also holds width to 320, the length of the line buffer below.
  if (x < 0 || y < 0 || x + width > pc::kGraphicsWidth || y + height > pc::kGraphicsHeight) {
    throw ServiceFailure("paste off the screen");
  }
  const int planeBytes = (width + 7) / 8;
  const auto byteAt = [&](size_t byte) {
    return static_cast<uint8_t>(static_cast<uint16_t>(image[byte / 2]) >> ((byte % 2) * 8));
  };
  // A row at a time: each of its bytes of a plane gives a bit of eight
  // pixels.
  std::array<uint8_t, pc::kGraphicsWidth> line{};
  size_t byte = 4;
  for (int row = 0; row < height; ++row) {
    std::fill_n(line.begin(), width, uint8_t{0});
    for (int plane = 0; plane < 4; ++plane) {
      const size_t planeStart = byte + static_cast<size_t>(plane * planeBytes);
      for (int column = 0; column < width; column += 8) {
        const uint8_t bits = byteAt(planeStart + static_cast<size_t>(column / 8));
        if (bits == 0) continue;
        // The last byte of a plane may be partly padding: at width 12 the second byte covers only
        // columns 8 to 11.
        const int last = std::min(width, column + 8);
        for (int k = column; k < last; ++k) {
          if (bits & (0x80 >> (k - column))) line[static_cast<size_t>(k)] |= uint8_t(1 << plane);
        }
      }
    }
    // Attribute 0 is written like the others, so a paste replaces the whole rectangle.
    machine_.Video().SetPixels(x, y + row, std::span<const uint8_t>(line.data(), width));
    byte += 4 * static_cast<size_t>(planeBytes);
  }
}

void Screen::SetPalette(const std::array<int16_t, 16>& colours) {
  std::array<uint8_t, 16> table{};
  // All 16 entries are checked before the adapter is touched, so a bad colour leaves the palette
  // unchanged.
  for (size_t k = 0; k < table.size(); ++k) {
    RequireColour(colours[k]);
    table[k] = static_cast<uint8_t>(colours[k]);
  }
  machine_.Video().SetPalette(table);
}

void Screen::RestorePalette() { machine_.Video().RestoreDefaultPalette(); }

}  // namespace platform
