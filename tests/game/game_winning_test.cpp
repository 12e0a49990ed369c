// The win check after a click and, on a solved board, the celebration, the
// summary and the end of the run.
#include <gtest/gtest.h>

#include <numeric>
#include <set>

#include "platform/numbers.h"
#include "test_support.h"

namespace {

using testing_support::ColumnText;
using testing_support::GameRig;
using testing_support::RowText;
using BoardArray = decltype(game::Game::Board);
using Palette = std::array<uint8_t, 16>;

Palette DefaultPalette() {
  Palette p{};
  std::iota(p.begin(), p.end(), uint8_t{0});
  return p;
}

// One pass of the celebration as the random numbers make it.
struct Pass {
  int column, row, direction;
};

std::vector<Pass> CelebrationPasses(platform::Random random, int count) {
  std::vector<Pass> passes;
  for (int i = 0; i < count; ++i) {
    Pass p{};
    p.column = platform::Floor(double{random.NextRandom()} * 11) + 1;
    p.row = platform::Floor(double{random.NextRandom()} * 7);
    p.direction = platform::Floor(double{random.NextRandom()} * 4);
    passes.push_back(p);
  }
  return passes;
}

// The cells a flip from (column, row) turns.
std::vector<std::pair<int, int>> RunCells(int column, int row, int direction) {
  std::vector<std::pair<int, int>> cells;
  if (direction == 1)
    for (int r = row; r >= 0; --r) cells.emplace_back(column, r);
  if (direction == 2)
    for (int r = row; r < 8; ++r) cells.emplace_back(column, r);
  if (direction == 3)
    for (int c = column; c >= 0; --c) cells.emplace_back(c, row);
  if (direction == 4)
    for (int c = column; c < 12; ++c) cells.emplace_back(c, row);
  return cells;
}

// What one win sequence showed: at every key read of the celebration the
// board, the palette and the cell of the flip before; the summary screen;
// and the palette at the last clock poll.
struct WinRun {
  bool ended = false;
  int status = -1;
  std::vector<BoardArray> boards;
  std::vector<Palette> palettes;
  std::vector<std::pair<int, int>> cells;
  std::vector<std::string> hint;  // columns 39 and 40, rows 1 to 11, at the first read
  std::vector<std::string> summary;
  std::set<uint8_t> summaryColours;
  Palette summaryPalette{};
  Palette lastFlipPalette{};
  int passes = 0;
};

// Runs CheckWin on the rig. `before` keys are typed first; the key that ends
// the celebration is pressed at the key read of pass `endPass`, or, with
// `duringPass`, at the first clock poll after that read. The summary's wait
// gets a Space once the program is only waiting.
WinRun RunWinSequence(GameRig& rig, const std::vector<std::string>& before, int endPass,
                      bool duringPass = false) {
  WinRun run;
  for (const std::string& key : before) testing_support::PressKey(rig.machine, key);
  int reads = 0;  // input polls so far
  const int discardPolls = static_cast<int>(before.size()) + 1;
  bool pressDuring = false;
  bool summaryDone = false;
  rig.host.hook = [&](pc::Machine& m, pc::PollKind kind, bool idle) {
    if (kind == pc::PollKind::kClock) {
      run.lastFlipPalette = m.Video().Palette();
      if (pressDuring) {
        testing_support::PressKey(m, "k");
        pressDuring = false;
      }
      return;
    }
    ++reads;
    if (m.Video().Mode() != pc::VideoMode::kGraphics320x200) return;
    // The summary's wait: its reads are no pass of the celebration, and the
    // first idle one gets the key.
    const bool summaryShown =
        RowText(m, 5).starts_with("Hit any key.") || RowText(m, 9).starts_with("Hit any key.");
    if (summaryShown) {
      if (!idle || summaryDone) return;
      summaryDone = true;
      for (int row = 1; row <= 25; ++row) run.summary.push_back(RowText(m, row));
      run.summaryColours = {m.Video().Pixels().begin(), m.Video().Pixels().end()};
      run.summaryPalette = m.Video().Palette();
      testing_support::PressKey(m, "Space");
      return;
    }
    if (reads <= discardPolls || summaryDone) return;
    const int pass = reads - discardPolls;
    if (pass == 1) {
      run.hint = {ColumnText(m, 39, 1, 11), ColumnText(m, 40, 1, 11)};
    }
    run.boards.push_back(rig.game.Board);
    run.palettes.push_back(m.Video().Palette());
    run.cells.emplace_back(rig.game.CurrentColumn, rig.game.CurrentRow);
    if (pass == endPass) {
      if (duringPass) {
        pressDuring = true;
      } else {
        testing_support::PressKey(m, "k");
      }
    }
  };
  try {
    rig.game.CheckWin();
  } catch (const game::ProgramEnd& end) {
    run.ended = true;
    run.status = end.status;
  }
  run.passes = static_cast<int>(run.boards.size());
  return run;
}

void FillBoard(GameRig& rig, int colour) {
  for (int c = 0; c < 12; ++c) {
    for (int r = 0; r < 8; ++r) rig.PutCoin(c, r, colour);
  }
}

struct SolvedCase {
  int colour;
  int16_t mode;
};

class SolvedBoard : public testing::TestWithParam<SolvedCase> {};

// A board all of one colour, any of the eight, is a win: the key hint, a
// celebration, the summary with the counts of the moment of the win in white
// on the default palette, and the closing notice.
TEST_P(SolvedBoard, EndsTheRunWithTheSummary) {
  GameRig rig;
  rig.PrepareBoard();
  FillBoard(rig, GetParam().colour);
  rig.game.GameMode = GetParam().mode;
  rig.game.ClickCount = 12;
  rig.game.FlipCount = 345;
  const WinRun run = RunWinSequence(rig, {}, 1);
  ASSERT_TRUE(run.ended);
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.passes, 1);

  std::string left, right;
  for (size_t i = 0; i < game::kKeyHint.size(); i += 2) {
    left += game::kKeyHint[i];
    right += game::kKeyHint[i + 1];
  }
  EXPECT_EQ(run.hint, (std::vector<std::string>{left, right}));

  const auto pad = [](std::string text) { return text + std::string(40 - text.size(), ' '); };
  std::vector<std::string> expected;
  if (GetParam().mode == 0) {
    expected = {pad("ABSOLUTELY unbelievable!"), pad("What a job! Way to go!"),
                pad("Rah Rah Yeah Yeah Yeah!"), pad("")};
  }
  for (const char* line :
       {"!!! You Win !!!", "mouse clicks= 12 ", "flips= 345 ", "", "Hit any key."}) {
    expected.push_back(pad(line));
  }
  ASSERT_GE(run.summary.size(), expected.size());
  EXPECT_EQ(
      std::vector<std::string>(run.summary.begin(), run.summary.begin() + long(expected.size())),
      expected);
  for (size_t row = expected.size(); row < run.summary.size(); ++row)
    EXPECT_EQ(run.summary[row], pad(""));
  EXPECT_EQ(run.summaryColours, (std::set<uint8_t>{0, 15}));
  EXPECT_EQ(run.summaryPalette, DefaultPalette());
  EXPECT_EQ(rig.machine.Video().Mode(), pc::VideoMode::kText80x25);
  EXPECT_TRUE(rig.machine.Keys().Empty());
}

INSTANTIATE_TEST_SUITE_P(Colours, SolvedBoard,
                         testing::Values(SolvedCase{0, 1}, SolvedCase{1, 0}, SolvedCase{2, 1},
                                         SolvedCase{3, 0}, SolvedCase{4, 1}, SolvedCase{5, 0},
                                         SolvedCase{6, 1}, SolvedCase{7, 0}));

// One coin off anywhere, the last cell included, and the check returns at
// once, drawing nothing.
TEST(CheckWin, OneCoinOffIsNoWin) {
  for (const auto& [c, r] : {std::pair{0, 0}, std::pair{11, 7}, std::pair{5, 3}, std::pair{11, 0},
                             std::pair{0, 7}, std::pair{0, 1}}) {
    GameRig rig;
    rig.PrepareBoard();
    FillBoard(rig, 4);
    rig.PutCoin(c, r, r == 0 ? 3 : 7);
    const uint64_t generation = rig.machine.ScreenGeneration();
    rig.host.limit = 0;
    EXPECT_NO_THROW(rig.game.CheckWin()) << c << "," << r;
    EXPECT_EQ(rig.machine.ScreenGeneration(), generation);
  }
}

// The first pass at or after `from` whose draw flips something.
int FirstFlippingPass(const std::vector<Pass>& passes, int from) {
  for (int i = from; i <= int(passes.size()); ++i) {
    if (passes[size_t(i - 1)].direction != 0) return i;
  }
  return -1;
}

struct KeyCase {
  const char* name;
  std::vector<std::string> before;
  int from;         // the key goes in at the first flipping pass from here
  bool duringPass;  // pressed during that pass rather than at its key read
  int extraPasses;  // passes after that one
};

class CelebrationKey : public testing::TestWithParam<KeyCase> {};

// The key is read at the start of a pass and tested at its end: the pass that
// reads it still steps the palette and flips; a key pressed during a pass
// ends the celebration after the next one; keys typed before it are thrown
// away. The summary keeps the counts of the moment of the win.
TEST_P(CelebrationKey, EndsTheCelebrationAfterThePassThatReadsIt) {
  const KeyCase& param = GetParam();
  GameRig rig;
  rig.PrepareBoard();
  FillBoard(rig, 2);
  rig.game.ClickCount = 20;
  rig.game.FlipCount = 100;
  const auto passes = CelebrationPasses(rig.game.random, 50);
  const int keyPass = FirstFlippingPass(passes, param.from);
  ASSERT_GT(keyPass, 0);
  const int expectedPasses = keyPass + param.extraPasses;

  const WinRun run = RunWinSequence(rig, param.before, keyPass, param.duringPass);
  ASSERT_TRUE(run.ended);
  EXPECT_EQ(run.passes, expectedPasses);

  BoardArray board = run.boards.front();
  int flips = 0;
  for (int i = 0; i < expectedPasses; ++i) {
    const Pass& p = passes[size_t(i)];
    for (const auto& [c, r] : RunCells(p.column, p.row, p.direction)) {
      board[c][r] = int16_t((board[c][r] + 1) % 8);
      ++flips;
    }
  }
  EXPECT_EQ(rig.game.Board, board);
  EXPECT_EQ(rig.game.FlipCount, 100 + flips);
  ASSERT_GT(flips, 0);
  EXPECT_EQ(run.summary.at(1).substr(0, 17), "mouse clicks= 20 ");
  EXPECT_EQ(run.summary.at(2).substr(0, 11), "flips= 100 ");

  // The palette shown during the flips of the last pass: every pass so far
  // has stepped one entry.
  if (passes[size_t(expectedPasses - 1)].direction != 0) {
    Palette expected = DefaultPalette();
    for (int i = 0; i < expectedPasses; ++i) {
      const int p = i % 15 + 1;
      expected[size_t(p)] = uint8_t(expected[size_t(p)] % 15 + 1);
    }
    EXPECT_EQ(run.lastFlipPalette, expected);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Keys, CelebrationKey,
    testing::Values(KeyCase{"AtTheFirstPass", {}, 1, false, 0},
                    KeyCase{"AtALaterPass", {}, 3, false, 0},
                    KeyCase{"TypedBeforeAreDiscarded", {"Escape", "a", "Space"}, 2, false, 0},
                    KeyCase{"DuringAPass", {}, 2, true, 1}),
    [](const testing::TestParamInfo<KeyCase>& info) { return info.param.name; });

// Over many passes: flips start only in columns 1 to 11 and rows 0 to 6, go
// up, down or left or nowhere, never right; the background keeps its colour
// and after 15 passes every other attribute shows the next colour.
TEST(Celebration, RandomFlipsAndTheTurningPalette) {
  GameRig rig;
  rig.PrepareBoard();
  FillBoard(rig, 5);
  const WinRun run = RunWinSequence(rig, {}, 400);
  ASSERT_TRUE(run.ended);
  ASSERT_EQ(run.passes, 400);
  std::set<int> columns, rows, directions;
  for (size_t i = 0; i + 1 < run.boards.size(); ++i) {
    const auto [column, row] = run.cells[i + 1];
    ASSERT_GE(column, 1);
    ASSERT_LE(column, 11);
    ASSERT_GE(row, 0);
    ASSERT_LE(row, 6);
    std::set<std::pair<int, int>> changed;
    for (int c = 0; c < 12; ++c) {
      for (int r = 0; r < 8; ++r) {
        if (run.boards[i][c][r] != run.boards[i + 1][c][r]) changed.emplace(c, r);
      }
    }
    int direction = -1;
    for (int d = 0; d <= 3; ++d) {
      const auto cells = RunCells(column, row, d);
      if (changed == std::set<std::pair<int, int>>(cells.begin(), cells.end())) direction = d;
    }
    ASSERT_NE(direction, -1) << "pass " << i + 1 << " flipped something else";
    columns.insert(column);
    rows.insert(row);
    directions.insert(direction);
  }
  EXPECT_EQ(columns.size(), 11u);
  EXPECT_EQ(rows.size(), 7u);
  EXPECT_EQ(directions, (std::set<int>{0, 1, 2, 3}));

  for (const Palette& p : run.palettes) ASSERT_EQ(p[0], 0);
  // At the key read of pass 16, fifteen passes have run.
  Palette next{};
  for (int k = 1; k < 16; ++k) next[size_t(k)] = uint8_t(k % 15 + 1);
  EXPECT_EQ(run.palettes.at(15), next);
  EXPECT_EQ(run.palettes.at(0), DefaultPalette());
}

}  // namespace
