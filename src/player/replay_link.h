// A game's clicks in a compact form for a link that replays it:
//
//   #clock=12:00:00.00&mode=normal&moves=a1d3l8
//
// Each click is its cell: the column as a letter, a (left) to l, and the row
// as a digit, 1 (top) to 8. With the clock (which deals the board) and the
// mode, the cells are the whole game: in normal play the direction follows
// from the number of clicks, in hard play from the random numbers, which the
// clock seeds.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace player {

struct BoardCell {
  int column = 0;  // 0..11, left to right
  int row = 0;     // 0..7, top to bottom
  bool operator==(const BoardCell&) const = default;
};

// Throws std::invalid_argument for a cell off the board.
std::string EncodeMoves(std::span<const BoardCell> moves);
// None when the text is not a whole number of cells.
std::optional<std::vector<BoardCell>> DecodeMoves(std::string_view text);

struct ReplayLink {
  uint32_t clock_cs = 0;
  int16_t gameMode = 1;  // 1 normal, 0 hard
  std::vector<BoardCell> moves;
  bool operator==(const ReplayLink&) const = default;
};

// The fragment, with its leading '#'.
std::string FormatReplayLink(const ReplayLink& link);
// From a fragment with or without its '#'; entries may come in any order and
// unknown ones are passed over. None when clock, mode or moves is missing or
// malformed, or named twice.
std::optional<ReplayLink> ParseReplayLink(std::string_view fragment);

// Where a click on a cell goes on the 320 x 200 screen: the cell's middle.
struct ScreenPoint {
  int x = 0;
  int y = 0;
};
ScreenPoint CellMiddle(const BoardCell& cell);
// The cell under a screen pixel, as the game reads the pointer (25 pixels a
// cell); none off the board.
std::optional<BoardCell> CellAt(int x, int y);

}  // namespace player
