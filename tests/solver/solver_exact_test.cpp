// The exact model and its relaxation: a bound is never above a game, checked
// on boards small enough to solve exactly and on full boards whose game is
// known because it made them; the proving mode's games win.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "solver/exact_model.h"
#include "solver/solver.h"
#include "test_support.h"

namespace {

namespace fs = std::filesystem;
using solver::Board;
using solver::Cell;
using solver::Directions;
using solver::exact::Counts;
using solver::exact::Grid;
using testing_support::ReadFile;
using testing_support::RunTessaro;
using testing_support::ScratchDirectory;

Counts CountsOf(const Directions& directions, int length) {
  Counts counts(static_cast<std::size_t>(length) + 1);
  for (int k = 0; k < length; ++k) {
    counts[k + 1] = counts[k];
    ++counts[k + 1][directions.At(static_cast<std::size_t>(k))];
  }
  return counts;
}

// The game's rule on a grid of any size: a click turns its run to the edge.
void Click(Grid& grid, int16_t direction, int c, int r) {
  const auto turn = [&](int cc, int rr) {
    int& colour = grid.colour[static_cast<std::size_t>(cc * grid.rows + rr)];
    colour = (colour + 1) & 7;
  };
  if (direction == solver::kUp) {
    for (int i = 0; i <= r; ++i) turn(c, i);
  } else if (direction == solver::kDown) {
    for (int i = r; i < grid.rows; ++i) turn(c, i);
  } else if (direction == solver::kLeft) {
    for (int i = 0; i <= c; ++i) turn(i, r);
  } else {
    for (int i = c; i < grid.columns; ++i) turn(i, r);
  }
}

bool OneColour(const Grid& grid) {
  for (const int colour : grid.colour) {
    if (colour != grid.colour[0]) return false;
  }
  return true;
}

// Plays counts of clicks per click variable along the directions, each
// direction's clicks in turn: the number of clicks to the first board of one
// colour, or -1 when the counts run out first.
int Replay(Grid grid, const std::vector<int>& clicks, const Directions& directions) {
  std::vector<std::vector<std::pair<int, int>>> planned(5);
  for (int d = 1; d <= 4; ++d) {
    for (int c = 0; c < grid.columns; ++c) {
      for (int r = 0; r < grid.rows; ++r) {
        const int times =
            clicks[static_cast<std::size_t>(((d - 1) * grid.columns + c) * grid.rows + r)];
        for (int t = 0; t < times; ++t) planned[d].emplace_back(c, r);
      }
    }
  }
  std::vector<std::size_t> next(5, 0);
  for (int k = 0;; ++k) {
    const int16_t d = directions.At(static_cast<std::size_t>(k));
    if (next[d] >= planned[d].size()) return -1;
    const auto [c, r] = planned[d][next[d]++];
    Click(grid, d, c, r);
    if (OneColour(grid)) return k + 1;
  }
}

// Small boards of random colours, solved exactly by the bare model: the
// relaxation's bound is at most the shortest game, and that game wins in as
// many clicks. The programme of --prove (the clusters' inequalities, the
// spare clicks, the relaxation's cuts at the root, and those tried beside
// them) finds a game as short, which wins too.
// A limit that only a fault reaches: each proof below takes seconds, but a
// sanitizer's build on a busy machine takes many times longer, and a proof
// cut short by its limit would fail the test without a fault.
constexpr int kPatient_s = 900;

TEST(ExactModel, RelaxationIsUnderTheShortestGameOfSmallBoards) {
  if (!solver::exact::HaveProver()) GTEST_SKIP() << "built without COIN-OR CBC";
  std::mt19937 random(20261224);
  struct Case {
    int columns, rows;
    bool hard;
  };
  // (Six by four in hard play takes CBC a minute or more.)
  const Case cases[] = {{4, 3, false}, {4, 3, true}, {5, 3, false}, {5, 3, true},
                        {5, 4, false}, {5, 4, true}, {6, 4, false}};
  for (const auto& [columns, rows, hard] : cases) {
    {
      SCOPED_TRACE(std::to_string(columns) + " x " + std::to_string(rows) +
                   (hard ? " hard" : " normal"));
      Grid grid{columns, rows, {}};
      for (int i = 0; i < columns * rows; ++i)
        grid.colour.push_back(static_cast<int>(random() % 8));
      const Directions directions =
          hard ? solver::DealFor(0, static_cast<uint32_t>(random() % 8640000)).directions
               : Directions();
      const Counts counts = CountsOf(directions, 400);
      const solver::exact::Model model = solver::exact::BuildModel(grid);
      // The exact model alone, without the clusters that the bound is made of.
      solver::exact::Model plain = model;
      plain.clusters.clear();
      const solver::exact::ProofResult exact = solver::exact::Prove(
          plain, counts, {}, 0, 0, kPatient_s, 4, {}, {false, false, false, false, false});
      ASSERT_TRUE(exact.optimal);
      ASSERT_FALSE(exact.clicks.empty());
      EXPECT_EQ(Replay(grid, exact.clicks, directions), exact.best);
      const int bound = solver::exact::RelaxationBound(model, counts, 0);
      EXPECT_GT(bound, 0);
      EXPECT_LE(bound, exact.best);
      // The strengthened programmes on the smaller boards (on the larger the
      // shortest game lies many clicks above the bound, where CBC without
      // its preprocessing and strong branching takes minutes).
      if (columns * rows > 15) continue;
      const solver::exact::ProofOptions strengthened[] = {{},
                                                          {true, true, false, false, false},
                                                          {true, true, true, false, false},
                                                          {true, true, true, true, false}};
      for (const solver::exact::ProofOptions& options : strengthened) {
        SCOPED_TRACE(std::string(options.nodeCuts ? "cuts at the nodes" : "cuts at the root") +
                     (options.byLength ? ", one length at a time" : "") +
                     (options.levels ? ", one level at a time" : ""));
        const solver::exact::ProofResult strong =
            solver::exact::Prove(model, counts, {}, 0, bound, kPatient_s, 4, {}, options);
        ASSERT_TRUE(strong.optimal);
        EXPECT_EQ(strong.best, exact.best);
        EXPECT_EQ(Replay(grid, strong.clicks, directions), strong.best);
      }
      // Started from a longer game, as --prove is from the par: eight more
      // clicks of each direction at one cell leave the board and the
      // normal play's counts as they were.
      if (hard) continue;
      std::vector<int> longer = exact.clicks;
      for (int d = 0; d < 4; ++d) longer[static_cast<std::size_t>(d * columns * rows)] += 8;
      const solver::exact::ProofResult fromLonger =
          solver::exact::Prove(model, counts, longer, exact.best + 32, bound, kPatient_s, 4, {});
      ASSERT_TRUE(fromLonger.optimal);
      EXPECT_EQ(fromLonger.best, exact.best);
      EXPECT_EQ(Replay(grid, fromLonger.clicks, directions), exact.best);
    }
  }
}

// The rounding cuts stand on the two-slope function being subadditive on the
// cyclic group of 8, nothing at 0 and the cut's least at what is needed.
TEST(ExactModel, RoundingFunctionIsSubadditive) {
  for (int beta = 1; beta < 8; ++beta) {
    SCOPED_TRACE("needed " + std::to_string(beta));
    EXPECT_EQ(solver::exact::RoundingCoefficient(0, beta), 0);
    EXPECT_EQ(solver::exact::RoundingCoefficient(beta, beta), beta * (8 - beta));
    for (int a = 0; a < 8; ++a) {
      EXPECT_GE(solver::exact::RoundingCoefficient(a, beta), 0);
      // The same for a move by a - 8 or a + 8: the function is of the move
      // modulo 8.
      EXPECT_EQ(solver::exact::RoundingCoefficient(a - 8, beta),
                solver::exact::RoundingCoefficient(a, beta));
      for (int b = 0; b < 8; ++b) {
        EXPECT_LE(solver::exact::RoundingCoefficient(a + b, beta),
                  solver::exact::RoundingCoefficient(a, beta) +
                      solver::exact::RoundingCoefficient(b, beta))
            << a << " + " << b;
      }
    }
  }
}

// Every cut the relaxation may take holds for every game, not only the
// shortest: boards made by undoing random games, of several sizes, each game
// checked against all the cuts violated by random fractional counts.
TEST(ExactModel, EveryCutHoldsForAGameOfTheBoard) {
  std::mt19937 random(25122026);
  const std::pair<int, int> sizes[] = {{4, 3}, {5, 4}, {6, 4}, {12, 8}};
  for (const auto& [columns, rows] : sizes) {
    for (int trial = 0; trial < 6; ++trial) {
      SCOPED_TRACE(std::to_string(columns) + " x " + std::to_string(rows) + ", trial " +
                   std::to_string(trial));
      Grid grid{columns, rows, std::vector<int>(static_cast<std::size_t>(columns * rows), 5)};
      const int clicks = 4 * columns * rows;
      std::vector<int> game(static_cast<std::size_t>(clicks), 0);
      const int length = 3 + static_cast<int>(random() % 60);
      for (int k = 0; k < length; ++k) {
        const int j = static_cast<int>(random() % static_cast<unsigned>(clicks));
        ++game[static_cast<std::size_t>(j)];
        const auto d = static_cast<int16_t>(j / (columns * rows) + 1);
        for (int undo = 0; undo < 7; ++undo) {
          Click(grid, d, j / rows % columns, j % rows);
        }
      }
      const solver::exact::Model model = solver::exact::BuildModel(grid);
      if (model.clusters.empty()) continue;  // undone to one colour
      std::size_t checked = 0;
      for (int point = 0; point < 4; ++point) {
        // Sparse counts, as a simplex's solution is, and dense ones.
        std::vector<double> x(static_cast<std::size_t>(clicks), 0.0);
        for (double& v : x) {
          if (random() % (point < 2 ? 6 : 1) == 0) v = static_cast<double>(random() % 100) / 200;
        }
        const std::vector<solver::exact::Cut> cuts = solver::exact::ViolatedCuts(model, x, 100000);
        checked += cuts.size();
        for (const solver::exact::Cut& cut : cuts) {
          long sum = 0;
          for (std::size_t i = 0; i < cut.clicks.size(); ++i) {
            sum += static_cast<long>(cut.coefficients[i]) * game[cut.clicks[i]];
          }
          ASSERT_GE(sum, cut.least);
        }
      }
      EXPECT_GT(checked, 0u);
    }
  }
}

// Full boards made by undoing a game of known length: no bound is above it.
TEST(ExactModel, BoundIsUnderAKnownGameOfFullBoards) {
  std::mt19937 random(1224);
  for (const int length : {12, 30, 60, 90}) {
    for (const bool hard : {false, true}) {
      SCOPED_TRACE(std::to_string(length) + (hard ? " hard" : " normal"));
      const Directions directions =
          hard ? solver::DealFor(0, static_cast<uint32_t>(random() % 8640000)).directions
               : Directions();
      Board board;
      for (auto& column : board) column.fill(3);
      for (int k = 0; k < length; ++k) {
        const Cell cell{static_cast<int>(random() % solver::kColumns),
                        static_cast<int>(random() % solver::kRows)};
        for (int undo = 0; undo < 7; ++undo) {
          solver::ApplyClick(board, directions.At(static_cast<std::size_t>(k)), cell);
        }
      }
      const int relaxed = solver::exact::RelaxationBound(
          solver::exact::BuildModel(solver::exact::GridOf(board)), CountsOf(directions, 1200), 0);
      EXPECT_LE(relaxed, length);
      solver::Effort quick;
      quick.moves = 20000;
      quick.seeds = 1;
      const solver::Solution solution = solver::Solve(board, directions, quick);
      EXPECT_LE(solution.bound, length);
      EXPECT_LE(solution.bound, solution.Par());
    }
  }
}

// The search's result does not depend on the threads it shares, and the par
// so far only falls, to the par.
TEST(ExactModel, ParIsTheSameOnAnyNumberOfThreads) {
  const solver::Deal deal = solver::DealFor(1, 3000017);
  solver::Effort effort;
  effort.moves = 20000;
  effort.seeds = 3;
  std::vector<std::vector<Cell>> games;
  for (const int threads : {1, 2, 7}) {
    effort.threads = threads;
    std::vector<int> shown;
    games.push_back(solver::Solve(deal.board, deal.directions, effort, [&](int par) {
                      shown.push_back(par);
                    }).clicks);
    ASSERT_FALSE(shown.empty());
    for (std::size_t k = 1; k < shown.size(); ++k) EXPECT_LT(shown[k], shown[k - 1]);
    EXPECT_EQ(shown.back(), static_cast<int>(games.back().size()));
  }
  EXPECT_EQ(games[0], games[1]);
  EXPECT_EQ(games[0], games[2]);
  // Split over parts, as the page's workers split it: the shortest of the
  // parts' games is as long.
  effort.parts = 4;
  std::size_t shortest = SIZE_MAX;
  for (effort.part = 0; effort.part < effort.parts; ++effort.part) {
    shortest = std::min(shortest, solver::Solve(deal.board, deal.directions, effort).clicks.size());
  }
  EXPECT_EQ(shortest, games[0].size());
}

// `--prove`: progress lines, then the last line as --solve prints it; the
// written game replays to a win in exactly that many clicks.
TEST(ProveCommand, ReportsTheBracketAndItsGameWins) {
  const fs::path dir = ScratchDirectory("prove");
  for (const char* mode : {"normal", "hard"}) {
    SCOPED_TRACE(mode);
    const auto run =
        RunTessaro(dir,
                   std::string("--solve ") + mode +
                       " --clock 07:07:07.07 --prove 3 --threads 2 --solution won.script",
                   "");
    if (!solver::CanProve()) {
      EXPECT_EQ(run.status, 2);
      EXPECT_EQ(run.out, "");
      EXPECT_NE(run.err.find("--prove"), std::string::npos) << run.err;
      EXPECT_FALSE(fs::exists(dir / "won.script"));
      continue;
    }
    ASSERT_EQ(run.status, 0) << run.err;
    std::vector<std::string> lines;
    for (std::size_t at = 0; at < run.out.size();) {
      const std::size_t end = run.out.find('\n', at);
      lines.push_back(run.out.substr(at, end - at));
      at = end + 1;
    }
    ASSERT_GE(lines.size(), 2u) << run.out;
    int best = 0, minutes = 0, seconds = 0, gap = 0;
    double bound = 0;
    for (std::size_t k = 0; k + 1 < lines.size(); ++k) {
      ASSERT_EQ(std::sscanf(lines[k].c_str(), "best %d, bound %lf, gap %d %%, %d:%d", &best, &bound,
                            &gap, &minutes, &seconds),
                5)
          << lines[k];
    }
    int par = 0, proven = 0;
    ASSERT_EQ(std::sscanf(lines.back().c_str(), "par %d, bound %d", &par, &proven), 2);
    EXPECT_LE(par, best);
    EXPECT_LE(proven, par);
    EXPECT_GE(proven, static_cast<int>(bound));
    const auto replay = RunTessaro(
        dir, "--headless --clock 07:07:07.07",
        ReadFile(dir / "won.script")
            .insert(ReadFile(dir / "won.script").rfind("key Space\n"), "text summary.txt\n"));
    EXPECT_EQ(replay.status, 0) << replay.err;
    EXPECT_NE(ReadFile(dir / "summary.txt").find("mouse clicks= " + std::to_string(par) + " "),
              std::string::npos);
  }
}

}  // namespace
