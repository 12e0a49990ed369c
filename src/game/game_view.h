// What the game lets the world around it see: the phase it has reached, its
// mode, counters, direction and board, and its coin pictures, all read-only.
//
// A window or a page offers the player more than the game does (a status
// line, help, par, results kept), and reads what it needs here. Nothing
// outside the game writes the game's variables; the one thing the game keeps
// for its onlookers, `GameProgress`, is written by the game's own procedures
// as they pass from one step of the run to the next and is read by none of
// them, so the picture and the timing are the game's alone.
#pragma once

#include <array>
#include <cstdint>

namespace game {

class Game;

// The board: twelve columns of eight coins, each coin in a cell 25 pixels
// square from the top left corner of the 320 x 200 screen. The game places
// its coins by these cells (ColumnX, RowY) and reads the pointer's cell by
// them.
constexpr int kColumns = 12;
constexpr int kRows = 8;
constexpr int kCellPitch_px = 25;

enum class Phase : uint8_t {
  kStarting,       // the start texts, the coin pictures being made
  kModePrompt,     // "Press 1 for normal or 0 for hard"
  kPlaying,        // the main loop: the board and the pointer
  kWaitingForKey,  // a summary with "Hit any key!" or "Hit any key."
  kCelebrating,    // the win's colour show, until a key
  kClosingNotice,  // the framed notice in the text mode
  kEnded,          // the main routine has returned
};

enum class Ending : uint8_t {
  kNone,  // still playing
  kQuit,  // Escape
  kWin,   // one colour everywhere
  kTrap,  // "This program requires EGA and a mouse."
};

struct GameProgress {
  Phase phase = Phase::kStarting;
  Ending ending = Ending::kNone;
  // The counts the summary shows: at Escape, or at the moment of the win
  // (the celebration's flips are not the player's).
  int16_t finalClicks = 0;
  int16_t finalFlips = 0;
};

using BoardColours = std::array<std::array<int16_t, kRows>, kColumns>;

class GameView {
 public:
  explicit GameView(const Game& game) : game_(&game) {}

  Phase CurrentPhase() const;
  Ending HowEnded() const;
  // 1 normal play, 0 hard play; meaningful from the end of the mode prompt.
  int16_t GameMode() const;
  int16_t ClickCount() const;
  int16_t FlipCount() const;
  // The player's counts: the live counters while playing, the summary's once
  // the game has ended.
  int16_t PlayerClicks() const;
  int16_t PlayerFlips() const;
  int16_t CurrentDirection() const;
  // The cell the main loop last read under the pointer: the clicked one
  // from the click's count until its next pass.
  int16_t CurrentColumn() const;
  int16_t CurrentRow() const;
  int16_t PointerIndex() const;
  // The game's pointer is on the screen and answers the mouse: the main
  // loop is waiting for a click.
  bool PointerShown() const;
  const BoardColours& Board() const;
  // The captured coin picture of a colour (0..7) and frame (1 at rest, 8
  // edge-on): width, height, then four bit planes a row. Throws GameFault
  // outside the store.
  const std::array<int16_t, 141>& CoinImage(int colour, int frame) const;

 private:
  const Game* game_;
};

}  // namespace game
