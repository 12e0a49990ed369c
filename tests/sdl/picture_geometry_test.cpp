#include "host/sdl/picture_geometry.h"

#include <gtest/gtest.h>

namespace host {
namespace {

TEST(PlacePicture, LargestWholeScaleCentred) {
  struct Case {
    PictureSize output;
    bool square;
    PictureRect expected;
  };
  const Case cases[] = {
      {{320, 240}, false, {0, 0, 320, 240}},
      {{1000, 800}, false, {20, 40, 960, 720}},
      {{650, 420}, true, {5, 10, 640, 400}},
      // Wide and tall windows letterbox on the long side only.
      {{1920, 480}, false, {640, 0, 640, 480}},
      {{640, 2000}, true, {0, 800, 640, 400}},
      // Full screen on a large display goes past the window's largest scale.
      {{7680, 4320}, true, {480, 60, 320 * 21, 200 * 21}},
      // Smaller than one unit: scale 1, cut at both edges.
      {{300, 200}, false, {-10, -20, 320, 240}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(PlacePicture(c.output, c.square), c.expected)
        << c.output.width << "x" << c.output.height << (c.square ? " square" : " 4:3");
  }
}

TEST(ScaleToFit, BetweenOneAndTheLargest) {
  EXPECT_EQ(ScaleToFit({1920, 1080}, false), 4);  // 1280 x 960
  EXPECT_EQ(ScaleToFit({1920, 1080}, true), 5);   // 1600 x 1000
  EXPECT_EQ(ScaleToFit({100, 100}, false), 1);
  EXPECT_EQ(ScaleToFit({32000, 32000}, true), kMaxScale);
}

TEST(WindowToDriver, MapsStraightAndReportsOffPicture) {
  // A HiDPI window: 640 x 480 units, 1280 x 960 output pixels, the 4:3
  // picture at scale 4 filling it.
  const PictureSize window{640, 480};
  const PictureSize output{1280, 960};
  const PictureRect picture = PlacePicture(output, false);
  struct Case {
    double x, y;
    DriverPosition expected;
  };
  const Case cases[] = {
      {0, 0, {0, 0, true}},
      {639.9, 479.9, {639, 199, true}},
      {320, 240, {320, 100, true}},
      // Half a screen pixel apart: the two driver units of one pixel.
      {0.5, 0, {0, 0, true}},
      {1.0, 0, {1, 0, true}},
      {-10, 240, {-10, 100, false}},
      {700, 500, {700, 208, false}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(WindowToDriver(c.x, c.y, window, output, picture), c.expected) << c.x << "," << c.y;
  }
}

TEST(WindowToDriver, LetterboxBordersAreOffPicture) {
  // Square pixels at scale 2 in a window wider than the picture.
  const PictureSize size{800, 400};
  const PictureRect picture = PlacePicture(size, true);
  ASSERT_EQ(picture, (PictureRect{80, 0, 640, 400}));
  EXPECT_EQ(WindowToDriver(79, 10, size, size, picture), (DriverPosition{-1, 5, false}));
  EXPECT_EQ(WindowToDriver(80, 10, size, size, picture), (DriverPosition{0, 5, true}));
  EXPECT_EQ(WindowToDriver(719, 399, size, size, picture), (DriverPosition{639, 199, true}));
  EXPECT_EQ(WindowToDriver(720, 399, size, size, picture), (DriverPosition{640, 199, false}));
  // A window with no size yet maps nowhere rather than dividing by zero.
  EXPECT_EQ(WindowToDriver(5, 5, {0, 0}, {0, 0}, picture), DriverPosition{});
}

}  // namespace
}  // namespace host
