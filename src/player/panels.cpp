/*
 * Draws the status strip, the help panel and the marks over the game's picture, on a canvas the
 * caller gives. The strip and the panel need a CoinSet, so CoinsOf comes first: it decodes the
 * eight resting coins and turns the adapter's palette entries into RGB. The colour marks, the hint
 * frame and the pointer's ring need no coins and go over a picture that is already drawn. Nothing
 * is kept between calls.
 */
#include "player/panels.h"

#include <algorithm>

#include "pc/video_adapter.h"
#include "player/board_geometry.h"
#include "player/player_keys.h"

namespace player {

namespace {

constexpr int kCell_px = 8;
constexpr int kRestingFrame = 1;
constexpr uint32_t kText = 0xAAAAAA;
constexpr uint32_t kTitle = 0xFFFF55;
constexpr uint32_t kMarkInk = 0xFFFFFF;
constexpr uint32_t kMarkShadow = 0x000000;
// A coin picture is 23 x 21; its colour number stands in its middle.
constexpr int kMarkX_px = 8;
constexpr int kMarkY_px = 7;
constexpr int kCoinWidth_px = 23;
// The arrow between two coins is 8 pixels wide, so it has one pixel free on either side.
constexpr int kCoinGap_px = 10;

// A disc 7 pixels across, for a coin in the status strip's colour order.
constexpr std::array<uint8_t, 7> kDisc = {0x38, 0x7C, 0xFE, 0xFE, 0xFE, 0x7C, 0x38};

}  // namespace

CoinSet CoinsOf(const game::GameView& view, const std::array<uint8_t, 16>& paletteEntries) {
  CoinSet set;
  for (int colour = 0; colour < 8; ++colour) {
    set.coins[colour] = DecodeCoin(view.CoinImage(colour, kRestingFrame));
  }
  // Only the low four bits of an entry count, which keeps the index in 0..15.
  for (int k = 0; k < 16; ++k) set.palette[k] = pc::kStandardColours[paletteEntries[k] & 0x0F];
  return set;
}

void DrawStatusStrip(Canvas& strip, const StatusLine& line, const CoinSet& coins) {
  strip.Fill(0, 0, strip.Width(), strip.Height(), 0);
  // Two lines two pixels apart, in the middle of the strip.
  const int firstY = std::max(0, (strip.Height() - 2 * kCell_px - 2) / 2);
  // In a strip 20 pixels high firstY is (20 - 16 - 2) / 2 = 1 and secondY is 11; a strip lower
  // than 18 pixels starts at 0.
  const int secondY = firstY + kCell_px + 2;
  strip.Text(0, firstY, line.first, kText);
  // The second line's coin marks are drawn as discs in the coins' colours.
  int x = 0;
  int coin = 0;
  for (const char32_t character : Utf8Characters(line.second)) {
    // The nth mark takes the nth coin's colour; a ninth would have no coin and is drawn as a plain
    // character.
    if (character == U'\u25A0' && coin < 8) {
      const uint32_t rgb = coins.palette[MainAttribute(coins.coins[coin]) & 0x0F];
      for (int row = 0; row < 7; ++row) {
        for (int column = 0; column < 8; ++column) {
          // Bit 7 is the leftmost pixel: 0x38 lights columns 2 to 4. Bit 0 is clear in every row,
          // which keeps neighbouring discs apart.
          if (kDisc[row] & (0x80 >> column)) strip.Fill(x + column, secondY + row, 1, 1, rgb);
        }
      }
      ++coin;
    } else {
      strip.Character(x, secondY, character, kText);
    }
    x += kCell_px;
  }
}

void DrawHelpPanel(Canvas& panel, const CoinSet& coins) {
  panel.Fill(0, 0, panel.Width(), panel.Height(), 0);
  int y = 0;
  bool title = true;
  for (const std::string& line : HelpLines()) {
    if (line == kCoinRow) {
      // 8 * 23 + 7 * 10 = 254, so in a panel 320 pixels wide the row starts at x = 33.
      const int width = 8 * kCoinWidth_px + 7 * kCoinGap_px;
      int x = (panel.Width() - width) / 2;
      for (int colour = 0; colour < 8; ++colour) {
        panel.Coin(x, y + 1, coins.coins[colour], coins.palette);
        x += kCoinWidth_px;
        if (colour < 7) panel.Text(x + 1, y + 8, "\u2192", kText);
        x += kCoinGap_px;
      }
      y += kCoinRowLines * kCell_px;
      continue;
    }
    panel.Text(0, y, line, title ? kTitle : kText);
    title = false;
    y += kCell_px;
  }
}

void DrawColourMarks(Canvas& picture, const game::BoardColours& board) {
  for (int column = 0; column < game::kColumns; ++column) {
    for (int row = 0; row < game::kRows; ++row) {
      const int colour = board[column][row];
      // Only 0..7 have a digit, '1' to '8'; a cell with another value stays unmarked.
      if (colour < 0 || colour > 7) continue;
      const std::string digit(1, static_cast<char>('1' + colour));
      const ScreenPoint corner = CellCorner({column, row});
      const int x = corner.x + kMarkX_px;
      const int y = corner.y + kMarkY_px;
      // A dark rim keeps the digit readable on every coin colour.
      for (const auto& [dx, dy] : {std::pair{-1, 0}, {1, 0}, {0, -1}, {0, 1}}) {
        picture.Text(x + dx, y + dy, digit, kMarkShadow);
      }
      // The ink goes last, or the four shifted shadows would cover parts of the digit.
      picture.Text(x, y, digit, kMarkInk);
    }
  }
}

void DrawHintMark(Canvas& picture, int column, int row) {
  const ScreenPoint corner = CellCorner({column, row});
  const int left = corner.x;
  const int top = corner.y;
  // White two pixels wide on the cell's edge, black inside it: seen on
  // every coin colour and on the blue between the coins.
  const auto frame = [&](int inset, int width, uint32_t rgb) {
    const int side = game::kCellPitch_px - 2 * inset;
    picture.Fill(left + inset, top + inset, side, width, rgb);
    picture.Fill(left + inset, top + inset + side - width, side, width, rgb);
    picture.Fill(left + inset, top + inset, width, side, rgb);
    picture.Fill(left + inset + side - width, top + inset, width, side, rgb);
  };
  frame(0, 2, kMarkInk);
  // Inset 2 is where the two white pixels end, so the black line touches them and hides none.
  frame(2, 1, kMarkShadow);
}

void DrawPointerOutline(Canvas& picture, std::span<const uint16_t, 16> cursorMask, int left,
                        int top) {
  constexpr uint32_t kRing = 0xFFFF55;
  const auto inShape = [&](int x, int y) {
    // The range tests come first: the search below asks for x and y from -2 to 17, beyond the
    // mask's 16 rows.
    return x >= 0 && x < 16 && y >= 0 && y < 16 && (cursorMask[y] & (0x8000 >> x)) != 0;
  };
  // One pixel more on each side, so that a shape reaching the edge of its 16 x 16 square is ringed
  // there too.
  for (int y = -1; y <= 16; ++y) {
    for (int x = -1; x <= 16; ++x) {
      if (inShape(x, y)) continue;
      bool next = false;
      for (int dy = -1; dy <= 1 && !next; ++dy) {
        for (int dx = -1; dx <= 1 && !next; ++dx) next = inShape(x + dx, y + dy);
      }
      if (next) picture.Fill(left + x, top + y, 1, 1, kRing);
    }
  }
}

}  // namespace player
