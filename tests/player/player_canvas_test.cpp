// The canvas the window draws its additions on: coin pictures decoded as the
// game pastes them, and text in the PC's own font.
#include <gtest/gtest.h>

#include "pc/fonts.h"
#include "pc/video_adapter.h"
#include "player/canvas.h"
#include "test_support.h"

namespace {

// Decodes the coin picture of each colour and frame from a prepared game and compares size and
// pixels with the test support's own decoder, then gives the decoder slots it has to refuse. The
// other tests draw text on a small canvas and read it back pixel by pixel, and split UTF-8 into
// characters. A coin's main attribute is expected to be 0 in frame 0 and colour + 2 in the others,
// so colour 3 gives 5.
TEST(Canvas, CoinDecodesAsTheGamePastesIt) {
  testing_support::GameRig rig;
  rig.Prepare();
  for (int colour = 0; colour < game::kPieceColours; ++colour) {
    for (int frame = 0; frame < game::kFrames; ++frame) {
      SCOPED_TRACE("colour " + std::to_string(colour) + " frame " + std::to_string(frame));
      const auto& slot = rig.game.ImageStore[colour][frame];
      const player::CoinPicture coin = player::DecodeCoin(slot);
      const testing_support::Picture expected = testing_support::Decode(slot);
      ASSERT_EQ(coin.width, expected.width);
      ASSERT_EQ(coin.height, expected.height);
      EXPECT_EQ(coin.attributes, expected.pixels);
      EXPECT_EQ(player::MainAttribute(coin), frame == 0 ? 0 : colour + 2);
    }
  }
}

TEST(Canvas, DecodeRefusesAnImageLargerThanItsSlot) {
  // The first two words are the picture's size. 200 by 200 is 40000 pixels, which even at one bit
  // each need 5000 bytes, while 141 words hold 282. A refusal shows as width 0.
  std::array<int16_t, 141> slot{};
  slot[0] = 200;
  slot[1] = 200;
  EXPECT_EQ(player::DecodeCoin(slot).width, 0);
  slot[0] = -1;
  EXPECT_EQ(player::DecodeCoin(slot).width, 0);
  EXPECT_EQ(player::DecodeCoin(std::span<const int16_t>{}).width, 0);
}

TEST(Canvas, TextUsesThePcFontAndIsCutAtTheEdge) {
  player::Canvas canvas(12, 8);
  // The canvas is 12 wide and two characters take 16, so the A is cut after four columns. The end
  // returned is still 16, where the text would stop uncut.
  const int end = canvas.Text(0, 0, "\u2191A", 0xFFFFFF);
  EXPECT_EQ(end, 16);
  const auto& font = pc::Font8x8();
  for (int y = 0; y < 8; ++y) {
    for (int x = 0; x < 8; ++x) {
      // U+2191 is glyph 0x18 of the PC's font, eight bytes a glyph and one a row, with the
      // leftmost pixel in the top bit.
      const bool set = (font[0x18 * 8 + y] & (0x80 >> x)) != 0;
      EXPECT_EQ(canvas.At(x, y), set ? 0xFFFFFFu : 0u) << x << "," << y;
    }
  }
}

TEST(Canvas, Utf8IllFormedBytesBecomeReplacementCharacters) {
  EXPECT_EQ(player::Utf8Characters("a\xC3\xA9\xE2\x86\x91"),
            (std::vector<char32_t>{U'a', U'\u00E9', U'\u2191'}));
  EXPECT_EQ(player::Utf8Characters("\xC3"), (std::vector<char32_t>{U'\uFFFD'}));
  // A stray continuation byte costs one replacement character, and reading goes on at the very
  // next byte.
  EXPECT_EQ(player::Utf8Characters("\x80z"), (std::vector<char32_t>{U'\uFFFD', U'z'}));
}

}  // namespace
