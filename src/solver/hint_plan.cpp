/*
 * Replays a game click by click to record the board before each click, then answers a hint by
 * comparing the player's board with the one recorded for that click count, searching anew when
 * that gives no step.
 */
#include "solver/hint_plan.h"

#include <cstddef>
#include <stdexcept>
#include <utility>

namespace solver {

void HintPlan::Follow(const Board& from, int clicksSoFar, std::vector<Cell> clicks) {
  if (clicksSoFar < 0) throw std::invalid_argument("a game cannot have made fewer than 0 clicks");
  std::vector<Board> positions;
  positions.reserve(clicks.size());
  Board board = from;
  for (std::size_t k = 0; k < clicks.size(); ++k) {
    if (IsSolved(board)) throw std::invalid_argument("the game to follow wins before its end");
    positions.push_back(board);
    ApplyClick(board, directions_.At(static_cast<std::size_t>(clicksSoFar) + k), clicks[k]);
  }
  if (!IsSolved(board)) throw std::invalid_argument("the game to follow does not win");
  // Assigned only once the whole replay has passed, so a game that throws leaves the earlier plan
  // in place.
  firstClick_ = clicksSoFar;
  clicks_ = std::move(clicks);
  positions_ = std::move(positions);
}

std::optional<Cell> HintPlan::StepAt(const Board& current, int clicksSoFar) const {
  // With firstClick_ 5, clicksSoFar 7 is step 2, while 4 gives -1, before the plan.
  const long step = static_cast<long>(clicksSoFar) - firstClick_;
  if (step < 0 || step >= static_cast<long>(clicks_.size())) return std::nullopt;
  const auto i = static_cast<std::size_t>(step);
  if (positions_[i] != current) return std::nullopt;
  return clicks_[i];
}

Cell HintPlan::Next(const Board& current, int clicksSoFar) {
  if (const auto step = StepAt(current, clicksSoFar)) return *step;
  std::vector<Cell> game = HintGame(current, directions_, clicksSoFar);
  const Cell first = game.front();
  Follow(current, clicksSoFar, std::move(game));
  return first;
}

}  // namespace solver
