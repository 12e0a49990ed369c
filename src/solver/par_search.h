// The search for par: for each target colour, an annealing over the split
// of each coin's need between its column and its row, balanced into a plan
// of the direction sequence; and every game of a few clicks tried outright.
#pragma once

#include <cstdint>
#include <vector>

#include "solver/balance.h"

namespace solver::detail {

// A small, fast generator of the search's own (not the game's) chances.
struct SplitMix {
  uint64_t state;
  uint64_t Next() {
    uint64_t z = (state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  int Below(int n) { return static_cast<int>(Next() % static_cast<uint64_t>(n)); }
  double Unit() { return static_cast<double>(Next() >> 11) * 0x1.0p-53; }
};

// The cheapest values for one line of n coins when coin i's value v also
// costs price[i][v] (what the crossing lines pay for it): the same programme

// One search of the vertical part for one target colour, from its own
// generator, balanced into a plan with mixes up to `slack` dearer.
Plan SearchColour(const Board& board, int target, const std::vector<std::array<int, 5>>& counts,
                  int64_t moves, SplitMix& random, int slack);

// Every target colour from Effort::seeds seeds, the searches shared by the
// threads: the shortest game, the first in the order of colours and seeds
// among equals, whatever the threads; `search`: the number of the search
// that found it.
std::vector<Cell> SearchAll(const Board& board, const Directions& directions,
                            const std::vector<std::array<int, 5>>& counts, const Effort& effort,
                            const Progress& progress, int& search);

// The first game, in the order of cells, of at most `depth` clicks that wins,
// added to `game`; false when there is none.
bool ShortGame(const Board& board, const Directions& directions, int depth,
               std::vector<Cell>& game);

}  // namespace solver::detail
