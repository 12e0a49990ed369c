// The deal, the direction sequence and the rule of a click: the game's rules,
// which are all the solver stands on.
#include "solver/deal.h"

#include <stdexcept>
#include <string>

#include "game/game.h"
#include "pc/key_codes.h"
#include "pc/machine.h"

namespace solver {

// ---------------------------------------------------------------------------
// Directions

Directions::Directions() : listed_{kUp, kDown, kLeft, kRight} {}

// Only the first pointer is stored here; Extend draws the later ones from random_ as they are
// asked for. The generator must stand where the deal left it, since another state would give
// another sequence.
Directions Directions::Hard(const platform::Random& afterDeal) {
  Directions directions;
  directions.hard_ = true;
  // Hard play has no list, so At has to test hard_ before it takes an index modulo the list's
  // size.
  directions.listed_.clear();
  directions.random_ = afterDeal;
  // Every game starts with the pointer up, in hard play too.
  directions.drawn_.push_back(kUp);
  return directions;
}

Directions Directions::Listed(std::vector<int16_t> list) {
  // At divides by the list's size, so an empty list has to be refused here.
  if (list.empty()) throw std::invalid_argument("the direction sequence is empty");
  // PrefixCounts uses a direction as an index into five counters, so a value outside 1..4 must not
  // get in.
  for (const int16_t d : list) {
    if (d < kUp || d > kRight) {
      throw std::invalid_argument("direction " + std::to_string(d) +
                                  " is not one of 1 up, 2 down, 3 left, 4 right");
    }
  }
  Directions directions;
  directions.listed_ = std::move(list);
  return directions;
}

// Each draw moves random_ on, so pointers are drawn strictly in order and kept in drawn_; asking
// again for an index already reached draws nothing.
void Directions::Extend(std::size_t k) const {
  while (drawn_.size() <= k) drawn_.push_back(game::DrawHardPointer(random_).direction);
}

int16_t Directions::At(std::size_t k) const {
  // With the default list, From(3).At(2) reads index 5, and 5 % 4 = 1 gives down.
  const std::size_t index = k + offset_;
  if (!hard_) return listed_[index % listed_.size()];
  Extend(index);
  return drawn_[index];
}

Directions Directions::From(std::size_t k) const {
  Directions shifted = *this;
  // Offsets add up: From(2).From(3) starts where From(5) does.
  shifted.offset_ += k;
  return shifted;
}

// ---------------------------------------------------------------------------
// The deal and the rule

Deal DealFor(int16_t gameMode, uint32_t clock_cs) {
  if (gameMode != 0 && gameMode != 1) {
    throw std::invalid_argument("game mode " + std::to_string(gameMode) +
                                " is neither 1 (normal) nor 0 (hard)");
  }
  // The game itself deals, on a machine of its own started at the clock,
  // through its own start-up: the mode key waits for its prompt.
  pc::MachineOptions options;
  options.timeOfDay_cs = clock_cs;
  pc::Machine machine(options);
  const auto modeKey = pc::KeyForCharacter(gameMode == 1 ? '1' : '0');
  machine.PressKey(modeKey->stroke, modeKey->entersBuffer);
  game::Game g(machine);
  g.StartUp();
  Deal deal;
  deal.board = g.Board;
  // Read only after StartUp, when the mode key has been taken and the deal has made its draws.
  deal.directions = g.GameMode == 1 ? Directions() : Directions::Hard(g.random);
  return deal;
}

namespace detail {

void CheckCell(Cell cell) {
  if (cell.column < 0 || cell.column >= kColumns || cell.row < 0 || cell.row >= kRows) {
    throw std::invalid_argument("cell (" + std::to_string(cell.column) + ", " +
                                std::to_string(cell.row) + ") is off the board");
  }
}

void CheckBoard(const Board& board) {
  for (int c = 0; c < kColumns; ++c) {
    for (int r = 0; r < kRows; ++r) {
      if (board[c][r] < 0 || board[c][r] >= kColours) {
        throw std::invalid_argument("the coin at (" + std::to_string(c) + ", " + std::to_string(r) +
                                    ") has colour " + std::to_string(board[c][r]) + ", not 0..7");
      }
    }
  }
}

// Entry 0 is all zeros, and slot 0 of every entry stays zero because directions start at 1. For
// the default sequence, counts[5] is {0, 2, 1, 1, 1}.
std::vector<std::array<int, 5>> PrefixCounts(const Directions& directions, int length) {
  std::vector<std::array<int, 5>> counts(static_cast<std::size_t>(length) + 1);
  for (int k = 0; k < length; ++k) {
    counts[k + 1] = counts[k];
    ++counts[k + 1][directions.At(static_cast<std::size_t>(k))];
  }
  return counts;
}

// A polynomial hash in base 131 that wraps modulo 2^64. The coins' order counts, so changing the
// walk or the constants changes the seed.
uint64_t BoardSeed(const Board& board) {
  uint64_t seed = 0x5E55A10ull;
  for (const auto& column : board) {
    for (const int16_t colour : column) seed = seed * 131 + static_cast<uint64_t>(colour);
  }
  return seed;
}

}  // namespace detail

namespace {

using detail::CheckCell;

// The mask takes colour 7 back to 0.
inline int16_t Turn(int16_t colour) { return static_cast<int16_t>((colour + 1) & 7); }

}  // namespace

// Turns the clicked coin and those beyond it to the edge, and returns how many turned: up from row
// 3 turns rows 3 to 0 and returns 4. Both checks throw before any coin has changed.
int ApplyClick(Board& board, int16_t direction, Cell cell) {
  CheckCell(cell);
  const int c = cell.column, r = cell.row;
  switch (direction) {
    case kUp:
      for (int i = r; i >= 0; --i) board[c][i] = Turn(board[c][i]);
      return r + 1;
    case kDown:
      for (int i = r; i < kRows; ++i) board[c][i] = Turn(board[c][i]);
      return kRows - r;
    case kLeft:
      for (int i = c; i >= 0; --i) board[i][r] = Turn(board[i][r]);
      return c + 1;
    case kRight:
      for (int i = c; i < kColumns; ++i) board[i][r] = Turn(board[i][r]);
      return kColumns - c;
    default:
      throw std::invalid_argument("direction " + std::to_string(direction) +
                                  " is not one of 1 up, 2 down, 3 left, 4 right");
  }
}

// Any single colour will do; the corner coin merely serves as the reference.
bool IsSolved(const Board& board) {
  for (const auto& column : board) {
    for (const int16_t colour : column) {
      if (colour != board[0][0]) return false;
    }
  }
  return true;
}

}  // namespace solver
