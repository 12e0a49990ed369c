// The game the hints follow. A hint is worth following only if the next one
// carries on the same game: two searches from neighbouring positions find
// two different games, and a player who takes one click of each wanders
// and never wins. So the plan keeps one whole winning game and the
// positions along its way. While the player is on that way the hint is its
// next step, and a player who started on the solver's shortest game wins in
// par clicks; a position off the way (a click of the player's own) gets a
// new game, searched from there with the directions the next clicks will
// really have, and that game is the plan from then on.
#pragma once

#include <optional>
#include <vector>

#include "solver/solver.h"

namespace solver {

class HintPlan {
 public:
  // Hints for a game whose k-th click (0-based) has direction directions.At(k).
  explicit HintPlan(Directions directions) : directions_(std::move(directions)) {}

  // Takes `clicks`, a game from `from` after clicksSoFar clicks (a Solve's
  // game from the deal, with 0), as the plan. Throws std::invalid_argument
  // when it does not win, or wins before its last click.
  void Follow(const Board& from, int clicksSoFar, std::vector<Cell> clicks);

  // The next click from the position reached after clicksSoFar clicks: the
  // plan's next step when the position is on its way, otherwise the first
  // click of a new plan from the position. Throws std::invalid_argument as
  // solver::Hint does (a bad colour, a solved board, a bad click count).
  Cell Next(const Board& current, int clicksSoFar);

  // The step of the plan the position is on, if it is on the plan's way.
  std::optional<Cell> StepAt(const Board& current, int clicksSoFar) const;

 private:
  Directions directions_;
  int firstClick_ = 0;
  std::vector<Cell> clicks_;
  // positions_[i]: the board just before clicks_[i].
  std::vector<Board> positions_;
};

}  // namespace solver
