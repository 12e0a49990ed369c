/*
 * Runs the screen, random number and rounding services and compares them with exact results. The
 * screen tests share a fixture that puts a fresh machine into graphics mode; they draw or print
 * through the Screen and then read the outcome from the machine's video pixels, from rows of text
 * or from a composed frame. Requests that cannot be met must surface as ServiceFailure. The random
 * and number tests need no machine.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "pc/fonts.h"
#include "pc/screen_text.h"
#include "platform/numbers.h"
#include "platform/random.h"
#include "platform/screen.h"
#include "platform/service_failure.h"

namespace {

class ScreenTest : public ::testing::Test {
 protected:
  void SetUp() override { screen.SetGraphicsMode(); }
  // Rows count from 1, as the cursor's do, while the vector counts from 0.
  std::string Row(int row) { return pc::ScreenRows(machine.Video())[row - 1]; }

  // Declared before the screen because members are built in this order and the screen is
  // constructed from the machine.
  pc::Machine machine;
  platform::Screen screen{machine};
};

TEST_F(ScreenTest, FailuresThrowIntoTheTrap) {
  // Values just outside the limits. Corners (0, 0) and (22, 20) are inclusive, so the image is 23
  // x 21 and takes 256 bytes, or 128 words: a buffer of 127 is one short. Pasted at column 298 it
  // would reach column 320, one past the last.
  const std::pair<const char*, std::function<void(platform::Screen&)>> cases[] = {
      {"colour 16", [](auto& s) { s.SetTextColour(16); }},
      {"negative colour", [](auto& s) { s.SetTextColour(-1); }},
      {"row 0", [](auto& s) { s.MoveTextCursor(0, 1); }},
      {"row 26", [](auto& s) { s.MoveTextCursor(26, 1); }},
      {"column 41 in graphics", [](auto& s) { s.MoveTextCursor(1, 41); }},
      {"paste past the right edge",
       [](auto& s) {
         std::array<int16_t, 141> image{};
         s.CaptureImage(0, 0, 22, 20, image);
         s.PasteImage(298, 0, image);
       }},
      {"paste above the top",
       [](auto& s) {
         std::array<int16_t, 141> image{};
         s.CaptureImage(0, 0, 22, 20, image);
         s.PasteImage(0, -1, image);
       }},
      {"capture into a short buffer",
       [](auto& s) {
         std::array<int16_t, 127> image{};
         s.CaptureImage(0, 0, 22, 20, image);
       }},
      {"palette entry 16",
       [](auto& s) {
         std::array<int16_t, 16> table{};
         table[3] = 16;
         s.SetPalette(table);
       }},
  };
  for (const auto& [name, call] : cases) {
    EXPECT_THROW(call(screen), platform::ServiceFailure) << name;
  }
}

// Uses its own machine, since the fixture's SetUp would already throw without a graphics mode. The
// failed request must leave the text mode in place.
TEST(Screen, NoGraphicsModeFails) {
  pc::MachineOptions options;
  options.hasGraphicsMode = false;
  pc::Machine machine(options);
  platform::Screen screen(machine);
  EXPECT_THROW(screen.SetGraphicsMode(), platform::ServiceFailure);
  EXPECT_EQ(machine.Video().Mode(), pc::VideoMode::kText80x25);
}

TEST_F(ScreenTest, ModesStartAsDocumented) {
  EXPECT_EQ(screen.TextColour(), 15);
  EXPECT_EQ(screen.CursorRow(), 1);
  screen.SetTextMode();
  EXPECT_EQ(screen.TextColour(), 7);
  EXPECT_NO_THROW(screen.MoveTextCursor(25, 80));
  EXPECT_THROW(screen.MoveTextCursor(1, 81), platform::ServiceFailure);
}

TEST_F(ScreenTest, TextAtTheLastColumnLeavesTheCursorPending) {
  // The two letters fill columns 39 and 40, and the cursor then stands at 41, a column
  // MoveTextCursor refuses.
  screen.MoveTextCursor(3, 39);
  screen.PrintText("ab", false);
  EXPECT_EQ(screen.CursorRow(), 3);
  EXPECT_EQ(screen.CursorColumn(), 41);
  // Nothing wraps until more text follows.
  EXPECT_EQ(Row(4), std::string(40, ' '));
  screen.PrintText("c", false);
  EXPECT_EQ(Row(4).substr(0, 1), "c");
  // A line break from a pending cursor moves one row only.
  screen.MoveTextCursor(6, 40);
  // Were the pending wrap carried out as well as the line break, the cursor would end on row 8.
  screen.PrintText("x", true);
  EXPECT_EQ(screen.CursorRow(), 7);
  EXPECT_EQ(screen.CursorColumn(), 1);
}

TEST_F(ScreenTest, LineBreakOnRow24ScrollsRows1To24) {
  screen.MoveTextCursor(1, 1);
  screen.PrintText("top", false);
  screen.MoveTextCursor(2, 1);
  screen.PrintText("second", false);
  screen.MoveTextCursor(25, 1);
  screen.PrintText("bottom", false);
  screen.MoveTextCursor(24, 1);
  // The break scrolls after the text is written, so "last" moves up to row 23 and the cursor stays
  // on the emptied row 24. Row 25 takes no part in it.
  screen.PrintText("last", true);
  EXPECT_EQ(Row(1).substr(0, 6), "second");
  EXPECT_EQ(Row(23).substr(0, 4), "last");
  EXPECT_EQ(Row(24), std::string(40, ' '));
  EXPECT_EQ(Row(25).substr(0, 6), "bottom");
  EXPECT_EQ(screen.CursorRow(), 24);
}

TEST_F(ScreenTest, GlyphsPaintTheWholeCell) {
  // Colour 9 lies behind the first two cells, so a space that painted nothing would leave it
  // showing.
  screen.FillBox(0, 0, 15, 7, 9);
  screen.SetTextColour(12);
  screen.MoveTextCursor(1, 1);
  screen.PrintText(" A", false);
  for (int y = 0; y < 8; ++y) {
    for (int x = 0; x < 8; ++x) EXPECT_EQ(machine.Video().Pixel(x, y), 0);
  }
  EXPECT_EQ(Row(1).substr(0, 2), " A");
}

TEST_F(ScreenTest, PrintNumberForms) {
  const std::pair<int, const char*> cases[] = {
      {0, " 0 "}, {7, " 7 "}, {-1, "-1 "}, {32767, " 32767 "}, {-32768, "-32768 "}};
  for (const auto& [value, text] : cases) {
    screen.MoveTextCursor(5, 1);
    // Blanks out the previous number, because a shorter one would otherwise be followed by
    // leftover characters.
    screen.PrintText("          ", false);
    screen.MoveTextCursor(5, 1);
    screen.PrintNumber(value);
    // A space takes the place of a plus sign and another follows the digits. One more column is
    // compared to show that nothing is written after that.
    EXPECT_EQ(Row(5).substr(0, std::string(text).size() + 1), std::string(text) + " ") << value;
    EXPECT_EQ(screen.CursorRow(), 6);
  }
}

TEST_F(ScreenTest, FillBoxTakesCornersInEitherOrderAndClips) {
  // Both corners belong to the box: it covers columns 3 to 10 and rows 2 to 5, so column 11 stays
  // clear.
  screen.FillBox(10, 5, 3, 2, 4);
  EXPECT_EQ(machine.Video().Pixel(3, 2), 4);
  EXPECT_EQ(machine.Video().Pixel(10, 5), 4);
  EXPECT_EQ(machine.Video().Pixel(11, 5), 0);
  EXPECT_NO_THROW(screen.FillBox(-5, -5, 400, 300, 1));
  EXPECT_EQ(machine.Video().Pixel(319, 199), 1);
}

// The outline's extent: radius across, s(radius) down.
TEST_F(ScreenTest, EllipseExtentsFollowTheIntegerRule) {
  struct Case {
    float aspect;
    int down;
  };
  float f = 0.1f;
  std::vector<Case> cases;
  // The aspect grows by repeated float addition, from 0.1 to about 0.8. With a radius of 10 it
  // gives the vertical reach directly: 0.3 goes 3 rows up and down.
  for (int down = 1; down <= 8; ++down, f = f + 0.1f) cases.push_back({f, down});
  for (const Case& c : cases) {
    screen.SetGraphicsMode();
    screen.DrawEllipse(20, 20, 10, 5, c.aspect);
    // The bounds start inside out, so the first lit pixel sets all four. If nothing were drawn
    // they would keep these values and fail the comparisons.
    int left = 320, right = -1, top = 200, bottom = -1;
    for (int y = 0; y < 200; ++y) {
      for (int x = 0; x < 320; ++x) {
        if (machine.Video().Pixel(x, y) == 0) continue;
        EXPECT_EQ(machine.Video().Pixel(x, y), 5);
        left = std::min(left, x), right = std::max(right, x);
        top = std::min(top, y), bottom = std::max(bottom, y);
      }
    }
    EXPECT_EQ(left, 10) << c.aspect;
    EXPECT_EQ(right, 30) << c.aspect;
    EXPECT_EQ(top, 20 - c.down) << c.aspect;
    EXPECT_EQ(bottom, 20 + c.down) << c.aspect;
  }
}

TEST_F(ScreenTest, EllipseOfRadiusTwoAtFlatteningPointEight) {
  screen.DrawEllipse(20, 20, 2, 3, 0.8f);
  // a = 205, so s(2) = 2, s(1) = 1, s(0) = 0. The walk plots (u, w) = (0, 2),
  // (1, 2) and (2, 1), each with its mirror (w, u).
  const std::vector<std::pair<int, int>> lit = {{0, 2}, {2, 0}, {1, 2}, {2, 1}};
  // Looks at each offset and its opposite: (1, 2) stands for the pixels (21, 22) and (19, 18).
  for (const auto& [dx, dy] : lit) {
    EXPECT_EQ(machine.Video().Pixel(20 + dx, 20 + dy), 3) << dx << "," << dy;
    EXPECT_EQ(machine.Video().Pixel(20 - dx, 20 - dy), 3) << dx << "," << dy;
  }
  EXPECT_EQ(machine.Video().Pixel(20, 20), 0);
}

TEST_F(ScreenTest, ImageRoundTripAndFormat) {
  for (int y = 0; y < 21; ++y) {
    for (int x = 0; x < 23; ++x)
      machine.Video().SetPixel(40 + x, 50 + y, static_cast<uint8_t>((x * 3 + y) % 16));
  }
  std::array<int16_t, 141> image{};
  // The corners are given in reverse and must still yield the image from its top left pixel at
  // (40, 50).
  screen.CaptureImage(62, 70, 40, 50, image);
  EXPECT_EQ(image[0], 23);
  EXPECT_EQ(image[1], 21);
  // Four bytes of size, then 21 rows of 4 planes, each 3 bytes wide to hold 23 pixels: 4 + 21 * 4
  // * 3 = 256.
  EXPECT_EQ(platform::ImageBytes(23, 21), 256u);
  // Bit planes: pixel (0, 0) of the image is 0, pixel (1, 0) is 3, so the
  // first byte of plane 0 and of plane 1 have bit 6 set.
  const auto byteAt = [&](size_t i) {
    return static_cast<uint8_t>(static_cast<uint16_t>(image[i / 2]) >> (i % 2 * 8));
  };
  EXPECT_EQ(byteAt(4) & 0xC0, 0x40);
  EXPECT_EQ(byteAt(4 + 3) & 0xC0, 0x40);
  EXPECT_EQ(byteAt(4 + 6) & 0xC0, 0x00);
  // The tail of the slot past 256 bytes is left clear.
  for (size_t i = 128; i < image.size(); ++i) EXPECT_EQ(image[i], 0);

  // The furthest place the image fits: 297 + 23 = 320 and 179 + 21 = 200.
  screen.PasteImage(297, 179, image);
  for (int y = 0; y < 21; ++y) {
    for (int x = 0; x < 23; ++x) {
      ASSERT_EQ(machine.Video().Pixel(297 + x, 179 + y), (x * 3 + y) % 16);
    }
  }
}

TEST_F(ScreenTest, PaletteRecoloursTheShownScreenAtOnce) {
  screen.FillBox(0, 0, 0, 0, 1);
  std::array<int16_t, 16> table{};
  // SetPalette takes all 16 entries together, so the table starts with every colour mapped to
  // itself. Then colour 1 alone is changed.
  for (int k = 0; k < 16; ++k) table[k] = static_cast<int16_t>(k);
  table[1] = 14;
  screen.SetPalette(table);
  pc::Frame frame;
  machine.ComposeFrame(frame);
  // The pixel was drawn before the palette changed and is not drawn again; the new colour appears
  // when the frame is composed.
  EXPECT_EQ(frame.pixels[0], 0xFFFF55u);
  screen.RestorePalette();
  machine.ComposeFrame(frame);
  EXPECT_EQ(frame.pixels[0], 0x0000AAu);
}

// A shot of the text mode: 80 x 25 cells of 8 x 14 pixels, light grey on
// black, in the palette now in force.
TEST_F(ScreenTest, TextModeShowsEightByFourteenCells) {
  screen.SetTextMode();
  screen.MoveTextCursor(2, 3);
  screen.PrintText("A", false);
  pc::Frame frame;
  machine.ComposeFrame(frame);
  ASSERT_EQ(frame.width, 640);
  ASSERT_EQ(frame.height, 350);
  const auto& font = pc::Font8x14();
  // Takes the frame by reference, so it has to be composed again before a second call. Row 2,
  // column 3 begins at pixel (16, 14).
  const auto expectCell = [&](uint32_t ink) {
    int inked = 0;
    for (int gy = 0; gy < 14; ++gy) {
      for (int gx = 0; gx < 8; ++gx) {
        const bool on = (font['A' * 14 + gy] & (0x80 >> gx)) != 0;
        inked += on;
        ASSERT_EQ(frame.pixels[(14 + gy) * 640 + 16 + gx], on ? ink : 0u) << gx << "," << gy;
      }
    }
    // A blank glyph would match an empty cell without proving anything.
    EXPECT_GT(inked, 0);
  };
  expectCell(0xAAAAAAu);
  std::array<int16_t, 16> table{};
  for (int k = 0; k < 16; ++k) table[k] = static_cast<int16_t>(k);
  table[7] = 14;
  screen.SetPalette(table);
  machine.ComposeFrame(frame);
  expectCell(0xFFFF55u);
}

TEST(Random, FirstValuesFromTheStartState) {
  platform::Random random;
  // The expected values have seven decimals, and the tolerance is half a unit in the last of them.
  EXPECT_NEAR(random.NextRandom(), 0.7055475, 5e-8);
  EXPECT_NEAR(random.NextRandom(), 0.5334240, 5e-8);
  EXPECT_NEAR(random.NextRandom(), 0.5795186, 5e-8);
}

TEST(Random, SeedKeepsTheLowByteAndMixesTheHighWords) {
  platform::Random random;
  random.SeedRandom(43200.0);  // noon: 0x40E5180000000000
  EXPECT_EQ(random.State() % 256, platform::Random::kStartState % 256);
  // The top two 16-bit words of the double are combined by exclusive or: 0x40E5 ^ 0x1800 = 0x58E5.
  // This lands above the low byte, which seeding leaves as it was.
  EXPECT_EQ(random.State() / 256, 0x40E5u ^ 0x1800u);
  for (int i = 0; i < 1000; ++i) {
    const float r = random.NextRandom();
    ASSERT_GE(r, 0.0f);
    ASSERT_LT(r, 1.0f);
  }
}

TEST(Numbers, RoundsToEvenAndFloorsDown) {
  // Halves go to the even neighbour, so 2.5 falls to 2 while 3.5 rises to 4.
  const std::pair<double, int> rounding[] = {{2.5, 2}, {3.5, 4}, {-2.5, -2}, {0.49, 0}, {7.0, 7}};
  for (const auto& [value, whole] : rounding) EXPECT_EQ(platform::ToInteger(value), whole) << value;
  // Cutting off the fraction would give 0 here.
  EXPECT_EQ(platform::Floor(-0.5), -1);
  EXPECT_EQ(platform::Floor(0.9999 * 5), 4);
  // One more than the largest signed 16-bit integer.
  EXPECT_THROW(platform::ToInteger(32768.0), platform::ServiceFailure);
}

}  // namespace
