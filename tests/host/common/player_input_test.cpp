// The player's input on its way to the machine: the arrows' steps from cell
// to cell, and the keyboard's click, held by its key and waiting for a hint.
#include "host/common/player_input.h"

#include <gtest/gtest.h>

#include <vector>

namespace host {
namespace {

using player::BoardCell;
using player::PlayerKey;

TEST(PlayerInput, ArrowsStepFromTheCellUnderTheHotSpotAndStopAtTheEdge) {
  struct Case {
    const char* what;
    int x_units, y_units;
    PlayerKey arrow;
    std::optional<BoardCell> cell;
  };
  // A cell is 25 pixels, 50 driver units across and 25 down.
  const Case cases[] = {
      {"right from the first cell", 10, 10, PlayerKey::kRight, BoardCell{1, 0}},
      {"down from the first cell", 10, 10, PlayerKey::kDown, BoardCell{0, 1}},
      {"up at the top edge stays", 10, 10, PlayerKey::kUp, BoardCell{0, 0}},
      {"left at the left edge stays", 10, 10, PlayerKey::kLeft, BoardCell{0, 0}},
      {"right at the right edge stays", 11 * 50 + 5, 30, PlayerKey::kRight, BoardCell{11, 1}},
      {"down at the bottom edge stays", 60, 7 * 25 + 3, PlayerKey::kDown, BoardCell{1, 7}},
      {"below the board: from the last row", 60, 199, PlayerKey::kUp, BoardCell{1, 6}},
      {"right of the board: from the last column", 639, 10, PlayerKey::kLeft, BoardCell{10, 0}},
      {"not an arrow", 10, 10, PlayerKey::kHint, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(ArrowStep(c.x_units, c.y_units, c.arrow), c.cell);
  }
}

class KeyboardClick : public ::testing::Test {
 protected:
  static constexpr int32_t kSpace = 32;
  static constexpr int32_t kEnter = 13;

  LatencyTrace trace_{false};
  int presses_ = 0;
  PlayerInput input_{trace_, [this](const pc::Machine&) { ++presses_; }};
  pc::Machine machine_;
};

TEST_F(KeyboardClick, TheButtonIsHeldUntilItsOwnKeyIsUp) {
  input_.KeyClick(machine_, false, kSpace);
  EXPECT_TRUE(input_.ButtonDown(pc::kLeftButton));
  EXPECT_EQ(presses_, 1);
  // Enter while Space holds it is no second press, and its key-up no
  // release.
  input_.KeyClick(machine_, false, kEnter);
  input_.KeyUp(machine_, kEnter);
  EXPECT_TRUE(input_.ButtonDown(pc::kLeftButton));
  EXPECT_EQ(presses_, 1);
  input_.KeyUp(machine_, kSpace);
  EXPECT_FALSE(input_.ButtonDown(pc::kLeftButton));
}

TEST_F(KeyboardClick, AClickWhileAHintIsOnItsWayWaitsForIt) {
  input_.KeyClick(machine_, true, kSpace);
  input_.KeyUp(machine_, kSpace);
  EXPECT_FALSE(input_.ButtonDown(pc::kLeftButton));
  EXPECT_EQ(presses_, 0);
  EXPECT_TRUE(input_.Empty());
  // Let go by a new machine: the next click is pressed at once.
  input_.ReleaseButtons();
  input_.KeyClick(machine_, false, kSpace);
  EXPECT_EQ(presses_, 1);
  EXPECT_FALSE(input_.Empty());
}

}  // namespace
}  // namespace host
