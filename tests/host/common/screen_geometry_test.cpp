/*
 * Checks the conversions between picture pixels, fractional or whole, and the mouse driver's
 * units, two to a pixel across and one down. Going to units rounds down and may leave the screen;
 * coming back always lands on a pixel.
 */
#include "host/common/screen_geometry.h"

#include <gtest/gtest.h>

namespace {

using host::DriverPoint;

TEST(ScreenGeometry, PlacesOnTheScreenInTheDriversUnits) {
  struct Case {
    const char* name;
    double x;
    double y;
    DriverPoint point;
    bool onScreen;
  };
  const Case cases[] = {
      {"top left", 0, 0, {0, 0}, true},
      {"the left half of a pixel", 10.25, 5.5, {20, 5}, true},
      {"the right half of a pixel", 10.75, 5.99, {21, 5}, true},
      {"the last pixel", 319.9, 199.9, {639, 199}, true},
      {"past the right edge", 320, 100, {640, 100}, false},
      {"left of the screen rounds down", -0.25, 3, {-1, 3}, false},
      {"above the screen", 3, -0.5, {6, -1}, false},
      {"far off, held to 16 bits", 1e9, -1e9, {32767, -32768}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(host::DriverPointAt(c.x, c.y), c.point);
    // The verdict comes from the converted point, so rounding matters: -0.25 doubles to -0.5 and
    // must become -1, since cutting it to 0 would put it on the screen.
    EXPECT_EQ(host::OnScreen(c.point), c.onScreen);
  }
}

TEST(ScreenGeometry, APixelAndItsDriverPointGoBothWays) {
  for (const auto& [x, y] :
       {std::pair{0, 0}, std::pair{1, 1}, std::pair{159, 100}, std::pair{319, 199}}) {
    SCOPED_TRACE(testing::Message() << x << "," << y);
    const DriverPoint point = host::DriverPointOfPixel(x, y);
    // A whole pixel gives its left unit: 159 becomes 318.
    EXPECT_EQ(point, host::DriverPointAt(x, y));
    EXPECT_EQ(host::PixelOfDriverPoint(point), std::pair(x, y));
    // Both units of the pixel are on it.
    EXPECT_EQ(host::PixelOfDriverPoint({point.x_units + 1, point.y_units}), std::pair(x, y));
  }
  // Off the screen, the nearest pixel on it.
  EXPECT_EQ(host::PixelOfDriverPoint({-7, 250}), std::pair(0, 199));
  // Each axis is held separately: 900 units would be column 450, so 319.
  EXPECT_EQ(host::PixelOfDriverPoint({900, -3}), std::pair(319, 0));
}

TEST(ScreenGeometry, TheFourByThreeBoxAndTheSquareOne) {
  // 240 for 200 rows makes each pixel 1.2 times as tall as wide.
  EXPECT_EQ(host::PictureUnit(false), (host::PictureSize{320, 240}));
  EXPECT_EQ(host::PictureUnit(true), (host::PictureSize{320, 200}));
}

}  // namespace
