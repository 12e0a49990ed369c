// What the solver's parts share about a board: its checks, the direction
// sequence's counts, and a seed drawn from the board for the searches.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "solver/solver.h"

namespace solver::detail {

inline int Mod8(int v) { return v & 7; }

// Throws std::invalid_argument when a cell is off the board, or a coin's
// colour is not 0..7.
void CheckCell(Cell cell);
void CheckBoard(const Board& board);

// As long a game as the search ever plans.
constexpr int kMaxGame = 1200;

// counts[N][d]: clicks of direction d among the first N of the sequence.
std::vector<std::array<int, 5>> PrefixCounts(const Directions& directions, int length);

// The searches' generators start from this, so that a board is searched the
// same way on every run.
uint64_t BoardSeed(const Board& board);

// What each coin of a target colour still needs, f(c, r) (mod 8), and a
// part of it (the vertical or the horizontal one).
using Need = std::array<std::array<int, kRows>, kColumns>;

}  // namespace solver::detail
