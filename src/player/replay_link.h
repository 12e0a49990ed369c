// A game's clicks in a compact form for a link that replays it:
//
//   #g=Bbad5OXQ...
//
// The code after "g=" is base64url (A-Z a-z 0-9 - _, six bits a character)
// of one string of bits: the mode (1 bit, 1 normal), the clock in hundredths
// (24 bits), then the cells clicked, column * 8 + row, 0..95. Cells go five
// at a time as one number in base 96, which fits in 33 bits (96^5 < 2^33);
// the last one to four as 7, 14, 20 or 27 bits; the bits end with the
// fewest zeros that fill their last character. The length alone then says
// how many cells there are: each cell adds at least 6 bits, more than the
// filling. Two characters more, a 12-bit check of the others, refuse a code
// that was cut short or changed. A game of n clicks takes
// 5 + ceil((25 + 6.6 n) / 6) characters, about 1.1 a click.
//
// The older, readable form is read as well:
//
//   #clock=12:00:00.00&mode=normal&moves=a1d3l8
//
// each click its column as a letter, a (left) to l, and its row as a digit,
// 1 (top) to 8. With the clock (which deals the board) and the mode, the
// cells are the whole game: in normal play the direction follows from the
// number of clicks, in hard play from the random numbers, which the clock
// seeds. A board alone is "#clock=12:00:00.00".
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "player/board_geometry.h"

namespace player {

// The readable form of the cells. Throws std::invalid_argument for a cell
// off the board.
std::string EncodeMoves(std::span<const BoardCell> moves);
// None when the text is not a whole number of cells.
std::optional<std::vector<BoardCell>> DecodeMoves(std::string_view text);

struct ReplayLink {
  uint32_t clock_cs = 0;
  int16_t gameMode = 1;  // 1 normal, 0 hard
  std::vector<BoardCell> moves;
  bool operator==(const ReplayLink&) const = default;
};

// The compact fragment, with its leading '#'. Throws std::invalid_argument
// for a cell off the board or a clock past the day.
std::string FormatReplayLink(const ReplayLink& link);

// What a page's address names. Its entries (key=value, joined by '&', with
// %-escapes) may come in any order, and unknown ones are passed over. A
// known entry that is malformed or named twice is refused with what is wrong
// in `fault`; nothing of it is used, and a replay is played only from a
// link that is whole and sound.
struct LinkRead {
  // The address names a board or a game, read or not.
  bool named = false;
  // The board to deal: from the clock, or from the game when it is sound.
  std::optional<uint32_t> clock_cs;
  std::optional<ReplayLink> replay;
  // What is wrong, in words for the player; empty when nothing is.
  std::string fault;
};
// From a fragment with or without its '#', its %-escapes not yet decoded.
LinkRead ReadLink(std::string_view fragment);

// The replay a fragment names; none when it names none or is malformed.
std::optional<ReplayLink> ParseReplayLink(std::string_view fragment);

}  // namespace player
