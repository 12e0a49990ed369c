// The status line that a window or a page shows under the game's picture:
// what a player wants to know at a glance and the game does not say, or says
// down a narrow column.
//
// A pure function of plain facts, so that every case can be tested without
// a game: the window and the page each gather the facts (from the game's
// view, the solver's par and the results kept) and draw the two lines in
// their own way.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "game/game_view.h"

namespace player {

// Forty characters a line: the width of the game's own 8 x 8 text screen.
constexpr int kStatusColumns = 40;

// The mark that stands for a coin in the colour order; the n-th one on a
// line is drawn in piece colour n.
inline constexpr std::string_view kCoinMark = "\u25A0";  // ■, code page 437 0xFE

enum class ParState : uint8_t {
  kNone,       // no board dealt yet
  kComputing,  // the solver is at work
  kImproving,  // a game of `par` clicks is known; the solver seeks a shorter one
  kKnown,
  kUnavailable,  // the solver could not say
};

struct StatusFacts {
  game::Phase phase = game::Phase::kStarting;
  game::Ending ending = game::Ending::kNone;
  int16_t gameMode = 1;  // 1 normal, 0 hard
  int clicks = 0;
  int flips = 0;
  int16_t direction = 1;     // 1 up, 2 down, 3 left, 4 right
  int16_t pointerIndex = 1;  // 0: the compass hides the direction
  ParState parState = ParState::kNone;
  int par = 0;
  std::optional<int> best;  // the fewest clicks of a win on this board
  int hints = 0;
  // The clock that deals the board, when the line is to name it.
  std::optional<uint32_t> board_cs;
  // The colour marks are on (they show once a board is dealt).
  bool marks = false;
  // A word for the player in place of the first line (what a key did).
  std::string note;
};

// The facts the game itself can tell; par, best, hints, the board's clock,
// the marks and the note are left as they are in `facts`.
StatusFacts WithGameFacts(StatusFacts facts, const game::GameView& view);

struct StatusLine {
  std::string first;   // UTF-8, at most kStatusColumns characters
  std::string second;  // likewise; may hold the eight coin marks
};

StatusLine StatusText(const StatusFacts& facts);

// The number of characters (not bytes) of UTF-8 text.
int CharacterCount(std::string_view utf8);

}  // namespace player
