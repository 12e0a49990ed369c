// The board's cells as the hosts place them, held to the game's own tables
// and to the game's reading of the pointer.
#include "player/board_geometry.h"

#include <gtest/gtest.h>

#include "test_support.h"

namespace {

using player::BoardCell;

// Both loops run over the whole board, so a table entry that parts from the geometry fails under
// its own column and row, which the trace names.
TEST(BoardGeometry, EveryCellIsWhereTheGameDrawsAndReadsIt) {
  testing_support::GameRig rig;
  rig.Prepare();
  for (int column = 0; column < game::kColumns; ++column) {
    for (int row = 0; row < game::kRows; ++row) {
      SCOPED_TRACE("column " + std::to_string(column) + ", row " + std::to_string(row));
      const player::ScreenPoint corner = player::CellCorner({column, row});
      EXPECT_EQ(corner.x, rig.game.ColumnX[column]);
      EXPECT_EQ(corner.y, rig.game.RowY[row]);
      const player::ScreenPoint middle = player::CellMiddle({column, row});
      // CellMiddle and CellAt must undo each other. A mix-up of column and row would show at each
      // cell where the two numbers differ.
      EXPECT_EQ(player::CellAt(middle.x, middle.y), (BoardCell{column, row}));
      // The cell's last pixel is still the cell.
      EXPECT_EQ(
          player::CellAt(corner.x + game::kCellPitch_px - 1, corner.y + game::kCellPitch_px - 1),
          (BoardCell{column, row}));
    }
  }
}

TEST(BoardGeometry, NoCellOffTheBoard) {
  struct Case {
    int x, y;
  };
  // Width and height are themselves the first pixels off the board. The -1 cases matter because
  // C++ division rounds toward zero, so dividing alone would put -1 in cell 0.
  for (const Case c : {Case{player::kBoardWidth_px, 10}, Case{10, player::kBoardHeight_px},
                       Case{-1, 0}, Case{0, -1}, Case{319, 199}}) {
    SCOPED_TRACE(std::to_string(c.x) + ", " + std::to_string(c.y));
    EXPECT_FALSE(player::CellAt(c.x, c.y).has_value());
  }
  // Indices start at 0, so the counts themselves are the first column and row off the board.
  EXPECT_TRUE(player::OnBoard({game::kColumns - 1, game::kRows - 1}));
  for (const BoardCell off : {BoardCell{game::kColumns, 0}, BoardCell{0, game::kRows},
                              BoardCell{-1, 0}, BoardCell{0, -1}}) {
    EXPECT_FALSE(player::OnBoard(off)) << off.column << ", " << off.row;
  }
}

}  // namespace
