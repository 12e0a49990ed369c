// Hints: a quick game from a position in play, one search per target colour
// with the nearer mixes only, since it must answer at once. Declared in
// solver.h.
#include <climits>
#include <cstdint>
#include <stdexcept>
#include <utility>

#include "solver/deal.h"
#include "solver/par_search.h"
#include "solver/solver.h"

namespace solver {

using namespace detail;

namespace {

constexpr int kHintBalanceSlack = 6;

}  // namespace

std::vector<Cell> HintGame(const Board& current, const Directions& directions, int clicksSoFar) {
  CheckBoard(current);
  if (clicksSoFar < 0) throw std::invalid_argument("a game cannot have made fewer than 0 clicks");
  // The game counts its clicks in a 16-bit integer.
  if (clicksSoFar > INT16_MAX) {
    throw std::invalid_argument("a game cannot have made more than 32767 clicks");
  }
  if (IsSolved(current)) throw std::invalid_argument("the board is already one colour");
  constexpr int64_t kMoves = 6000;
  constexpr int kShortGameDepth = 3;
  const Directions from = directions.From(static_cast<std::size_t>(clicksSoFar));

  std::vector<Cell> shortGame;
  if (ShortGame(current, from, kShortGameDepth, shortGame)) return shortGame;

  const auto counts = PrefixCounts(from, kMaxGame);
  SplitMix random{BoardSeed(current)};
  Plan best;
  for (int target = 0; target < kColours; ++target) {
    Plan plan = SearchColour(current, target, counts, kMoves, random, kHintBalanceSlack);
    if (plan.length < best.length) best = std::move(plan);
  }
  if (best.length == kNoCost) throw std::logic_error("solver: no plan fits the directions");
  return Play(current, best, from);
}

Cell Hint(const Board& current, const Directions& directions, int clicksSoFar) {
  return HintGame(current, directions, clicksSoFar).front();
}

}  // namespace solver
