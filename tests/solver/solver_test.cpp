// The solver: its rule and deal against the game's, its games against the
// program, its bound against games known to be shortest, and its errors.
#include "solver/solver.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "host/solve/solve_host.h"
#include "test_support.h"

namespace {

namespace fs = std::filesystem;
using solver::Board;
using solver::Cell;
using solver::Directions;
using testing_support::GameRig;
using testing_support::ReadFile;
using testing_support::RunTessaro;
using testing_support::ScratchDirectory;

Board Uniform(int16_t colour) {
  Board board;
  for (auto& column : board) column.fill(colour);
  return board;
}

// Seven clicks undo one: the board from which that click wins.
Board Undo(Board board, int16_t direction, Cell cell) {
  for (int i = 0; i < 7; ++i) solver::ApplyClick(board, direction, cell);
  return board;
}

// Plays a game as the program would: true when it wins at its last click and
// at no earlier one.
bool WinsAtLastClick(Board board, const Directions& directions, const std::vector<Cell>& clicks) {
  for (std::size_t k = 0; k < clicks.size(); ++k) {
    solver::ApplyClick(board, directions.At(k), clicks[k]);
    if (solver::IsSolved(board)) return k + 1 == clicks.size();
  }
  return false;
}

// The length of the shortest game, by trying every game of up to `depth`
// clicks; 0 when none wins.
int ShortestByTrial(const Board& board, const Directions& directions, int depth, int made = 0) {
  if (made == depth) return 0;
  int best = 0;
  for (int c = 0; c < solver::kColumns; ++c) {
    for (int r = 0; r < solver::kRows; ++r) {
      Board after = board;
      solver::ApplyClick(after, directions.At(static_cast<std::size_t>(made)), {c, r});
      if (solver::IsSolved(after)) return made + 1;
      if (made + 1 < depth && (best == 0 || best > made + 2)) {
        const int rest = ShortestByTrial(after, directions, best == 0 ? depth : best - 1, made + 1);
        if (rest != 0 && (best == 0 || rest < best)) best = rest;
      }
    }
  }
  return best;
}

// The rule is the game's own: a click turns what FlipFrom turns.
TEST(SolverRule, ClickTurnsWhatTheGameFlips) {
  GameRig rig;
  rig.PrepareBoard();
  game::Game& g = rig.game;
  for (const int16_t direction : {solver::kUp, solver::kDown, solver::kLeft, solver::kRight}) {
    for (const Cell cell : {Cell{0, 0}, Cell{11, 7}, Cell{4, 5}, Cell{9, 2}}) {
      SCOPED_TRACE("direction " + std::to_string(direction) + " at (" +
                   std::to_string(cell.column) + ", " + std::to_string(cell.row) + ")");
      Board board;
      for (int c = 0; c < solver::kColumns; ++c) {
        for (int r = 0; r < solver::kRows; ++r) board[c][r] = g.Board[c][r];
      }
      g.CurrentColumn = static_cast<int16_t>(cell.column);
      g.CurrentRow = static_cast<int16_t>(cell.row);
      const int16_t flipsBefore = g.FlipCount;
      g.FlipFrom(direction);
      EXPECT_EQ(solver::ApplyClick(board, direction, cell), g.FlipCount - flipsBefore);
      for (int c = 0; c < solver::kColumns; ++c) {
        for (int r = 0; r < solver::kRows; ++r) EXPECT_EQ(board[c][r], g.Board[c][r]);
      }
    }
  }
}

TEST(SolverDeal, NormalPlayCyclesAndHardPlayStartsUp) {
  const Directions normal = solver::DealFor(1, 0).directions;
  for (std::size_t k = 0; k < 12; ++k) EXPECT_EQ(normal.At(k), static_cast<int16_t>(k % 4 + 1));
  const Directions hard = solver::DealFor(0, 0).directions;
  EXPECT_EQ(hard.At(0), solver::kUp);
  EXPECT_EQ(hard.From(5).At(2), hard.At(7));
  bool varies = false;
  for (std::size_t k = 1; k < 40; ++k) {
    EXPECT_GE(hard.At(k), solver::kUp);
    EXPECT_LE(hard.At(k), solver::kRight);
    varies = varies || hard.At(k) != normal.At(k);
  }
  EXPECT_TRUE(varies);
  // The same clock deals the same board in both modes; another clock another.
  EXPECT_EQ(solver::DealFor(1, 123456).board, solver::DealFor(0, 123456).board);
  EXPECT_NE(solver::DealFor(1, 123456).board, solver::DealFor(1, 123457).board);
}

// The written game, replayed by the program on the same clock, reaches the

// The deal and the directions are the game's own: a game played through its
// main routine on the same clock deals the solver's board, and each of its
// clicks flips in the solver's direction for that click.
TEST(SolverDeal, IsWhatAPlayedGameDealsAndFlips) {
  constexpr int kClicks = 40;
  for (const int16_t mode : {int16_t{1}, int16_t{0}}) {
    for (const uint32_t clock_cs : {0u, 3421000u, 8639999u}) {
      SCOPED_TRACE("mode " + std::to_string(mode) + " clock " + std::to_string(clock_cs));
      GameRig rig(clock_cs);
      const game::GameView view = rig.game.View();
      std::optional<Board> dealt;
      std::vector<int16_t> flipped;
      bool down = false;
      rig.host.hook = [&](pc::Machine& m, pc::PollKind kind, bool idle) {
        if (kind != pc::PollKind::kInput) return;
        const game::Phase phase = view.CurrentPhase();
        if (phase == game::Phase::kModePrompt && m.Keys().Empty()) {
          testing_support::PressKey(m, mode == 1 ? "1" : "0");
        }
        // The quit summary's "Hit any key!".
        if (phase == game::Phase::kWaitingForKey && m.Keys().Empty()) {
          testing_support::PressKey(m, "Space");
        }
        if (phase != game::Phase::kPlaying) return;
        if (!dealt) dealt = view.Board();
        if (down) {
          // Up once the main loop has counted the click.
          if (view.ClickCount() == static_cast<int16_t>(flipped.size())) {
            m.SetButton(pc::kLeftButton, false);
            down = false;
          }
        } else if (idle && static_cast<int>(flipped.size()) < kClicks) {
          // Cells all over the board, so that no short game wins it.
          const int k = static_cast<int>(flipped.size());
          m.MovePointer((25 * (k * 5 % 12) + 11) * pc::kMouseUnitsPerPixelX, 25 * (k * 3 % 8) + 10);
          flipped.push_back(view.CurrentDirection());
          m.SetButton(pc::kLeftButton, true);
          down = true;
        } else if (idle && m.Keys().Empty()) {
          testing_support::PressKey(m, "Escape");
        }
      };
      EXPECT_EQ(rig.game.Main(), game::kExitEnded);
      ASSERT_EQ(view.HowEnded(), game::Ending::kQuit);
      ASSERT_EQ(view.ClickCount(), kClicks);
      const solver::Deal deal = solver::DealFor(mode, clock_cs);
      ASSERT_TRUE(dealt.has_value());
      EXPECT_EQ(deal.board, *dealt);
      for (int k = 0; k < kClicks; ++k) {
        EXPECT_EQ(deal.directions.At(static_cast<std::size_t>(k)), flipped[k]) << "click " << k;
      }
    }
  }
}
// win summary with exactly par clicks. With no clock, both take the headless
// default.
TEST(SolveCommand, SolutionReplaysToTheWinInParClicks) {
  for (const char* mode : {"normal", "hard"}) {
    for (const std::string clock : {"", "00:00:00.00", "23:59:59.99"}) {
      SCOPED_TRACE(std::string(mode) + " " + clock);
      const std::string clockOption = clock.empty() ? "" : " --clock " + clock;
      const fs::path dir = ScratchDirectory(std::string("solve_") + mode + "_" + clock);
      const auto solve = RunTessaro(
          dir, std::string("--solve ") + mode + clockOption + " --solution won.script", "");
      ASSERT_EQ(solve.status, 0) << solve.err;
      int par = 0, bound = 0;
      ASSERT_EQ(std::sscanf(solve.out.c_str(), "par %d, bound %d", &par, &bound), 2) << solve.out;
      EXPECT_LE(bound, par);
      const std::string suffix =
          par == bound
              ? ", optimal\n"
              : ", gap " + std::to_string((100 * (par - bound) + bound - 1) / bound) + " %\n";
      EXPECT_EQ(solve.out,
                "par " + std::to_string(par) + ", bound " + std::to_string(bound) + suffix);

      std::string script = ReadFile(dir / "won.script");
      const std::size_t last = script.rfind("key Space\n");
      ASSERT_NE(last, std::string::npos);
      script.insert(last, "text summary.txt\n");
      const auto replay = RunTessaro(dir, "--headless" + clockOption, script);
      EXPECT_EQ(replay.status, 0) << replay.err;
      const std::string summary = ReadFile(dir / "summary.txt");
      EXPECT_NE(summary.find("!!! You Win !!!"), std::string::npos) << summary;
      EXPECT_NE(summary.find("mouse clicks= " + std::to_string(par) + " "), std::string::npos)
          << summary;
    }
  }
}

TEST(SolveCommand, BadCombinationsAreUsageErrors) {
  const std::pair<const char*, const char*> cases[] = {
      {"--solve easy", "--solve"},
      {"--solve", "--solve"},
      {"--solve normal --headless", "--headless"},
      {"--solve normal --script x", "--script"},
      {"--solve hard --scale 2", "--scale"},
      {"--solve hard --fullscreen", "--fullscreen"},
      {"--solve normal --record x", "--record"},
      {"--solve normal --no-mouse", "--no-mouse"},
      {"--solution x", "--solution"},
      {"--prove 5", "--prove"},
      {"--threads 2", "--threads"},
      {"--solve normal --prove -1", "--prove"},
      {"--solve normal --prove soon", "--prove"},
      {"--solve hard --threads 0", "--threads"},
      {"--solve normal --clock 25:00:00.00", "--clock"},
  };
  for (const auto& [arguments, named] : cases) {
    SCOPED_TRACE(arguments);
    const fs::path dir = ScratchDirectory("solve_usage");
    const auto run = RunTessaro(dir, arguments, "");
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.out, "");
    EXPECT_NE(run.err.find(named), std::string::npos) << run.err;
    EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << run.err;
    EXPECT_FALSE(fs::exists(dir / "x"));
  }
}

TEST(SolveCommand, UnwritableSolutionIsAnErrorWithNothingPrinted) {
  const fs::path dir = ScratchDirectory("solve_unwritable");
  const auto run = RunTessaro(dir, "--solve normal --solution no/such/dir/won.script", "");
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.out, "");
  EXPECT_NE(run.err.find("no/such/dir/won.script"), std::string::npos) << run.err;
}

// Boards whose shortest game is known: the solver finds a game that long and
// proves that none is shorter.
TEST(SolverPar, KnownShortestGamesAreFoundAndProven) {
  const Board solved = Uniform(2);
  const Directions normal;
  const Directions hard = solver::DealFor(0, 0).directions;
  Board oneOff = solved;
  oneOff[0][0] = 1;
  Board cornerOff = solved;
  cornerOff[11][0] = 1;
  struct Case {
    const char* name;
    Board board;
    Directions directions;
    int par;
  };
  const Case cases[] = {
      {"one up click", Undo(solved, solver::kUp, {3, 4}), normal, 1},
      {"one up click, hard play", Undo(solved, solver::kUp, {8, 6}), hard, 1},
      {"up then down", Undo(Undo(solved, solver::kUp, {2, 5}), solver::kDown, {6, 2}), normal, 2},
      {"up, down, left",
       Undo(Undo(Undo(solved, solver::kUp, {2, 5}), solver::kDown, {6, 2}), solver::kLeft, {4, 4}),
       normal, 3},
      {"top left coin off", oneOff, normal, 1},
      {"top left coin off, hard play", oneOff, hard, 1},
      {"top right coin off", cornerOff, normal, 1},
      {"one right click, right only", Undo(solved, solver::kRight, {5, 3}),
       Directions::Listed({solver::kRight}), 1},
      {"left then right", Undo(Undo(solved, solver::kLeft, {7, 1}), solver::kRight, {2, 6}),
       Directions::Listed({solver::kLeft, solver::kRight}), 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(ShortestByTrial(c.board, c.directions, c.par), c.par);
    const solver::Solution solution = solver::Solve(c.board, c.directions);
    EXPECT_EQ(solution.Par(), c.par);
    EXPECT_EQ(solution.bound, c.par);
    EXPECT_TRUE(solution.Optimal());
    EXPECT_TRUE(WinsAtLastClick(c.board, c.directions, solution.clicks));
  }
}

// On dealt boards the game wins at its last click and the bound is under it.
TEST(SolverPar, DealtBoardsAreWonAndBoundedBelowPar) {
  solver::Effort quick;
  quick.moves = 30000;
  for (const int16_t mode : {int16_t{1}, int16_t{0}}) {
    for (const uint32_t clock_cs : {0u, 4320000u, 8639999u, 3000017u}) {
      SCOPED_TRACE("mode " + std::to_string(mode) + " clock " + std::to_string(clock_cs));
      const solver::Deal deal = solver::DealFor(mode, clock_cs);
      const solver::Solution solution = solver::Solve(deal.board, deal.directions, quick);
      EXPECT_TRUE(WinsAtLastClick(deal.board, deal.directions, solution.clicks));
      EXPECT_GE(solution.bound, 4);
      EXPECT_LE(solution.bound, solution.Par());
    }
  }
}

// Split over parts, as the page's workers split the par's searches: each
// part names the search its game came from, and the shortest of the parts'
// games, of the lowest search among equals, is the game one call gives (the
// game the page's hints follow).
TEST(SolverPar, PartsNameTheirSearchAndTogetherGiveTheWholeGame) {
  solver::Effort effort;
  effort.moves = 20000;
  effort.seeds = 3;
  const solver::Deal deal = solver::DealFor(1, 3000017);
  const solver::Solution whole = solver::Solve(deal.board, deal.directions, effort);
  EXPECT_GE(whole.search, 0);
  for (const int parts : {2, 3, 4}) {
    SCOPED_TRACE(std::to_string(parts) + " parts");
    effort.parts = parts;
    std::optional<solver::Solution> shortest;
    for (effort.part = 0; effort.part < parts; ++effort.part) {
      const solver::Solution part = solver::Solve(deal.board, deal.directions, effort);
      EXPECT_EQ(part.search % parts, effort.part);
      if (!shortest || part.Par() < shortest->Par() ||
          (part.Par() == shortest->Par() && part.search < shortest->search)) {
        shortest = part;
      }
    }
    EXPECT_EQ(shortest->search, whole.search);
    EXPECT_EQ(shortest->clicks, whole.clicks);
  }
}

// A board off by one coin that no short game wins: a bound under par, still.
TEST(SolverPar, SingleCoinOffInsideIsWonAboveItsBound) {
  Board board = Uniform(5);
  board[5][3] = 4;
  const solver::Solution solution = solver::Solve(board, Directions());
  EXPECT_TRUE(WinsAtLastClick(board, Directions(), solution.clicks));
  EXPECT_GE(solution.bound, 4);
  EXPECT_LE(solution.bound, solution.Par());
}

TEST(SolverHint, IsTheFirstClickOfAShortGameFromThePosition) {
  const Board solved = Uniform(6);
  // After three clicks of normal play the next is right.
  const Board board = Undo(solved, solver::kRight, {4, 6});
  EXPECT_EQ(solver::Hint(board, Directions(), 3), (Cell{4, 6}));
  const solver::Deal deal = solver::DealFor(0, 4320000);
  const Cell hint = solver::Hint(deal.board, deal.directions, 0);
  EXPECT_GE(hint.column, 0);
  EXPECT_LT(hint.column, solver::kColumns);
  EXPECT_GE(hint.row, 0);
  EXPECT_LT(hint.row, solver::kRows);
}

TEST(SolverErrors, BadInputIsAClearError) {
  Board bad = Uniform(0);
  bad[3][4] = 8;
  Board negative = Uniform(0);
  negative[0][7] = -1;
  const auto message = [](auto call) {
    try {
      call();
    } catch (const std::invalid_argument& error) {
      return std::string(error.what());
    }
    return std::string("no error");
  };
  EXPECT_EQ(message([&] { solver::Solve(bad, Directions()); }),
            "the coin at (3, 4) has colour 8, not 0..7");
  EXPECT_EQ(message([&] { solver::Solve(negative, Directions()); }),
            "the coin at (0, 7) has colour -1, not 0..7");
  EXPECT_EQ(message([&] { solver::Hint(bad, Directions(), 0); }),
            "the coin at (3, 4) has colour 8, not 0..7");
  EXPECT_EQ(message([&] { Directions::Listed({}); }), "the direction sequence is empty");
  EXPECT_EQ(message([&] {
              Directions::Listed({1, 5});
            }),
            "direction 5 is not one of 1 up, 2 down, 3 left, 4 right");
  EXPECT_EQ(message([&] { solver::Hint(Uniform(3), Directions(), 0); }),
            "the board is already one colour");
  EXPECT_EQ(message([&] {
              solver::Hint(Undo(Uniform(3), solver::kUp, {1, 1}), Directions(), -1);
            }),
            "a game cannot have made fewer than 0 clicks");
  EXPECT_EQ(message([&] {
              solver::Hint(Undo(Uniform(3), solver::kUp, {1, 1}), Directions(), 40000);
            }),
            "a game cannot have made more than 32767 clicks");
  EXPECT_EQ(message([&] { solver::DealFor(2, 0); }),
            "game mode 2 is neither 1 (normal) nor 0 (hard)");
  Board board = Uniform(0);
  EXPECT_EQ(message([&] {
              solver::ApplyClick(board, solver::kUp, {12, 0});
            }),
            "cell (12, 0) is off the board");
  EXPECT_EQ(message([&] {
              solver::ApplyClick(board, 0, {1, 1});
            }),
            "direction 0 is not one of 1 up, 2 down, 3 left, 4 right");
  // A solved board needs no clicks, and has par 0.
  const solver::Solution none = solver::Solve(Uniform(7), Directions());
  EXPECT_EQ(none.Par(), 0);
  EXPECT_TRUE(none.Optimal());
}

}  // namespace
