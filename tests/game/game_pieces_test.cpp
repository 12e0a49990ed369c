// The coin images the game draws at start and the start screen shown while
// it draws them.
#include <gtest/gtest.h>

#include <set>

#include "test_support.h"

namespace {

using testing_support::Decode;
using testing_support::GameRig;
using testing_support::Picture;
using testing_support::RowText;

struct Extent {
  int left = 1000, right = -1, top = 1000, bottom = -1;
};

Extent NonBlank(const Picture& picture) {
  Extent e;
  for (int y = 0; y < picture.height; ++y) {
    for (int x = 0; x < picture.width; ++x) {
      if (picture.At(x, y) == 0) continue;
      e.left = std::min(e.left, x);
      e.right = std::max(e.right, x);
      e.top = std::min(e.top, y);
      e.bottom = std::max(e.bottom, y);
    }
  }
  return e;
}

class Pieces : public testing::Test {
 protected:
  void SetUp() override { rig.Prepare(); }
  GameRig rig;
};

// Frame k of every colour: a 23 x 21 tile, drawn only in the colour's screen
// colour on black, its outer outline 21 pixels across and 2 (9 - k) + 1 down,
// centred on the tile's middle pixel (11, 10). Frame 0 is blank.
TEST_F(Pieces, EveryFrameHasItsFlatteningAndColour) {
  for (int colour = 0; colour < 8; ++colour) {
    std::set<std::vector<uint8_t>> distinct;
    for (int frame = 0; frame < 9; ++frame) {
      SCOPED_TRACE("colour " + std::to_string(colour) + " frame " + std::to_string(frame));
      const Picture picture = Decode(rig.game.ImageStore[colour][frame]);
      ASSERT_EQ(picture.width, 23);
      ASSERT_EQ(picture.height, 21);
      std::set<uint8_t> used(picture.pixels.begin(), picture.pixels.end());
      if (frame == 0) {
        EXPECT_EQ(used, std::set<uint8_t>{0});
        continue;
      }
      EXPECT_EQ(used, (std::set<uint8_t>{0, static_cast<uint8_t>(colour + 2)}));
      const Extent e = NonBlank(picture);
      const int down = 9 - frame;
      EXPECT_EQ(e.left, 1);
      EXPECT_EQ(e.right, 21);
      EXPECT_EQ(e.top, 10 - down);
      EXPECT_EQ(e.bottom, 10 + down);
      distinct.insert(picture.pixels);
    }
    EXPECT_EQ(distinct.size(), 8u);
  }
}

// The resting coin: nine outlines one pixel apart across its middle row,
// radii 2 to 10, and the small middle inside radius 2 left black.
TEST_F(Pieces, RestingCoinHasNineNestedOutlines) {
  for (int colour = 0; colour < 8; ++colour) {
    const Picture picture = Decode(rig.game.ImageStore[colour][1]);
    std::string middle;
    for (int x = 0; x < 23; ++x) middle += picture.At(x, 10) == 0 ? '.' : '#';
    EXPECT_EQ(middle, ".#########...#########.") << "colour " << colour;
  }
}

// The start screen: the title, the line that says what is happening, the two
// lines about the game and the plea, all white, everything else blank; the
// drawing area at the top left is clean again and the cursor waits on row 5.
TEST_F(Pieces, StartScreenTexts) {
  const std::string blank40(40, ' ');
  const auto pad = [](std::string text) { return text + std::string(40 - text.size(), ' '); };
  const std::string title = RowText(rig.machine, 2);
  EXPECT_EQ(title.substr(0, 13), "      Tessaro");
  EXPECT_NE(title[26], ' ') << "the title line is 27 characters";
  EXPECT_EQ(title.substr(27), std::string(13, ' '));
  EXPECT_EQ(RowText(rig.machine, 6), pad("          Making pieces"));
  EXPECT_EQ(RowText(rig.machine, 9), pad("Simple concept."));
  EXPECT_EQ(RowText(rig.machine, 10), pad("Just make all the pieces one color!"));
  EXPECT_EQ(RowText(rig.machine, 23), pad(std::string(12, ' ') + "Support Shareware!"));
  for (int row : {1, 3, 4, 5, 7, 8, 11, 12, 13, 20, 21, 22, 24, 25}) {
    EXPECT_EQ(RowText(rig.machine, row), blank40) << "row " << row;
  }
  std::set<uint8_t> used(rig.machine.Video().Pixels().begin(), rig.machine.Video().Pixels().end());
  EXPECT_EQ(used, (std::set<uint8_t>{0, 15}));
  EXPECT_EQ(rig.game.screen.CursorRow(), 5);
  EXPECT_EQ(rig.game.screen.CursorColumn(), 1);
  EXPECT_EQ(rig.host.polls, 0u);
}

// Each half of a turn pastes its eight frames and then waits one tick: out
// ends on frame 8 of its colour, in on frame 1.
TEST_F(Pieces, HalfTurnsEndOnTheirLastFrameAfterOneTick) {
  struct Half {
    bool out;
    int colour;
    int shownFrame;
  };
  for (const Half half :
       {Half{true, 3, 8}, Half{false, 5, 1}, Half{true, 7, 8}, Half{false, 0, 1}}) {
    GameRig local;
    local.Prepare();
    std::vector<bool> shown;
    local.host.hook = [&](pc::Machine& m, pc::PollKind kind, bool) {
      if (kind == pc::PollKind::kClock) {
        shown.push_back(testing_support::ScreenShows(
            m, 150, 100, local.game.ImageStore[half.colour][half.shownFrame]));
      }
    };
    const int16_t x = 150, y = 100, colour = static_cast<int16_t>(half.colour);
    if (half.out) {
      local.game.FlipOut(x, y, colour);
    } else {
      local.game.FlipIn(x, y, colour);
    }
    EXPECT_EQ(shown, std::vector<bool>{true}) << half.colour;
    EXPECT_TRUE(testing_support::ScreenShows(local.machine, 150, 100,
                                             local.game.ImageStore[half.colour][half.shownFrame]));
  }
}

}  // namespace
