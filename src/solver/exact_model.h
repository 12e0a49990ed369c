// The exact model of a board: which counts of clicks of each direction at
// each cell win it, as an integer programme, and what its relaxation proves.
//
// The model. A game's board depends only on x(d, c, r), the clicks of
// direction d at cell (c, r). Take the board's second differences over the
// whole grid, a zero row and column added before the first:
//   G(c, r) = f(c, r) - f(c-1, r) - f(c, r-1) + f(c-1, r-1),
// a unimodular change of the 96 values. A click's run is a rectangle, which
// changes G by +-1 at its four corners alone (fewer where a corner falls off
// the board). The target colour moves G(0, 0) only, so with that point left
// out the 95 others need G = -(the board's G) modulo 8, whatever the colour:
// one model for all eight. A game of N clicks also has exactly the counts of
// each direction that the first N directions of the sequence have.
//
// The relaxation. Dropping integrality leaves nothing of the rows modulo 8,
// so valid inequalities carry the bound: for each cluster of up to four
// adjacent points, the clicks that touch it number at least the fewest that
// settle its points alone (a shortest path over its 8^k states, the clicks
// as steps); and the rounding cuts below. The linear programme's optimum
// over those inequalities and the direction counts, rounded up, is a bound;
// it is at least the packing of disjoint clusters that the search's own
// bound finds. The programme starts from the single points' inequalities
// and takes the others as cuts, those its solution violates most, round
// after round until it violates none.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include "solver/solver.h"

namespace solver::exact {

// A board of any size (the rules are the same): colour[c * rows + r].
struct Grid {
  int columns = 0;
  int rows = 0;
  std::vector<int> colour;
};

inline Grid GridOf(const Board& board) {
  Grid grid{kColumns, kRows, std::vector<int>(kColumns * kRows)};
  for (int c = 0; c < kColumns; ++c) {
    for (int r = 0; r < kRows; ++r) grid.colour[c * kRows + r] = board[c][r];
  }
  return grid;
}

// Click variables are numbered ((d - 1) * columns + c) * rows + r, d 1..4.
struct Model {
  int columns = 0;
  int rows = 0;
  // For each click, the points it changes and by how much (+-1). Point
  // c * rows + r; point 0 is never listed.
  std::vector<std::vector<std::pair<int, int>>> changes;
  // What each point needs, modulo 8 (point 0: nothing).
  std::vector<int> need;
  struct Cluster {
    std::vector<int> points;
    std::vector<int> clicks;  // every click that changes one of its points
    int weight = 0;           // the fewest clicks that settle it alone
  };
  // The clusters that need at least one click.
  std::vector<Cluster> clusters;
  int Clicks() const { return 4 * columns * rows; }
  int Points() const { return columns * rows; }
};

Model BuildModel(const Grid& grid);

// counts[N][d]: clicks of direction d (1..4) among the first N of the
// sequence.
using Counts = std::vector<std::array<int, 5>>;

// Whether the build has the linear and the integer solver (COIN-OR CLP and
// CBC). Without them RelaxationBound gives 0 and Prove does nothing.
bool HaveRelaxation();
bool HaveProver();

// Rounding cuts. Each point's row says that the changes of the clicks at it
// sum to its need modulo 8. Take a cluster's rows with multipliers a(p) and
// add them up: click j then moves one sum by alpha(j) = the sum over the
// points of a(p) times its change at p, and the clicks must bring that sum
// to beta = the sum of a(p) need(p), modulo 8. The two-slope function of
// the cyclic group of 8, v / beta up to beta and (8 - v) / (8 - beta) above,
// is subadditive and 1 at beta, so every game has
//   sum over j of RoundingCoefficient(alpha(j), beta) x(j) >= beta (8 - beta)
// (the function times beta (8 - beta), in whole numbers). Unlike a
// cluster's own inequality, it weighs a click by how far it moves the
// cluster toward what it needs: one that moves it away counts little.
int RoundingCoefficient(int moved, int needed);

struct Cut {
  std::vector<int> clicks;
  std::vector<int> coefficients;
  int least = 0;
};

// The cuts that x (a count per click variable, not necessarily whole)
// violates most: for each cluster its own inequality, where violated, and
// its most violated rounding cut (multipliers 1..7 at each point of clusters
// of up to three, 1 or 7 at each of four), the `most` most violated of all
// in order.
std::vector<Cut> ViolatedCuts(const Model& model, const std::vector<double>& x, int most);

// No game is shorter than this, from `least` on (a bound known already):
// the first length from `least` whose direction counts the relaxation
// allows. `least` itself when the relaxation is not built in.
int RelaxationBound(const Model& model, const Counts& counts, int least);

struct ProofResult {
  std::vector<int> clicks;  // counts per click variable of the best game; empty: none better
  int best = 0;
  int bound = 0;
  bool optimal = false;
};

// What the integer programme holds beyond the exact model and the clusters'
// inequalities. Eight clicks of one direction at one cell leave the board
// as it was, so eight of them moved to another cell of that direction change
// neither the board nor the direction counts: every game has one as long
// with at most 7 clicks at each cell but one of each direction (the spare,
// SpareClick), which takes the rest, and the programme looks among those
// alone (`spare`). The cuts of the relaxation (ViolatedCuts) as rows at the
// root, round after round as in RelaxationBound (`rootCuts`). One level at a
// time (`levels`): from the bound known up, the programme started from the
// game given but with CBC's cutoff just above the level, which finds a game
// of that length, the shortest, or proves that none is that short, raising
// the bound by one; CBC then fixes and prunes against the level, not
// against the par, and the levels near the bound fall in seconds where the
// single programme's bound rose by a click in minutes.
// Those three are what --prove uses. Tried, and slower on most of the
// benchmark's boards:
// the same cuts at the nodes of the search too (`nodeCuts`, which needs
// CBC's preprocessing off, and strong branching off with it), and one length
// at a time (`byLength`): from the bound known up, a programme of games of
// exactly that length, its direction counts fixed, each proven to have none
// raising the bound by one. None of them changes the shortest game's
// length; all off leave the bare model, to check them against.
struct ProofOptions {
  bool spare = true;
  bool rootCuts = true;
  bool nodeCuts = false;
  bool byLength = false;
  bool levels = true;
};

// The spare click of direction d (1..4): the first of those that change the
// fewest points (one, at the board's far edge).
int SpareClick(const Model& model, int d);

// The integer programme, started from `incumbent` (counts per click
// variable of a game of `best` clicks, or empty with best 0 for none), for
// at most `seconds` of wall time on `threads` threads; `least` is a bound
// known already. Calls `step` as the bracket narrows.
ProofResult Prove(const Model& model, const Counts& counts, const std::vector<int>& incumbent,
                  int best, int least, double seconds, int threads,
                  const std::function<void(const ProofStep&)>& step,
                  const ProofOptions& options = {});

}  // namespace solver::exact
