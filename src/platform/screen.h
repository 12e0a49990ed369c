// The screen services the program calls: modes, text with its cursor and
// colour, boxes, ellipse outlines, captured images and the palette.
//
// Text positions are 1-based rows and columns; pixel positions 0-based from
// the top left. Every failure the program can meet here (no graphics mode, a
// colour above 15, a cursor off the grid, an image that would reach off the
// screen or does not fit its buffer) throws ServiceFailure.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "pc/machine.h"

namespace platform {

// A captured image: two words, width and height in pixels, then for every
// row four bit planes (bit p of the attribute) of ceil(width / 8) bytes,
// leftmost pixel in the top bit; the bytes are packed into the words low
// byte first, as they lay in the PC's memory.
constexpr size_t ImageBytes(int width, int height) {
  return 4 + size_t(height) * 4 * size_t((width + 7) / 8);
}

class Screen {
 public:
  explicit Screen(pc::Machine& machine) : machine_(machine) {}

  // 320 x 200, 16 colours: all pixels 0, default palette, text colour 15,
  // cursor (1, 1).
  void SetGraphicsMode();
  // 80 x 25: blank, light grey on black, cursor (1, 1).
  void SetTextMode();
  void ClearScreen();
  void SetTextColour(int colour);
  void MoveTextCursor(int row, int column);
  // Text in code page 437. Text that ends at the last column leaves the
  // cursor pending past the line end: it wraps only when more text follows.
  // A line break moves to column 1 of the next row; from row 24 on, rows
  // 1..24 scroll up one.
  void PrintText(std::string_view text, bool lineBreak);
  // A blank or "-", the digits, one blank, a line break.
  void PrintNumber(int value);
  void FillBox(int x1, int y1, int x2, int y2, int colour);
  void DrawEllipse(int x, int y, int radius, int colour, float aspect);
  void CaptureImage(int x1, int y1, int x2, int y2, std::span<int16_t> image);
  void PasteImage(int x, int y, std::span<const int16_t> image);
  void SetPalette(const std::array<int16_t, 16>& colours);
  void RestorePalette();

  int CursorRow() const { return row_; }
  // Past the last column while the cursor is pending.
  int CursorColumn() const { return column_; }
  int TextColour() const { return textColour_; }

 private:
  int Columns() const;
  bool Graphics() const { return machine_.Video().Mode() == pc::VideoMode::kGraphics320x200; }
  void RequireGraphics(const char* operation) const;
  void LineBreak();
  void Put(uint8_t code);
  void Plot(int x, int y, uint8_t colour);

  pc::Machine& machine_;
  int row_ = 1;
  int column_ = 1;
  int textColour_ = 7;
};

}  // namespace platform
