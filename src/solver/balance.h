// Balancing: the clicks of the columns and the rows combined into the four
// direction counts of a game of the sequence, and such a plan played.
#pragma once

#include <array>
#include <bitset>
#include <vector>

#include "solver/lines.h"

namespace solver::detail {

constexpr int kMaxCount = 320;
using CountRow = std::bitset<kMaxCount>;
using CountTable = std::vector<CountRow>;  // [prefix total] -> suffix totals

struct Plan {
  int length = kNoCost;
  // clicks[d]: the cells of the clicks of direction d, in the order to play.
  std::array<std::vector<Cell>, 5> clicks;
};

// The cheapest plan for a vertical and a horizontal part, each line's mixes
// up to `slack` clicks dearer than its cheapest: the first length whose four
// direction counts the lines can all reach. Length kNoCost when none fits.
Plan Balance(const Need& vertical, const Need& horizontal,
             const std::vector<std::array<int, 5>>& counts, int slack);

// Lays the plan's clicks along the direction sequence and plays them; the
// game ends at the first click that leaves one colour.
std::vector<Cell> Play(Board board, const Plan& plan, const Directions& directions);

}  // namespace solver::detail
