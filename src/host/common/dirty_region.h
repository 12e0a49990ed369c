// What changed between the picture in the window and the next one, as
// rectangles of the emulated screen to send again.
//
// The screen is cut into tiles of 8 x 8 pixels (a text cell of the graphics
// mode); a tile with any changed pixel is sent whole. Runs of changed tiles
// along a row of tiles make a rectangle, and a rectangle grows down while
// the row of tiles below has a run with the same ends. A coin's frame, a
// counter or the pointer's move is then one or two small rectangles, and
// what a change costs follows its size, not the window's. A palette change
// recolours every pixel at once and a mode change alters the size: both are
// the whole picture, and so is anything that would be many rectangles or
// most of the screen, where one copy costs less than many.
#pragma once

#include <vector>

#include "host/common/picture_geometry.h"
#include "pc/machine.h"

namespace host {

constexpr int kDirtyTile_px = 8;
// Beyond this many rectangles the whole picture is sent in one.
constexpr int kMaxDirtyRects = 16;

// Empty when nothing changed. `shown` may be empty (nothing shown yet).
std::vector<PictureRect> ChangedRects(const pc::Frame& shown, const pc::Frame& next,
                                      bool paletteChanged);

}  // namespace host
