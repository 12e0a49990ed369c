// The cell positions, the five pointer pictures, the pointer's set-up and the
// rule that picks the next direction and its picture.
#include <gtest/gtest.h>

#include "platform/numbers.h"
#include "test_support.h"

namespace {

using testing_support::GameRig;

// The cursor masks of the design, row 0 at the top; shapes 0 compass, 1 up,
// 2 down, 3 left, 4 right.
constexpr uint16_t kCursorMasks[16][5] = {
    {0x0100, 0x0180, 0x03C0, 0x0000, 0x0000}, {0x0380, 0x03C0, 0x03C0, 0x0200, 0x0040},
    {0x07C0, 0x07E0, 0x03C0, 0x0600, 0x0060}, {0x0D60, 0x0FF0, 0x03C0, 0x0E00, 0x0070},
    {0x0100, 0x1FF8, 0x03C0, 0x1C00, 0x0038}, {0x3118, 0x3BDC, 0x03C0, 0x3800, 0x001C},
    {0x600C, 0x73CE, 0x03C0, 0x7FFF, 0xFFFE}, {0xFC7E, 0xE3C7, 0x03C0, 0xFFFF, 0xFFFF},
    {0x600C, 0x03C0, 0xE3C7, 0xFFFF, 0xFFFF}, {0x3118, 0x03C0, 0x73CE, 0x7FFF, 0xFFFE},
    {0x0100, 0x03C0, 0x3BDC, 0x3800, 0x001C}, {0x0D60, 0x03C0, 0x1FF8, 0x1C00, 0x0038},
    {0x07C0, 0x03C0, 0x0FF0, 0x0E00, 0x0070}, {0x0380, 0x03C0, 0x07E0, 0x0600, 0x0060},
    {0x0100, 0x03C0, 0x03C0, 0x0200, 0x0040}, {0x0000, 0x03C0, 0x0180, 0x0000, 0x0000},
};

// The words a shape should hold: 16 screen-mask words FFFF, then the cursor
// mask.
pc::PointerPicture Expected(int shape) {
  pc::PointerPicture words{};
  for (int row = 0; row < 16; ++row) {
    words[row] = 0xFFFF;
    words[16 + row] = kCursorMasks[row][shape];
  }
  return words;
}

pc::PointerPicture Held(const device::ShapeRecord& record) {
  pc::PointerPicture words{};
  for (int i = 0; i < 32; ++i) words[i] = static_cast<uint16_t>(record[i]);
  return words;
}

void ExpectTables(const game::Game& g) {
  for (int k = 0; k < game::kColumns; ++k) EXPECT_EQ(g.ColumnX[k], 25 * k) << "column " << k;
  for (int r = 0; r < game::kRows; ++r) EXPECT_EQ(g.RowY[r], 25 * r) << "row " << r;
  for (int shape = 0; shape < 5; ++shape) {
    EXPECT_EQ(Held(g.PointerShapes[shape]), Expected(shape)) << "shape " << shape;
  }
}

TEST(Tables, PositionsAndShapesAsDesigned) {
  GameRig rig;
  rig.Prepare();
  ExpectTables(rig.game);
}

// The driver reads the shapes and never writes into them, however often a
// shape is set.
TEST(Tables, SettingShapesLeavesThemUnchanged) {
  GameRig rig;
  rig.PrepareBoard();
  game::Game& g = rig.game;
  g.SetUpMouse();
  g.GameMode = 0;
  for (int i = 0; i < 200; ++i) g.ChooseNextPointer();
  g.GameMode = 1;
  for (int i = 0; i < 8; ++i) g.ChooseNextPointer();
  ExpectTables(g);
}

// After the set-up the pointer is the up arrow with its hot spot at (7, 7),
// shown, and confined so that its cell is always on the board.
TEST(Pointer, SetUpShowsTheUpArrowConfinedToTheBoard) {
  GameRig rig;
  rig.PrepareBoard();
  rig.game.SetUpMouse();
  const pc::MouseDriver& mouse = rig.machine.Mouse();
  EXPECT_TRUE(mouse.PointerShown());
  EXPECT_EQ(mouse.Picture(), Expected(1));
  EXPECT_EQ(mouse.HotSpotColumn(), 7);
  EXPECT_EQ(mouse.HotSpotRow(), 7);
  EXPECT_EQ(mouse.MinX(), 10);
  EXPECT_EQ(mouse.MaxX(), 572);
  EXPECT_EQ(mouse.MinY(), 5);
  EXPECT_EQ(mouse.MaxY(), 195);
}

// Normal play cycles up, down, left, right; each arrow shows its direction.
TEST(Pointer, NormalPlayCyclesTheFourArrows) {
  GameRig rig;
  rig.PrepareBoard();
  game::Game& g = rig.game;
  g.SetUpMouse();
  g.GameMode = 1;
  const uint32_t randomState = g.random.State();
  std::vector<int> shapes;
  for (int i = 0; i < 9; ++i) {
    g.ChooseNextPointer();
    EXPECT_EQ(g.CurrentDirection, g.PointerIndex);
    EXPECT_EQ(rig.machine.Mouse().Picture(), Expected(g.PointerIndex));
    shapes.push_back(g.PointerIndex);
  }
  EXPECT_EQ(shapes, (std::vector<int>{2, 3, 4, 1, 2, 3, 4, 1, 2}));
  EXPECT_EQ(g.random.State(), randomState) << "normal play draws no random numbers";
}

// Hard play: r = floor(R * 5); r 1..4 is the direction and its arrow; r = 0
// shows the compass over a direction drawn with a second value.
TEST(Pointer, HardPlayFollowsTheRandomNumbers) {
  GameRig rig;
  rig.PrepareBoard();
  game::Game& g = rig.game;
  g.SetUpMouse();
  g.GameMode = 0;
  platform::Random copy = g.random;
  int compasses = 0;
  std::array<int, 5> hidden{};
  std::array<int, 5> shown{};
  for (int i = 0; i < 400; ++i) {
    g.ChooseNextPointer();
    const int r = platform::Floor(double{copy.NextRandom()} * 5);
    if (r == 0) {
      const int direction = platform::Floor(double{copy.NextRandom()} * 4) + 1;
      ASSERT_EQ(g.PointerIndex, 0);
      ASSERT_EQ(g.CurrentDirection, direction);
      ++compasses;
      ++hidden[static_cast<size_t>(direction)];
    } else {
      ASSERT_EQ(g.PointerIndex, r);
      ASSERT_EQ(g.CurrentDirection, r);
      ++shown[static_cast<size_t>(r)];
    }
    ASSERT_EQ(g.random.State(), copy.State());
    ASSERT_EQ(rig.machine.Mouse().Picture(), Expected(g.PointerIndex));
  }
  EXPECT_GT(compasses, 40);
  EXPECT_LT(compasses, 120);
  for (int d = 1; d <= 4; ++d) {
    EXPECT_GT(hidden[static_cast<size_t>(d)], 0) << d;
    EXPECT_GT(shown[static_cast<size_t>(d)], 40) << d;
  }
}

// Start-up in either mode: other keys at the prompt are passed over, and the
// first click goes up with the up arrow.
TEST(Pointer, BothModesStartUpwards) {
  struct Case {
    const char* key;
    int mode;
  };
  for (const Case c : {Case{"1", 1}, Case{"0", 0}}) {
    GameRig rig;
    const std::vector<std::string> keys = {"a", "2", "Escape", "Up", c.key};
    size_t next = 0;
    rig.host.hook = [&](pc::Machine& m, pc::PollKind kind, bool) {
      if (kind == pc::PollKind::kInput && next < keys.size()) {
        testing_support::PressKey(m, keys[next++]);
      }
    };
    rig.game.StartUp();
    EXPECT_EQ(next, keys.size());
    EXPECT_EQ(rig.game.GameMode, c.mode);
    EXPECT_EQ(rig.game.CurrentDirection, 1);
    EXPECT_EQ(rig.machine.Mouse().Picture(), Expected(1));
    EXPECT_TRUE(rig.machine.Mouse().PointerShown());
    EXPECT_TRUE(rig.machine.Keys().Empty());
  }
}

}  // namespace
