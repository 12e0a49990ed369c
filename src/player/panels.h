// What a host draws beside the game's picture, on a player::Canvas: the
// status strip under it, the help panel over it, and the colour and hint
// marks on the coins. The coins come from the game's own pictures through its view, in
// the colours of the palette the screen shows.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

#include "game/game_view.h"
#include "player/canvas.h"
#include "player/status_line.h"

namespace player {

// The strip is two text lines of the 8 x 8 font with a little room around
// them, as wide as the 320-pixel screen: 320 x 20 screen pixels.
constexpr int kStripWidth_px = 320;
constexpr int kStripHeight_px = 20;
constexpr int kPanelWidth_px = 320;
constexpr int kPanelHeight_px = 200;

// What the window says under the closing notice; after an Escape, U takes
// it back too.
inline constexpr std::string_view kClosingChoice = "N new board  R same board  Other: close";
inline constexpr std::string_view kQuitChoice = "U undo  N new  R same  Other: close";

struct CoinSet {
  // The coin at rest (frame 1) of each colour, in the order a flip turns
  // them.
  std::array<CoinPicture, 8> coins;
  // 0xRRGGBB of each attribute, as the screen shows it now.
  std::array<uint32_t, 16> palette{};
};

// `paletteEntries` are the video adapter's 16 entries (colour numbers 0..15).
CoinSet CoinsOf(const game::GameView& view, const std::array<uint8_t, 16>& paletteEntries);

void DrawStatusStrip(Canvas& strip, const StatusLine& line, const CoinSet& coins);
void DrawHelpPanel(Canvas& panel, const CoinSet& coins);
// On a copy of the 320 x 200 picture: each coin's place in the colour order
// (1 to 8) drawn small on it.
void DrawColourMarks(Canvas& picture, const game::BoardColours& board);
// On a copy of the 320 x 200 picture: a frame of high contrast around the
// hinted cell's coin.
void DrawHintMark(Canvas& picture, int column, int row);
// A ring of high contrast around the pointer: `cursorMask` is its 16 rows,
// bit 15 the leftmost pixel, and (left, top) its top left corner.
void DrawPointerOutline(Canvas& picture, std::span<const uint16_t, 16> cursorMask, int left,
                        int top);

}  // namespace player
