/*
 * Checks ChangedRects, which compares the picture shown with the next one and returns the
 * rectangles to redraw, on a grid of 8 x 8 tiles. The tests start from a black frame, paint blocks
 * on a copy, and compare the result either with exact rectangles or, through ExpectCovered, pixel
 * by pixel. The exact tests pin down the tile rounding, the clipping at the frame's edge and the
 * cases that fall back to one whole-picture rectangle. The random test pins down only coverage
 * without overlap.
 */
#include "host/common/dirty_region.h"

#include <gtest/gtest.h>

#include <random>

namespace host {
namespace {

pc::Frame Blank(int width, int height) {
  pc::Frame frame;
  frame.width = width;
  frame.height = height;
  frame.pixels.assign(static_cast<size_t>(width) * height, 0x000000);
  return frame;
}

// Does no clipping, so the rectangle must lie inside the frame: an x past the width would land in
// the next row.
void Paint(pc::Frame& frame, PictureRect r, uint32_t colour) {
  for (int y = r.y; y < r.y + r.height; ++y) {
    for (int x = r.x; x < r.x + r.width; ++x) {
      frame.pixels[static_cast<size_t>(y) * frame.width + x] = colour;
    }
  }
}

// Every changed pixel lies in exactly one rectangle, and every rectangle
// lies in the frame.
void ExpectCovered(const pc::Frame& shown, const pc::Frame& next,
                   const std::vector<PictureRect>& rects) {
  for (const PictureRect& r : rects) {
    EXPECT_GE(r.x, 0);
    EXPECT_GE(r.y, 0);
    EXPECT_GT(r.width, 0);
    EXPECT_GT(r.height, 0);
    EXPECT_LE(r.x + r.width, next.width);
    EXPECT_LE(r.y + r.height, next.height);
  }
  // Both frames must have the same size, since one index, taken from the width of next, reads
  // both. Unchanged pixels may be covered, but not twice.
  for (int y = 0; y < next.height; ++y) {
    for (int x = 0; x < next.width; ++x) {
      int in = 0;
      for (const PictureRect& r : rects) {
        in += x >= r.x && x < r.x + r.width && y >= r.y && y < r.y + r.height;
      }
      ASSERT_LE(in, 1) << "rectangles overlap at " << x << ", " << y;
      const size_t i = static_cast<size_t>(y) * next.width + x;
      if (shown.pixels[i] != next.pixels[i]) {
        ASSERT_EQ(in, 1) << "missed " << x << ", " << y;
      }
    }
  }
}

TEST(ChangedRects, WhatChangedBecomesTiles) {
  struct Case {
    const char* name;
    std::vector<PictureRect> painted;
    std::vector<PictureRect> expected;
  };
  // Edges round outwards to multiples of 8: the pixel (85, 65) lies in the tile that starts at
  // (80, 64). The last case paints 320 x 120, 60% of the picture, and expects the whole of it
  // instead of its tiles.
  const Case cases[] = {
      {"nothing", {}, {}},
      {"one pixel", {{85, 65, 1, 1}}, {{80, 64, 8, 8}}},
      // A coin's frame of 23 x 21 at cell (3, 2): x 76..98, y 51..71.
      {"a coin", {{76, 51, 23, 21}}, {{72, 48, 32, 24}}},
      // The pointer moved away: the old and the new place.
      {"two places", {{10, 10, 16, 16}, {200, 150, 16, 16}}, {{8, 8, 24, 24}, {200, 144, 16, 24}}},
      // Rows of tiles with different ends are separate rectangles.
      {"an L", {{0, 0, 8, 16}, {0, 16, 24, 8}}, {{0, 0, 8, 16}, {0, 16, 24, 8}}},
      {"the last tile", {{319, 199, 1, 1}}, {{312, 192, 8, 8}}},
      {"most of the screen", {{0, 0, 320, 120}}, {{0, 0, 320, 200}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const pc::Frame shown = Blank(320, 200);
    pc::Frame next = shown;
    for (const PictureRect& r : c.painted) Paint(next, r, 0xAA5500);
    const auto rects = ChangedRects(shown, next, false);
    // The comparison includes the order of the rectangles, so the upper one comes first.
    EXPECT_EQ(rects, c.expected);
    ExpectCovered(shown, next, rects);
  }
}

TEST(ChangedRects, PaletteModeOrNothingShownIsTheWholePicture) {
  const pc::Frame shown = Blank(320, 200);
  const std::vector<PictureRect> whole{{0, 0, 320, 200}};
  // A palette change recolours pixels that compose to the same value too.
  EXPECT_EQ(ChangedRects(shown, shown, true), whole);
  EXPECT_EQ(ChangedRects(pc::Frame{}, shown, false), whole);
  // A change of size either way gives one rectangle of the next picture's size, not the shown
  // one's.
  EXPECT_EQ(ChangedRects(Blank(640, 350), shown, false), whole);
  EXPECT_EQ(ChangedRects(shown, Blank(640, 350), false),
            (std::vector<PictureRect>{{0, 0, 640, 350}}));
}

TEST(ChangedRects, TilesAtTheTextScreensEdgeStayInside) {
  // 350 lines are not a whole number of tiles.
  const pc::Frame shown = Blank(640, 350);
  pc::Frame next = shown;
  // The last row of tiles starts at 344 and is cut to 350 - 344 = 6 lines.
  Paint(next, {633, 345, 7, 5}, 0xFFFFFF);
  EXPECT_EQ(ChangedRects(shown, next, false), (std::vector<PictureRect>{{632, 344, 8, 6}}));
}

TEST(ChangedRects, ManyScatteredChangesAreOneWholePicture) {
  const pc::Frame shown = Blank(320, 200);
  pc::Frame next = shown;
  // One change more than kMaxDirtyRects. Steps of 16 pixels leave an empty tile column between
  // neighbours, so no two can merge.
  for (int k = 0; k <= kMaxDirtyRects; ++k) Paint(next, {16 * k, 16 * (k % 10), 1, 1}, 0x5555FF);
  EXPECT_EQ(ChangedRects(shown, next, false), (std::vector<PictureRect>{{0, 0, 320, 200}}));
}

TEST(ChangedRects, RandomChangesAreAllCovered) {
  std::mt19937 random(15);
  for (int round = 0; round < 50; ++round) {
    SCOPED_TRACE(round);
    const pc::Frame shown = Blank(320, 200);
    pc::Frame next = shown;
    const int blocks = std::uniform_int_distribution<int>(1, 6)(random);
    for (int k = 0; k < blocks; ++k) {
      // The largest start plus the largest size, 300 + 20 and 180 + 20, just reaches the frame's
      // edge, as Paint needs.
      const int x = std::uniform_int_distribution<int>(0, 300)(random);
      const int y = std::uniform_int_distribution<int>(0, 180)(random);
      const int w = std::uniform_int_distribution<int>(1, 20)(random);
      const int h = std::uniform_int_distribution<int>(1, 20)(random);
      Paint(next, {x, y, w, h}, 0x00AA00);
    }
    ExpectCovered(shown, next, ChangedRects(shown, next, false));
  }
}

}  // namespace
}  // namespace host
