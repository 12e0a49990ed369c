// The board and its one rule: which coins a flip turns, in which order, and
// what each shows on the screen while and after it turns.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "platform/numbers.h"
#include "test_support.h"

namespace {

using testing_support::GameRig;
using testing_support::ScreenShows;
using Cell = std::pair<int, int>;  // column, row

// The cells from (column, row) stepping by (dc, dr) for `count` cells.
std::vector<Cell> Run(int column, int row, int dc, int dr, int count) {
  std::vector<Cell> cells;
  for (int i = 0; i < count; ++i) cells.emplace_back(column + i * dc, row + i * dr);
  return cells;
}

struct RunCase {
  const char* name;
  int column;
  int row;
  int16_t direction;
  std::vector<Cell> turned;  // in the order they turn
};

class FlipRun : public testing::TestWithParam<RunCase> {};

// Every coin of the run turns once, one after the other from the clicked
// coin to the edge: out in the old colour (a tick with frame 8 showing), then
// in with the new colour (a tick with frame 1 showing). Nothing else moves.
TEST_P(FlipRun, TurnsTheRunInOrderFromTheClickedCoinToTheEdge) {
  const RunCase& param = GetParam();
  GameRig rig;
  rig.PrepareBoard();
  game::Game& g = rig.game;
  const auto before = g.Board;
  g.FlipCount = 40;
  g.CurrentColumn = static_cast<int16_t>(param.column);
  g.CurrentRow = static_cast<int16_t>(param.row);

  // At every clock poll: the cells whose colour changed since the previous
  // one, and whether the coin now turning shows what it should.
  std::vector<std::vector<Cell>> steps;
  std::vector<bool> outShown;
  std::vector<bool> inShown;
  auto last = g.Board;
  rig.host.hook = [&](pc::Machine& m, pc::PollKind kind, bool) {
    if (kind != pc::PollKind::kClock) return;
    const size_t coin = steps.size() / 2;
    if (coin < param.turned.size()) {
      const auto [c, r] = param.turned[coin];
      const int oldColour = before[c][r];
      if (steps.size() % 2 == 0) {
        outShown.push_back(ScreenShows(m, 25 * c, 25 * r, g.ImageStore[oldColour][8]));
      } else {
        inShown.push_back(ScreenShows(m, 25 * c, 25 * r, g.ImageStore[(oldColour + 1) % 8][1]));
      }
    }
    std::vector<Cell> changed;
    for (int c = 0; c < game::kColumns; ++c) {
      for (int r = 0; r < game::kRows; ++r) {
        if (g.Board[c][r] != last[c][r]) changed.emplace_back(c, r);
      }
    }
    steps.push_back(changed);
    last = g.Board;
  };

  g.FlipFrom(param.direction);

  const size_t n = param.turned.size();
  EXPECT_EQ(g.FlipCount, 40 + static_cast<int>(n));
  EXPECT_EQ(rig.host.clockPolls, 2 * n);
  ASSERT_EQ(steps.size(), 2 * n);
  for (size_t i = 0; i < n; ++i) {
    EXPECT_TRUE(steps[2 * i].empty()) << "coin " << i << " changed before its out-turn";
    EXPECT_EQ(steps[2 * i + 1], std::vector<Cell>{param.turned[i]}) << "coin " << i;
  }
  EXPECT_EQ(outShown, std::vector<bool>(n, true));
  EXPECT_EQ(inShown, std::vector<bool>(n, true));

  for (int c = 0; c < game::kColumns; ++c) {
    for (int r = 0; r < game::kRows; ++r) {
      bool inRun = false;
      for (const Cell& cell : param.turned) inRun = inRun || cell == Cell{c, r};
      const int expected = inRun ? (before[c][r] + 1) % 8 : before[c][r];
      EXPECT_EQ(g.Board[c][r], expected) << c << "," << r;
      EXPECT_TRUE(ScreenShows(rig.machine, 25 * c, 25 * r, g.ImageStore[expected][1]))
          << c << "," << r;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Runs, FlipRun,
    testing::Values(RunCase{"UpFromRow0", 5, 0, game::kUp, Run(5, 0, 0, -1, 1)},
                    RunCase{"DownFromRow7", 3, 7, game::kDown, Run(3, 7, 0, 1, 1)},
                    RunCase{"LeftFromColumn0", 0, 4, game::kLeft, Run(0, 4, -1, 0, 1)},
                    RunCase{"RightFromColumn11", 11, 6, game::kRight, Run(11, 6, 1, 0, 1)},
                    RunCase{"UpFromRow7", 7, 7, game::kUp, Run(7, 7, 0, -1, 8)},
                    RunCase{"RightFromColumn0", 0, 2, game::kRight, Run(0, 2, 1, 0, 12)},
                    RunCase{"DownFromTheMiddle", 6, 3, game::kDown, Run(6, 3, 0, 1, 5)},
                    RunCase{"LeftFromTheMiddle", 6, 3, game::kLeft, Run(6, 3, -1, 0, 7)},
                    RunCase{"LeftFromTheCorner", 11, 7, game::kLeft, Run(11, 7, -1, 0, 12)}),
    [](const testing::TestParamInfo<RunCase>& info) { return info.param.name; });

// A coin of colour 7 goes out with colour 7's frames and comes in with colour
// 0's, and then rests as a dealt coin of colour 0 would.
TEST(Flip, ColourSevenComesUpAsColourZero) {
  GameRig rig;
  rig.PrepareBoard();
  game::Game& g = rig.game;
  rig.PutCoin(4, 0, 7);
  g.CurrentColumn = 4;
  g.CurrentRow = 0;
  std::vector<bool> seen;
  rig.host.hook = [&](pc::Machine& m, pc::PollKind kind, bool) {
    if (kind != pc::PollKind::kClock) return;
    const auto& frames = seen.empty() ? g.ImageStore[7][8] : g.ImageStore[0][1];
    seen.push_back(ScreenShows(m, 100, 0, frames));
  };
  g.FlipFrom(game::kUp);
  EXPECT_EQ(seen, (std::vector<bool>{true, true}));
  EXPECT_EQ(g.Board[4][0], 0);
  EXPECT_TRUE(ScreenShows(rig.machine, 100, 0, g.ImageStore[0][1]));
}

// Any direction but 1 to 4 turns nothing: no coin, no pixel, no wait, no count.
TEST(Flip, OtherDirectionsChangeNothing) {
  for (const int16_t direction :
       {int16_t{0}, int16_t{5}, int16_t{-1}, int16_t{100}, int16_t{32767}, int16_t{-32768}}) {
    GameRig rig;
    rig.PrepareBoard();
    game::Game& g = rig.game;
    g.CurrentColumn = 6;
    g.CurrentRow = 4;
    const auto board = g.Board;
    const auto pixels = rig.machine.Video().Pixels();
    const uint64_t generation = rig.machine.ScreenGeneration();
    g.FlipFrom(direction);
    EXPECT_EQ(g.Board, board) << direction;
    EXPECT_EQ(rig.machine.Video().Pixels(), pixels) << direction;
    EXPECT_EQ(rig.machine.ScreenGeneration(), generation) << direction;
    EXPECT_EQ(g.FlipCount, 0) << direction;
    EXPECT_EQ(rig.host.polls, 0u) << direction;
  }
}

// Up then down from the same cell: the clicked coin two colours on, the rest
// of its column one, the other columns untouched.
TEST(Flip, UpThenDownFromOneCell) {
  GameRig rig;
  rig.PrepareBoard();
  game::Game& g = rig.game;
  const auto before = g.Board;
  g.CurrentColumn = 4;
  g.CurrentRow = 3;
  g.FlipFrom(game::kUp);
  g.FlipFrom(game::kDown);
  EXPECT_EQ(g.FlipCount, 9);
  for (int c = 0; c < game::kColumns; ++c) {
    for (int r = 0; r < game::kRows; ++r) {
      const int turns = c != 4 ? 0 : r == 3 ? 2 : 1;
      EXPECT_EQ(g.Board[c][r], (before[c][r] + turns) % 8) << c << "," << r;
    }
  }
}

// The flip count is a 16-bit counter: it wraps without a check.
TEST(Flip, FlipCountWraps) {
  GameRig rig;
  rig.PrepareBoard();
  rig.game.FlipCount = 32767;
  rig.game.CurrentColumn = 0;
  rig.game.CurrentRow = 0;
  rig.game.FlipFrom(game::kUp);
  EXPECT_EQ(rig.game.FlipCount, -32768);
}

// The deal: 96 draws, column by column and down each column, colour
// floor(R * 7 + 1) - 1, never 7, each cell drawn at rest as it is dealt.
TEST(Deal, FollowsTheRandomNumbersColumnByColumn) {
  GameRig rig;
  rig.Prepare();
  game::Game& g = rig.game;
  g.random.SeedRandom(45296.5);
  platform::Random copy = g.random;
  g.DealBoard();
  std::array<int, 7> seen{};
  for (int c = 0; c < game::kColumns; ++c) {
    for (int r = 0; r < game::kRows; ++r) {
      const int expected = platform::Floor(double{copy.NextRandom()} * 7 + 1) - 1;
      ASSERT_EQ(g.Board[c][r], expected) << c << "," << r;
      ASSERT_GE(g.Board[c][r], 0);
      ASSERT_LE(g.Board[c][r], 6);
      ++seen[static_cast<size_t>(expected)];
      EXPECT_TRUE(ScreenShows(rig.machine, 25 * c, 25 * r, g.ImageStore[expected][1]));
    }
  }
  EXPECT_EQ(g.random.State(), copy.State()) << "the deal draws 96 numbers, no more";
  for (int count : seen) EXPECT_GT(count, 0);
  EXPECT_EQ(rig.host.polls, 0u);
}

// The same seed deals the same board; another seed another one; no board of
// many deals holds a 7.
TEST(Deal, SameSeedSameBoard) {
  const auto deal = [](double seed) {
    GameRig rig;
    rig.Prepare();
    rig.game.random.SeedRandom(seed);
    rig.game.DealBoard();
    return rig.game.Board;
  };
  EXPECT_EQ(deal(3600.25), deal(3600.25));
  EXPECT_NE(deal(3600.25), deal(3600.26));
  for (int i = 0; i < 20; ++i) {
    const auto board = deal(1000.0 + i * 37.5);
    for (const auto& column : board) {
      for (int16_t colour : column) ASSERT_TRUE(colour >= 0 && colour <= 6);
    }
  }
}

}  // namespace
