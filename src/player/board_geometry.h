// The board on the 320 x 200 screen, as a player's hosts see it: its cells
// (game::kColumns x game::kRows, game::kCellPitch_px apart), the cell under a
// pixel as the game reads the pointer, and where a host puts the pointer to
// click a cell. The window, the page, the marks drawn on the coins and the
// hint's mark all place cells by these.
#pragma once

#include <optional>

#include "game/game_view.h"

namespace player {

struct BoardCell {
  int column = 0;  // 0..11, left to right
  int row = 0;     // 0..7, top to bottom
  bool operator==(const BoardCell&) const = default;
};

struct ScreenPoint {
  int x = 0;
  int y = 0;
};

// The board's width and height on the screen, in screen pixels.
constexpr int kBoardWidth_px = game::kColumns * game::kCellPitch_px;
constexpr int kBoardHeight_px = game::kRows * game::kCellPitch_px;

bool OnBoard(const BoardCell& cell);
// The cell's top left pixel.
ScreenPoint CellCorner(const BoardCell& cell);
// Where a click on a cell goes: the cell's middle.
ScreenPoint CellMiddle(const BoardCell& cell);
// The cell under a screen pixel, as the game reads the pointer; none off the
// board.
std::optional<BoardCell> CellAt(int x, int y);

}  // namespace player
