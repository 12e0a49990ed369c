/*
 * Converts between board cells and screen pixels by a single pitch, with the board's top left
 * corner at pixel (0, 0).
 */
#include "player/board_geometry.h"

namespace player {

bool OnBoard(const BoardCell& cell) {
  return cell.column >= 0 && cell.column < game::kColumns && cell.row >= 0 &&
         cell.row < game::kRows;
}

ScreenPoint CellCorner(const BoardCell& cell) {
  return {cell.column * game::kCellPitch_px, cell.row * game::kCellPitch_px};
}

ScreenPoint CellMiddle(const BoardCell& cell) {
  const ScreenPoint corner = CellCorner(cell);
  return {corner.x + game::kCellPitch_px / 2, corner.y + game::kCellPitch_px / 2};
}

std::optional<BoardCell> CellAt(int x, int y) {
  // Integer division rounds toward zero, so a small negative coordinate would otherwise land in
  // column or row 0.
  if (x < 0 || y < 0) return std::nullopt;
  const BoardCell cell{x / game::kCellPitch_px, y / game::kCellPitch_px};
  if (!OnBoard(cell)) return std::nullopt;
  return cell;
}

}  // namespace player
