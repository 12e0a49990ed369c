// Par and hints: the shortest game the solver knows for a board and a
// direction sequence, and a bound that no game of that board can beat.
//
// The game's rules are all the solver stands on: the deal, the run a click
// turns, and the direction of each click (normal play cycles up, down, left,
// right; hard play draws the next direction from the game's random numbers
// after each click, so it follows from the clock alone). How the search and
// the bound work is told in docs/architecture.md (the solver).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/random.h"

namespace solver {

constexpr int kColumns = 12;
constexpr int kRows = 8;
constexpr int kColours = 8;

// Board[column][row], colours 0..7, the same layout as game::Game::Board.
using Board = std::array<std::array<int16_t, kRows>, kColumns>;

struct Cell {
  int column = 0;
  int row = 0;
  friend bool operator==(const Cell&, const Cell&) = default;
};

// The game's directions: 1 up, 2 down, 3 left, 4 right.
constexpr int16_t kUp = 1;
constexpr int16_t kDown = 2;
constexpr int16_t kLeft = 3;
constexpr int16_t kRight = 4;

// The direction of the k-th click (0-based) of a game: normal play cycles up,
// down, left, right; hard play follows from the game's random numbers after
// the deal. A sequence may also be given outright (tests, shifted views).
class Directions {
 public:
  // Normal play.
  Directions();
  // Hard play: the game's random numbers as the deal left them.
  static Directions Hard(const platform::Random& afterDeal);
  // A fixed list (1..4 each), repeated for ever. Throws std::invalid_argument
  // when it is empty or holds anything but 1..4.
  static Directions Listed(std::vector<int16_t> list);

  int16_t At(std::size_t k) const;
  // The same sequence from click k on: what is left after k clicks.
  Directions From(std::size_t k) const;
  bool IsHard() const { return hard_; }

 private:
  void Extend(std::size_t k) const;

  bool hard_ = false;
  std::size_t offset_ = 0;
  std::vector<int16_t> listed_;
  // Hard play's draws, made as they are asked for: drawn_[k] is the
  // direction of click k, and random_ the generator after the last draw.
  mutable std::vector<int16_t> drawn_;
  mutable platform::Random random_;
};

struct Deal {
  Board board{};
  Directions directions;
};

// The board and direction sequence that the game deals when the emulated PC
// starts at clock_cs (hundredths of a second since midnight); gameMode is the
// game's GameMode (1 normal, 0 hard).
Deal DealFor(int16_t gameMode, uint32_t clock_cs);

struct Solution {
  // A winning game: clicks[k] has direction At(k); the board is one colour
  // after the last click and after no earlier one.
  std::vector<Cell> clicks;
  // No game of this board and direction sequence is shorter.
  int bound = 0;
  // The number of the search that found clicks (Effort::part), -1 for a
  // game tried outright. Of equal games from several parts, the one of the
  // lowest search is the game a single call would give.
  int search = -1;
  int Par() const { return static_cast<int>(clicks.size()); }
  bool Optimal() const { return Par() == bound; }
};

// How hard the solver works. The search is counted in moves, not timed, so
// that a board has the same par on every machine. The defaults are those of
// `tessaro --solve`.
struct Effort {
  // Trial changes of one search; there is one search for each of the eight
  // target colours and each seed.
  int64_t moves = 600000;
  // Searches of each target colour, each from a generator of its own.
  int seeds = 4;
  // Every game of up to this many clicks is tried outright.
  int shortGameDepth = 3;
  // Threads the searches share; 0 for as many as the machine has. The
  // result is the same for any number.
  int threads = 0;
  // The share of the searches this call makes, for callers that split them
  // over processes of their own (the page's workers): those whose number
  // modulo `parts` is `part`. The par is the shortest of the parts' games.
  int part = 0;
  int parts = 1;
};

// Told the length of each game found that is shorter than every one before
// it, while the search goes on: the par so far. Called on a thread of the
// search, one call at a time.
using Progress = std::function<void(int par)>;

// Bad input (a colour outside 0..7; for Hint also a solved board, or a
// click count below 0 or above the game's 32767) throws std::invalid_argument
// with a message that names it. A solved board has par 0.
Solution Solve(const Board& board, const Directions& directions, const Effort& effort = {},
               const Progress& progress = {});

// How far a proof has come: the shortest game known, and the exact model's
// bound as its branch and cut stands (not rounded), after `seconds`.
struct ProofStep {
  int best = 0;
  double bound = 0;
  double seconds = 0;
};

// Whether the build holds the exact solver (COIN-OR CBC) that Prove needs.
bool CanProve();

// The exact model of the board (see exact_model.h), started from `start`
// (what Solve gave) as the game to beat, for at most `seconds` of wall time
// on `threads` threads: a game no longer and a bound no lower than
// start's. Calls `step` as the bracket narrows, one call at a time.
// Gives `start` back where the build has no exact solver. `strengthened`
// false leaves out what the programme holds beyond the model and the
// clusters' inequalities (exact::ProofOptions), for the benchmark to compare.
Solution Prove(const Board& board, const Directions& directions, const Solution& start,
               double seconds, int threads, const std::function<void(const ProofStep&)>& step = {},
               bool strengthened = true);

// From a position reached after clicksSoFar clicks: a winning game from
// there, found by a quick search (< 50 ms), its clicks[k] of direction
// directions.At(clicksSoFar + k). Hint is its first click. A player who
// follows hints needs the same game step by step: see hint_plan.h.
std::vector<Cell> HintGame(const Board& current, const Directions& directions, int clicksSoFar);
Cell Hint(const Board& current, const Directions& directions, int clicksSoFar);

// The rule of the game: the run the click of `direction` at `cell` turns,
// each coin one colour on. Returns the number of coins turned.
int ApplyClick(Board& board, int16_t direction, Cell cell);
bool IsSolved(const Board& board);

}  // namespace solver
