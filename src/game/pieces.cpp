// The coin pictures, drawn and captured at start, and the two halves of a
// coin's turn played from them.
#include "game/game.h"

namespace game {

namespace {

// Every frame is this rectangle, 23 x 21 pixels, with the ellipses centred
// at (20, 20), its middle.
constexpr int kImageLeft = 9;
constexpr int kImageTop = 10;
constexpr int kImageRight = 31;
constexpr int kImageBottom = 30;
constexpr int kCentreX = 20;
constexpr int kCentreY = 20;
constexpr int kInnerRadius = 2;
constexpr int kOuterRadius = 10;
// A coin of colour c is drawn in screen colour c + 2.
constexpr int kScreenColourOffset = 2;
constexpr int16_t kOneTick = 1;

}  // namespace

ImageSlot& Game::Image(int colour, int frame) {
  if (colour < 0 || colour >= kPieceColours || frame < 0 || frame >= kFrames) {
    throw GameFault("no image for colour " + std::to_string(colour) + ", frame " +
                    std::to_string(frame));
  }
  return ImageStore[colour][frame];
}

void Game::MakePieces() {
  screen.PrintText("", true);
  screen.PrintText(kTitleLine, true);
  screen.PrintText("", true);
  screen.PrintText("", true);
  screen.PrintText("", true);
  screen.PrintText("          Making pieces", true);
  screen.PrintText("", true);
  screen.PrintText("", true);
  screen.PrintText("Simple concept.", true);
  screen.PrintText("Just make all the pieces one color!", true);
  screen.MoveTextCursor(23, 13);
  screen.PrintText("Support Shareware!", true);

  for (int colour = 0; colour < kPieceColours; ++colour) {
    int frame = 8;
    // The flattening is summed in single precision: after eight steps of
    // 0.1 it is 0.90000010, above the bound 0.89999998, so there are exactly
    // eight passes, for frames 8 down to 1.
    float flattening = 0.1f;
    while (flattening <= 0.9f) {
      for (int radius = kInnerRadius; radius <= kOuterRadius; ++radius) {
        screen.DrawEllipse(kCentreX, kCentreY, radius, colour + kScreenColourOffset, flattening);
      }
      screen.CaptureImage(kImageLeft, kImageTop, kImageRight, kImageBottom, Image(colour, frame));
      frame -= 1;
      // Six blanks on each of rows 1 to 4 erase the drawing; the title
      // starts at column 7 and stays.
      screen.MoveTextCursor(1, 1);
      for (int line = 0; line < 4; ++line) screen.PrintText("      ", true);
      flattening = flattening + 0.1f;
    }
    // The area has just been erased: frame 0 is blank.
    screen.CaptureImage(kImageLeft, kImageTop, kImageRight, kImageBottom, Image(colour, frame));
  }
}

void Game::FlipOut(const int16_t& x, const int16_t& y, const int16_t& colour) {
  for (int frame = 1; frame <= 8; ++frame) screen.PasteImage(x, y, Image(colour, frame));
  device.WaitTicks(kOneTick);
}

void Game::FlipIn(const int16_t& x, const int16_t& y, const int16_t& colour) {
  for (int frame = 8; frame >= 1; --frame) screen.PasteImage(x, y, Image(colour, frame));
  device.WaitTicks(kOneTick);
}

}  // namespace game
