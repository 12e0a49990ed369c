// The board and the one rule of the game: a flip turns every coin of a
// straight run from a cell to the edge, each coming up one colour further on.
#include "game/game.h"
#include "platform/numbers.h"

namespace game {

namespace {
constexpr int kRestingFrame = 1;
}  // namespace

// Takes one random draw per cell, column by column, so changing the loop order would deal a
// different board from the same sequence of draws.
void Game::DealBoard() {
  for (int c = 0; c < kColumns; ++c) {
    for (int r = 0; r < kRows; ++r) {
      const float chance = random.NextRandom();
      // A chance of 0.5 gives 4.5, floored to 4, so colour 3; chances from 0 up to but not
      // including 1 give colours 0 to 6.
      const int16_t colour =
          static_cast<int16_t>(platform::ToInteger(platform::Floor(double{chance} * 7 + 1)) - 1);
      Board[c][r] = colour;
      screen.PasteImage(ColumnX[c], RowY[r], Image(colour, kRestingFrame));
    }
  }
}

void Game::FlipFrom(int16_t direction) {
  const int16_t row = CurrentRow;
  const int16_t column = CurrentColumn;
  switch (direction) {
    case kUp:
      FlipAlongColumn(row, 0, -1);
      break;
    case kDown:
      FlipAlongColumn(row, kRows - 1, +1);
      break;
    case kLeft:
      FlipAlongRow(column, 0, -1);
      break;
    case kRight:
      FlipAlongRow(column, kColumns - 1, +1);
      break;
    default:
      // Any other direction turns nothing.
      break;
  }
}

namespace {

// Both ends are included: start 3, limit 0, step -1 visits 3, 2, 1, 0. A start already past the
// limit visits nothing.
template <typename TurnAt>
void WalkRun(int16_t start, int16_t limit, int16_t step, TurnAt turnAt) {
  // A step of 0 would otherwise loop forever whenever start is at or above limit.
  if (step != 1 && step != -1) throw GameFault("a run steps by one");
  for (int i = start; step > 0 ? i <= limit : i >= limit; i += step) turnAt(i);
}

}  // namespace

void Game::FlipAlongRow(const int16_t& start, const int16_t& limit, const int16_t& step) {
  WalkRun(start, limit, step, [this](int column) { TurnCoin(column, CurrentRow); });
}

void Game::FlipAlongColumn(const int16_t& start, const int16_t& limit, const int16_t& step) {
  WalkRun(start, limit, step, [this](int row) { TurnCoin(CurrentColumn, row); });
}

void Game::TurnCoin(int column, int row) {
  if (column < 0 || column >= kColumns || row < 0 || row >= kRows) {
    throw GameFault("cell (" + std::to_string(column) + ", " + std::to_string(row) +
                    ") is off the board");
  }
  int16_t& cell = Board[column][row];
  // FlipOut needs the old colour and FlipIn the new one, so the cell changes between them.
  FlipOut(ColumnX[column], RowY[row], cell);
  cell = static_cast<int16_t>(cell + 1);
  if (cell == kPieceColours) cell = 0;
  FlipIn(ColumnX[column], RowY[row], cell);
  // The sum is made as int and cast back, so 32767 becomes -32768.
  FlipCount = static_cast<int16_t>(FlipCount + 1);
}

}  // namespace game
