// The texts off the board: the vertical banner, the two counters, the key
// discard, and the closing notice.
#include <gtest/gtest.h>

#include <set>

#include "test_support.h"

namespace {

using testing_support::ColumnText;
using testing_support::GameRig;

// The attributes used in one 1-based text cell of the graphics screen.
std::set<uint8_t> CellColours(const pc::Machine& machine, int row, int column) {
  std::set<uint8_t> used;
  for (int y = 0; y < 8; ++y) {
    for (int x = 0; x < 8; ++x)
      used.insert(machine.Video().Pixel((column - 1) * 8 + x, (row - 1) * 8 + y));
  }
  return used;
}

class Texts : public testing::Test {
 protected:
  void SetUp() override { rig.game.screen.SetGraphicsMode(); }
  // Marks a cell so that a test can see whether it was written.
  void Mark(int row, int column) {
    rig.game.screen.SetTextColour(3);
    rig.game.screen.MoveTextCursor(row, column);
    rig.game.screen.PrintText("#", false);
  }
  GameRig rig;
};

// The banner fills rows 1 to 11 of columns 39 and 40, two characters a row,
// in white, and leaves row 12 and white in force.
TEST_F(Texts, BannerFillsRowsOneToEleven) {
  Mark(12, 39);
  Mark(12, 40);
  const std::string banner(game::kBanner);
  ASSERT_EQ(banner.size(), 22u);
  rig.game.PrintVertical(banner);
  std::string left, right;
  for (size_t i = 0; i < banner.size(); i += 2) {
    left += banner[i];
    right += banner[i + 1];
  }
  EXPECT_EQ(ColumnText(rig.machine, 39, 1, 11), left);
  EXPECT_EQ(ColumnText(rig.machine, 40, 1, 11), right);
  EXPECT_EQ(ColumnText(rig.machine, 39, 12, 12) + ColumnText(rig.machine, 40, 12, 12), "##");
  EXPECT_EQ(rig.game.screen.TextColour(), 15);
  EXPECT_EQ(CellColours(rig.machine, 1, 39), (std::set<uint8_t>{0, 15}));
}

// An odd length puts the last character alone in column 39.
TEST_F(Texts, OddTextEndsAloneInColumn39) {
  Mark(3, 40);
  rig.game.PrintVertical("abcde");
  EXPECT_EQ(ColumnText(rig.machine, 39, 1, 3), "ace");
  EXPECT_EQ(ColumnText(rig.machine, 40, 1, 3), "bd#");
}

struct CounterCase {
  const char* label;
  int16_t value;
  int16_t digits;
  int16_t column;
  int16_t colour;
  const char* shown;  // rows 13 to 24; '#' for a row left as it was
};

class Counter : public Texts, public testing::WithParamInterface<CounterCase> {};

// The label and the magnitude with leading zeros, one character a row from
// row 13; a row past the end keeps what it showed.
TEST_P(Counter, ShowsLabelAndDigitsDownItsColumn) {
  const CounterCase& c = GetParam();
  Mark(24, c.column);
  rig.game.ShowCounter(c.label, c.value, c.digits, c.column, c.colour);
  EXPECT_EQ(ColumnText(rig.machine, c.column, 13, 24), c.shown);
  EXPECT_EQ(rig.game.screen.TextColour(), c.colour);
  EXPECT_EQ(CellColours(rig.machine, 13, c.column), (std::set<uint8_t>{0, uint8_t(c.colour)}));
  EXPECT_TRUE(ColumnText(rig.machine, c.column == 39 ? 40 : 39, 13, 24) == std::string(12, ' '));
}

INSTANTIATE_TEST_SUITE_P(Values, Counter,
                         testing::Values(CounterCase{"Clicks=", 0, 4, 39, 12, "Clicks=0000#"},
                                         CounterCase{"Flips=", 0, 5, 40, 13, "Flips=00000#"},
                                         CounterCase{"Clicks=", 7, 4, 39, 12, "Clicks=0007#"},
                                         CounterCase{"Clicks=", 9999, 4, 39, 12, "Clicks=9999#"},
                                         CounterCase{"Clicks=", 10000, 4, 39, 12, "Clicks=10000"},
                                         CounterCase{"Flips=", 32767, 5, 40, 13, "Flips=32767#"},
                                         CounterCase{"Clicks=", -5, 4, 39, 12, "Clicks=0005#"},
                                         CounterCase{"Flips=", -1234, 5, 40, 13, "Flips=01234#"},
                                         // The magnitude of -32768 does not fit 16 bits; it still
                                         // shows as 32768.
                                         CounterCase{"Clicks=", -32768, 4, 39, 12, "Clicks=32768"},
                                         CounterCase{"Flips=", -32768, 5, 40, 13, "Flips=32768#"}));

// Waiting keys are all thrown away; with none waiting the discard returns at
// once.
TEST_F(Texts, DiscardKeysEmptiesTheBufferWithoutWaiting) {
  rig.host.limit = 20;
  rig.game.DiscardKeys();
  EXPECT_EQ(rig.host.inputPolls, 1u);
  for (const char* key : {"a", "Escape", "Up", "1", "Space"})
    testing_support::PressKey(rig.machine, key);
  rig.game.DiscardKeys();
  EXPECT_TRUE(rig.machine.Keys().Empty());
  EXPECT_EQ(rig.host.inputPolls, 1u + 6u);
}

// The notice: 23 lines of 80 characters, each frame and fixed text at its
// column, on rows 2 to 24 of a text screen whose rows 1 and 25 stay blank.
class Notice : public testing::Test {
 protected:
  void SetUp() override {
    rig.game.screen.SetGraphicsMode();
    testing_support::PressKey(rig.machine, "x");
    rig.host.limit = 10;
    rig.game.ShowClosingNotice();
  }
  uint8_t At(int row, int column) const {
    return rig.machine.Video().TextCell(column - 1, row - 1).character;
  }
  std::string Span(int row, int first, int last) const {
    std::string text;
    for (int column = first; column <= last; ++column) text += static_cast<char>(At(row, column));
    return text;
  }
  static std::string Repeat(int code, int count) { return std::string(size_t(count), char(code)); }
  bool Blank(int row, int first, int last) const {
    return Span(row, first, last) == Repeat(' ', last - first + 1);
  }
  GameRig rig;
};

TEST_F(Notice, LinesAreEightyCharacters) {
  const auto& notice = game::ClosingNotice();
  ASSERT_EQ(notice.size(), 23u);
  for (size_t i = 0; i < notice.size(); ++i) {
    EXPECT_EQ(notice[i].size(), 80u) << "line " << i + 1;
    EXPECT_EQ(Span(int(i) + 2, 1, 80), notice[i]) << "row " << i + 2;
  }
}

TEST_F(Notice, FramesAndRules) {
  struct Rule {
    int row, first, fill, last;
  };
  for (const Rule r : {Rule{2, 214, 196, 183}, Rule{4, 199, 196, 182}, Rule{8, 204, 205, 185},
                       Rule{12, 199, '-', 182}, Rule{24, 211, 196, 189}}) {
    EXPECT_EQ(Span(r.row, 1, 80), char(r.first) + Repeat(r.fill, 78) + char(r.last)) << r.row;
  }
  for (int row : {3, 5, 6, 7, 9, 10, 11, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23}) {
    EXPECT_EQ(At(row, 1), 186) << row;
    EXPECT_EQ(At(row, 80), 186) << row;
  }
  EXPECT_EQ(Span(13, 2, 79), char(213) + Repeat(205, 76) + char(184));
  EXPECT_EQ(Span(23, 2, 79), char(212) + Repeat(205, 76) + char(190));
  for (int row = 14; row <= 22; ++row) {
    EXPECT_EQ(At(row, 2), 179) << row;
    EXPECT_EQ(At(row, 79), 179) << row;
  }
}

TEST_F(Notice, TitleRowAndCat) {
  EXPECT_TRUE(Blank(3, 2, 2));
  EXPECT_EQ(Span(3, 3, 16), Repeat(175, 14));
  EXPECT_TRUE(Blank(3, 17, 25));
  EXPECT_EQ(Span(3, 26, 33), "Tessaro!");
  EXPECT_NE(At(3, 54), ' ');
  EXPECT_TRUE(Blank(3, 55, 63));
  EXPECT_EQ(Span(3, 64, 78), Repeat(174, 15));
  EXPECT_TRUE(Blank(3, 79, 79));

  EXPECT_EQ(Span(5, 76, 77), "__");
  EXPECT_TRUE(Blank(5, 78, 79));
  EXPECT_EQ(Span(6, 75, 78), "(oo)");
  EXPECT_EQ(Span(7, 75, 78), char(247) + std::string("<>") + char(247));
  for (int row : {5, 6, 7}) EXPECT_TRUE(Blank(row, 2, 7) && At(row, 8) != ' ') << row;
}

TEST_F(Notice, FixedTextsAtTheirColumns) {
  struct Text {
    int row, column;
    const char* text;
  };
  for (const Text t :
       {Text{6, 8, "Thanks to all the shareware supporters out there! Thanks to the"},
        Text{10, 7, "no warranties, express or implied with respect to the quality,"},
        Text{11, 7, "and, or performance of this software and associated documentation."},
        Text{19, 5, "(meow)"}, Text{20, 5, "Please read the documentation file for details."},
        Text{21, 5, "If you would like a copy of the source code on disk"},
        Text{22, 5, "please write for details."}, Text{22, 44, "Thank you"}}) {
    const int last = t.column + int(std::string(t.text).size()) - 1;
    EXPECT_EQ(Span(t.row, t.column, last), t.text) << t.row;
    if (t.column < 10) {
      EXPECT_TRUE(Blank(t.row, t.row >= 14 ? 3 : 2, t.column - 1)) << t.row;
    }
  }
  for (int row : {9, 10, 11}) EXPECT_TRUE(Blank(row, 2, 6) && At(row, 7) != ' ') << row;
  for (int row : {14, 15, 16}) EXPECT_TRUE(Blank(row, 3, 6) && At(row, 7) != ' ') << row;
  EXPECT_TRUE(Blank(18, 3, 10) && At(18, 11) != ' ');
  // The address within columns 58 to 77, and the signature ending at 78.
  for (int row = 17; row <= 20; ++row) {
    EXPECT_TRUE(Blank(row, 55, 57) && At(row, 58) != ' ' && Blank(row, 78, 78)) << row;
  }
  EXPECT_TRUE(Blank(17, 3, 57));
  EXPECT_TRUE(Blank(22, 30, 43) && Blank(22, 53, 53) && At(22, 78) != ' ');
}

// The notice goes on a fresh text screen without scrolling, and takes the
// waiting key with it.
TEST_F(Notice, ShownOnRowsTwoToTwentyFourAndTakesTheWaitingKey) {
  EXPECT_EQ(rig.machine.Video().Mode(), pc::VideoMode::kText80x25);
  EXPECT_TRUE(Blank(1, 1, 80));
  EXPECT_TRUE(Blank(25, 1, 80));
  EXPECT_EQ(At(2, 1), 214);
  EXPECT_TRUE(rig.machine.Keys().Empty());
  EXPECT_EQ(rig.machine.Video().TextCell(0, 1).attribute, 0x07);
}

}  // namespace
