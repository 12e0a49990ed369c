// The cell positions and the five pointer pictures, and the pointer's
// set-up once the board is on the screen.
#include "game/game.h"

namespace game {

namespace {

using namespace pc::mouse_service;

constexpr uint16_t kLeaveScreen = 0xFFFF;

// Cursor masks, row 0 at the top; bit 15 is the leftmost pixel. Every screen
// mask word is FFFF, so the pointer inverts the pixels where its cursor mask
// is set and leaves the others.
// clang-format off
constexpr std::array<std::array<uint16_t, 16>, kPointerShapeCount> kCursorMasks = {{
    // 0: compass, four arrows out of an open centre
    {0x0100, 0x0380, 0x07C0, 0x0D60, 0x0100, 0x3118, 0x600C, 0xFC7E, 0x600C, 0x3118, 0x0100,
     0x0D60, 0x07C0, 0x0380, 0x0100, 0x0000},
    // 1: up
    {0x0180, 0x03C0, 0x07E0, 0x0FF0, 0x1FF8, 0x3BDC, 0x73CE, 0xE3C7, 0x03C0, 0x03C0, 0x03C0,
     0x03C0, 0x03C0, 0x03C0, 0x03C0, 0x03C0},
    // 2: down
    {0x03C0, 0x03C0, 0x03C0, 0x03C0, 0x03C0, 0x03C0, 0x03C0, 0x03C0, 0xE3C7, 0x73CE, 0x3BDC,
     0x1FF8, 0x0FF0, 0x07E0, 0x03C0, 0x0180},
    // 3: left
    {0x0000, 0x0200, 0x0600, 0x0E00, 0x1C00, 0x3800, 0x7FFF, 0xFFFF, 0xFFFF, 0x7FFF, 0x3800,
     0x1C00, 0x0E00, 0x0600, 0x0200, 0x0000},
    // 4: right
    {0x0000, 0x0040, 0x0060, 0x0070, 0x0038, 0x001C, 0xFFFE, 0xFFFF, 0xFFFF, 0xFFFE, 0x001C,
     0x0038, 0x0070, 0x0060, 0x0040, 0x0000},
}};
// clang-format on

// The 160 words in the order the driver reads them: for each shape its 16
// screen-mask words, then its 16 cursor-mask words.
constexpr std::array<uint16_t, kPointerShapeCount * 32> PointerWords() {
  std::array<uint16_t, kPointerShapeCount * 32> words{};
  for (int shape = 0; shape < kPointerShapeCount; ++shape) {
    for (int row = 0; row < 16; ++row) {
      words[shape * 32 + row] = kLeaveScreen;
      words[shape * 32 + 16 + row] = kCursorMasks[shape][row];
    }
  }
  return words;
}

constexpr auto kPointerWords = PointerWords();

}  // namespace

void Game::InitTables() {
  for (int k = 0; k < kColumns; ++k) ColumnX[k] = static_cast<int16_t>(kCellPitch_px * k);
  for (int r = 0; r < kRows; ++r) RowY[r] = static_cast<int16_t>(kCellPitch_px * r);
  for (size_t i = 0; i < kPointerWords.size(); ++i) {
    PointerShapes[i / 32][i % 32] = static_cast<int16_t>(kPointerWords[i]);
  }
}

void Game::SetUpMouse() {
  int16_t n1 = kSetGraphicsShape, n2 = kPointerHotSpot, n3 = kPointerHotSpot;
  device.MouseCall(n1, n2, n3, PointerShapes[1]);
  int16_t n4 = 0;
  n1 = kShowPointer, n2 = 0, n3 = 0, n4 = 0;
  device.MouseCall(n1, n2, n3, n4);
  // The limits keep the hot spot's cell on the board, and off the two text
  // columns at the right where the counters stand.
  n1 = kSetVerticalLimits, n2 = 0, n3 = 5, n4 = 195;
  device.MouseCall(n1, n2, n3, n4);
  n1 = kSetHorizontalLimits, n2 = 0, n3 = 10, n4 = 572;
  device.MouseCall(n1, n2, n3, n4);
  n1 = kSetGraphicsShape, n2 = kPointerHotSpot, n3 = kPointerHotSpot;
  device.MouseCall(n1, n2, n3, PointerShapes[1]);
}

}  // namespace game
