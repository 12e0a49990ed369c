// The bound: no game of a board is shorter than this.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "solver/deal.h"

namespace solver::detail {

// A set of inner corners, column by column.
using CornerSet = std::array<bool, (kColumns - 1) * (kRows - 1)>;

// The largest total weight of inner corners no two of which are neighbours
// on the corner grid: the grid is bipartite, so it is the total weight less a
// minimum vertex cover, which is a minimum cut (source to the corners of
// even c + r, those to their neighbours without limit, odd ones to the sink).
// Marks the corners of one such set in `chosen`.
int CornerBound(const Board& board, CornerSet& chosen);

// Clusters of inner corners packed apart: a stronger form of the bound above.
// Take small connected clusters of corners, no two of them neighbours or
// sharing a corner. A click changes at most two neighbouring corners, so it
// reaches one cluster at most, and the clicks number at least the sum over
// the clusters of the fewest clicks that settle each one alone: clicks on
// its inner edges (each adding t at one end and taking t at the other) and
// clicks that reach just one of its corners. Any such packing is a bound; a
// short annealing looks for a better one, starting from the corners that
// CornerBound chose (single corners are clusters too), so that it never
// gives less.
int ClusterBound(const Board& board, uint64_t seed, const CornerSet& start);

// The best of the packings of corners and clusters, the games too short to
// have been missed, and the exact model's relaxation where the build has it.
int Bound(const Board& board, const std::vector<std::array<int, 5>>& counts, const Effort& effort);

}  // namespace solver::detail
