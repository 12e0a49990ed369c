// The hints' plan: following every hint wins, in par clicks from the deal in
// normal and hard play, and from a position the player's own clicks reached;
// a game that does not win is no plan.
#include "solver/hint_plan.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

namespace {

using solver::Board;
using solver::Cell;

constexpr uint32_t kHalfPastNine_cs = 9u * 360000u + 30u * 6000u;

// Plays hints from `board` after `clicks` clicks until the board is one
// colour, each click in the direction the game gives it; the clicks played.
int FollowHints(solver::HintPlan& plan, const solver::Directions& directions, Board board,
                int clicks) {
  const int first = clicks;
  while (!solver::IsSolved(board) && clicks < first + 400) {
    const Cell cell = plan.Next(board, clicks);
    solver::ApplyClick(board, directions.At(static_cast<std::size_t>(clicks)), cell);
    ++clicks;
  }
  EXPECT_TRUE(solver::IsSolved(board));
  return clicks - first;
}

TEST(HintPlan, FollowingEveryHintWins) {
  struct Case {
    const char* name;
    int16_t gameMode;
    std::vector<Cell> ownClicks;
  };
  const Case cases[] = {
      {"normal from the deal", 1, {}},
      {"hard from the deal", 0, {}},
      {"normal after the player's own clicks", 1, {{5, 2}, {0, 7}, {11, 4}}},
      {"hard after the player's own clicks", 0, {{3, 3}, {9, 1}, {9, 6}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const solver::Deal deal = solver::DealFor(c.gameMode, kHalfPastNine_cs);
    const solver::Solution solution = solver::Solve(deal.board, deal.directions);
    solver::HintPlan plan(deal.directions);
    plan.Follow(deal.board, 0, solution.clicks);
    Board board = deal.board;
    int clicks = 0;
    for (const Cell& cell : c.ownClicks) {
      solver::ApplyClick(board, deal.directions.At(static_cast<std::size_t>(clicks++)), cell);
    }
    const int played = FollowHints(plan, deal.directions, board, clicks);
    if (c.ownClicks.empty()) {
      EXPECT_EQ(played, solution.Par());
      EXPECT_EQ(plan.StepAt(deal.board, 0), solution.clicks.front());
    }
  }
}

// Off the plan's way the hint is a new game's first click, and that game
// is followed from then on: asked twice, the same answer.
TEST(HintPlan, AnOffPathPositionGetsAGameOfItsOwn) {
  const solver::Deal deal = solver::DealFor(1, kHalfPastNine_cs);
  solver::HintPlan plan(deal.directions);
  plan.Follow(deal.board, 0, solver::Solve(deal.board, deal.directions).clicks);
  Board board = deal.board;
  solver::ApplyClick(board, deal.directions.At(0), {6, 6});
  EXPECT_FALSE(plan.StepAt(board, 1).has_value());
  const Cell hint = plan.Next(board, 1);
  EXPECT_EQ(plan.StepAt(board, 1), hint);
  // The same board after another number of clicks is another position.
  EXPECT_FALSE(plan.StepAt(board, 5).has_value());
}

TEST(HintPlan, AGameThatDoesNotWinIsNoPlan) {
  const solver::Deal deal = solver::DealFor(1, kHalfPastNine_cs);
  std::vector<Cell> clicks = solver::Solve(deal.board, deal.directions).clicks;
  solver::HintPlan plan(deal.directions);
  std::vector<Cell> short_of_it(clicks.begin(), clicks.end() - 1);
  EXPECT_THROW(plan.Follow(deal.board, 0, short_of_it), std::invalid_argument);
  std::vector<Cell> beyond = clicks;
  beyond.push_back({0, 0});
  EXPECT_THROW(plan.Follow(deal.board, 0, beyond), std::invalid_argument);
  // A plan refused leaves none: the hint is then searched for.
  EXPECT_FALSE(plan.StepAt(deal.board, 0).has_value());
  Board solved{};
  EXPECT_THROW(plan.Next(solved, 0), std::invalid_argument);
}

}  // namespace
