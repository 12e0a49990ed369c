// The EGA-class video adapter: the 320 x 200 16-colour graphics mode, the
// 80 x 25 text mode, the 16 palette registers and the character set.
//
// Video memory is kept as the program sees it, one attribute a pixel in the
// graphics mode and a character and attribute a cell in the text mode; the
// colours a monitor would show are worked out only when a frame is composed
// (Machine::ComposeFrame), so a palette change recolours the whole picture at
// once.
#pragma once

#include <array>
#include <cstdint>
#include <span>

namespace pc {

enum class VideoMode { kText80x25, kGraphics320x200 };

constexpr int kGraphicsWidth = 320;
constexpr int kGraphicsHeight = 200;
constexpr int kGraphicsColumns = 40;
constexpr int kTextColumns = 80;
constexpr int kTextRows = 25;
constexpr int kCellWidth = 8;
constexpr int kGraphicsCellHeight = 8;
constexpr int kTextCellHeight = 14;
constexpr int kTextScreenWidth = kTextColumns * kCellWidth;     // 640
constexpr int kTextScreenHeight = kTextRows * kTextCellHeight;  // 350
constexpr uint8_t kTextModeAttribute = 0x07;                    // light grey on black

// The 16 colours of the 200-line modes as a monitor shows them, 0xRRGGBB.
constexpr std::array<uint32_t, 16> kStandardColours = {
    0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
    0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF};

class VideoAdapter {
 public:
  explicit VideoAdapter(bool hasGraphicsMode = true);

  // Interrupt 10h, function 0. Setting a mode clears its memory and loads the
  // default palette. Returns false, changing nothing, when the display
  // cannot give the mode.
  bool SetMode(VideoMode mode);
  VideoMode Mode() const { return mode_; }
  bool HasGraphicsMode() const { return hasGraphicsMode_; }

  // Graphics mode. A write outside the screen is dropped and a read there
  // gives 0, as the adapter's memory simply ends; the services above check
  // their coordinates before they get here.
  uint8_t Pixel(int x, int y) const;
  void SetPixel(int x, int y, uint8_t attribute);
  // The pixels of one row from (x, y) rightwards, each as SetPixel would
  // set it.
  void SetPixels(int x, int y, std::span<const uint8_t> attributes);
  // Paints the whole 8 x 8 cell: glyph bits in the colour, the rest 0.
  void DrawGlyph(int column, int row, uint8_t code, uint8_t colour);
  // Moves text rows [first, last] (0-based) up one row and blanks the last.
  void ScrollUp(int firstRow, int lastRow);
  void FillAll(uint8_t attributeOrBlank);

  // Text mode.
  struct Cell {
    uint8_t character = ' ';
    uint8_t attribute = kTextModeAttribute;
  };
  Cell TextCell(int column, int row) const;
  void SetTextCell(int column, int row, Cell cell);

  // Palette registers: attribute k shows colour number Palette()[k].
  const std::array<uint8_t, 16>& Palette() const { return palette_; }
  void SetPalette(const std::array<uint8_t, 16>& colours);
  void RestoreDefaultPalette();

  // Changes whenever what the screen shows may have changed.
  uint64_t Generation() const { return generation_; }
  // Writes of a pixel, glyph or text cell outside the screen, which the
  // adapter dropped: the game's own drawing never makes one.
  uint64_t DroppedWrites() const { return droppedWrites_; }

  const std::array<uint8_t, kGraphicsWidth * kGraphicsHeight>& Pixels() const { return pixels_; }

 private:
  bool hasGraphicsMode_;
  VideoMode mode_ = VideoMode::kText80x25;
  std::array<uint8_t, kGraphicsWidth * kGraphicsHeight> pixels_{};
  std::array<Cell, kTextColumns * kTextRows> cells_{};
  std::array<uint8_t, 16> palette_{};
  uint64_t generation_ = 0;
  uint64_t droppedWrites_ = 0;
};

}  // namespace pc
