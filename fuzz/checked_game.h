// The real game on an emulated PC, played by a stream of host inputs, with
// its invariants checked at every poll. The soak test draws the inputs from a
// seeded generator, the input fuzzer decodes them from bytes; both stand on
// this one host so that what one finds the other can replay.
//
// What is checked, at every poll:
//  - every cell of the Board holds a colour 0..7, and between two polls at
//    most one coin turns, one colour further on;
//  - the video adapter has dropped no write outside the screen;
// and once the pointer is set up (its limits are those of the board):
//  - the pointer stays within x 10..572, y 5..195 in the driver's units;
//  - ClickCount steps by one, modulo 2^16, only as a flip begins, and that
//    flip turns exactly the run from (CurrentColumn, CurrentRow) to the edge
//    in CurrentDirection, in order, before the program next polls for input;
//  - at every poll for input FlipCount equals the coins turned so far,
//    modulo 2^16: the counters wrap as 16-bit integers;
//  - after a flip the counters at the right show |ClickCount| and
//    |FlipCount|, zero-padded to 4 and 5 digits.
// The coins turned are counted by watching the Board, not by asking the
// game.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <stdexcept>

#include "pc/key_codes.h"
#include "pc/machine.h"

namespace checked {

// One thing the player does, or a stretch of time with nothing done.
struct Input {
  enum class Kind { kKey, kMove, kPress, kRelease, kWait };
  Kind kind = Kind::kWait;
  pc::KeyPress key{};
  int x_units = 0;
  int y_units = 0;
  uint16_t button = pc::kLeftButton;
  uint64_t wait_pit = 0;
  // The next input arrives at the same poll, as the keys of a burst do.
  bool samePoll = false;
};

class InputSource {
 public:
  virtual ~InputSource() = default;
  // Nothing once the inputs have ended.
  virtual std::optional<Input> Next() = 0;
};

// Ends a game: the inputs have run out while it still runs.
struct InputsEnded {};

class InvariantBroken : public std::logic_error {
 public:
  using std::logic_error::logic_error;
};

// How a game is set up besides its machine.
struct GameSetup {
  pc::MachineOptions machine;
  // Counters put in at the pointer's set-up, to reach the 16-bit wrap soon.
  std::optional<int16_t> startClicks;
  std::optional<int16_t> startFlips;
  // On this click (counted from 1) the board is made one flip from solved,
  // so that the win sequence runs; 0 never.
  uint64_t winOnClick = 0;
};

// What a game went through, for a run to report.
struct GameStats {
  bool setUp = false;
  int16_t mode = -1;
  uint64_t clicks = 0;
  uint64_t coinsTurned = 0;
  uint64_t polls = 0;
  uint64_t fullKeyBuffers = 0;
  bool clicksWrapped = false;
  bool flipsWrapped = false;
  bool won = false;
};

struct GameOutcome {
  // The program's own end: 0 quit or won, 1 the trap path; none when the
  // inputs ran out first.
  std::optional<int> status;
  GameStats stats;
};

// One game on a fresh machine, until it ends or the inputs do. Throws
// InvariantBroken, or whatever the game itself throws.
GameOutcome PlayCheckedGame(InputSource& source, const GameSetup& setup);

// The keys a player can press, by name; Escape apart, since it ends a game.
inline constexpr std::array<const char*, 30> kNamedKeys = {
    "Enter",  "Space",    "Tab",    "Backspace", "Up",  "Down", "Left",  "Right", "Home", "End",
    "PageUp", "PageDown", "Insert", "Delete",    "F1",  "F2",   "F3",    "F4",    "F5",   "F6",
    "F7",     "F8",       "F9",     "F10",       "F11", "F12",  "Shift", "Ctrl",  "Alt",  "Escape"};

// One game played by bytes, for the fuzzer and its regression tests. The
// first two bytes set the game up; then each input is one byte, its top bit
// asking for the next input at the same poll, its next three bits the kind,
// and the rest (with one or two bytes more for some kinds) the details.
GameOutcome PlayBytes(std::span<const uint8_t> bytes);

}  // namespace checked
