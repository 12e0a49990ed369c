/*
 * Compares two frames tile by tile and turns the changed tiles into a short, sorted list of pixel
 * rectangles. A first pass marks and counts the dirty tiles, a second joins them into runs and
 * stacks equal runs downwards, and the last scales tiles to pixels. Too many tiles or rectangles
 * fall back to the whole picture.
 */
#include "host/common/dirty_region.h"

#include <algorithm>

namespace host {

std::vector<PictureRect> ChangedRects(const pc::Frame& shown, const pc::Frame& next,
                                      bool paletteChanged) {
  const PictureRect whole{0, 0, next.width, next.height};
  // Equal sizes must be settled first, since the loops below index both pixel arrays with the
  // dimensions of next.
  if (paletteChanged || shown.width != next.width || shown.height != next.height ||
      shown.pixels.size() != next.pixels.size()) {
    return {whole};
  }
  // Rounded up so that a partial tile at the edge counts: a height of 350 gives 357 / 8 = 44 rows.
  const int columns = (next.width + kDirtyTile_px - 1) / kDirtyTile_px;
  const int rows = (next.height + kDirtyTile_px - 1) / kDirtyTile_px;
  std::vector<bool> dirty(static_cast<size_t>(columns) * rows, false);
  int dirtyTiles = 0;
  for (int y = 0; y < next.height; ++y) {
    const uint32_t* a = &shown.pixels[static_cast<size_t>(y) * next.width];
    const uint32_t* b = &next.pixels[static_cast<size_t>(y) * next.width];
    if (std::equal(a, a + next.width, b)) continue;
    for (int column = 0; column < columns; ++column) {
      const int from = column * kDirtyTile_px;
      const int to = std::min(next.width, from + kDirtyTile_px);
      auto tile = dirty.begin() + (static_cast<ptrdiff_t>(y / kDirtyTile_px) * columns + column);
      // A tile already marked is skipped, so it is counted once however many of its pixel rows
      // differ.
      if (!*tile && !std::equal(a + from, a + to, b + from)) {
        *tile = true;
        ++dirtyTiles;
      }
    }
  }
  if (dirtyTiles == 0) return {};
  if (dirtyTiles * 2 > columns * rows) return {whole};

  // Rectangles in tiles; `open` are those that reached the row above.
  std::vector<PictureRect> done;
  std::vector<PictureRect> open;
  for (int row = 0; row < rows; ++row) {
    std::vector<PictureRect> runs;
    for (int column = 0; column < columns;) {
      if (!dirty[static_cast<size_t>(row) * columns + column]) {
        ++column;
        continue;
      }
      const int first = column;
      while (column < columns && dirty[static_cast<size_t>(row) * columns + column]) ++column;
      runs.push_back({first, row, column - first, 1});
    }
    std::vector<PictureRect> still;
    for (PictureRect& run : runs) {
      const auto above = std::find_if(open.begin(), open.end(), [&](const PictureRect& r) {
        return r.x == run.x && r.width == run.width;
      });
      if (above != open.end()) {
        run.y = above->y;
        run.height = above->height + 1;
        open.erase(above);
      }
      still.push_back(run);
    }
    // What is still in open found no run to continue it in this row, so those rectangles are
    // finished.
    done.insert(done.end(), open.begin(), open.end());
    open = std::move(still);
  }
  done.insert(done.end(), open.begin(), open.end());
  if (static_cast<int>(done.size()) > kMaxDirtyRects) return {whole};

  for (PictureRect& r : done) {
    r.x *= kDirtyTile_px;
    r.y *= kDirtyTile_px;
    // Edge tiles can reach past the picture: at height 350, tile row 43 starts at 344 and keeps 6
    // pixels.
    r.width = std::min(r.width * kDirtyTile_px, next.width - r.x);
    r.height = std::min(r.height * kDirtyTile_px, next.height - r.y);
  }
  std::sort(done.begin(), done.end(), [](const PictureRect& a, const PictureRect& b) {
    return a.y != b.y ? a.y < b.y : a.x < b.x;
  });
  return done;
}

}  // namespace host
