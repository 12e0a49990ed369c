#include "host/common/picture_geometry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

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

namespace host {
namespace {

// Every screen line covers the same share of the picture, within one output
// line, at every size of the 4:3 picture and of the text screen in it; with
// square pixels every line is exactly as tall as every other.
TEST(SharpScaling, NoLineMoreThanOneOutputLineTallerThanAnother) {
  struct Case {
    int frameLines;
    int outputLines;
  };
  const Case cases[] = {
      {200, 240},  {200, 480},  {200, 720},  {200, 960}, {200, 1200}, {200, 1440},
      {200, 2160}, {200, 3840}, {200, 200},  {200, 400}, {200, 1000}, {350, 240},
      {350, 480},  {350, 960},  {350, 1440}, {350, 700}, {200, 263},  {200, 1079},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.frameLines) + " lines into " + std::to_string(c.outputLines));
    const std::vector<double> coverage = LineCoverage(c.frameLines, c.outputLines);
    ASSERT_EQ(coverage.size(), static_cast<size_t>(c.frameLines));
    const auto [low, high] = std::minmax_element(coverage.begin(), coverage.end());
    EXPECT_LE(*high - *low, 1.0);
    double total = 0;
    for (const double share : coverage) total += share;
    EXPECT_NEAR(total, c.outputLines, 1e-6);
    // No line of the screen is lost.
    EXPECT_GT(*low, 0.0);
  }
}

TEST(SharpScaling, WholeMultiplesAreSampledDirectlyAndStayExact) {
  EXPECT_TRUE(PlanScaling({320, 200}, {640, 400}).direct);
  EXPECT_TRUE(PlanScaling({320, 200}, {320, 1200}).direct);
  const std::vector<double> square = LineCoverage(200, 600);
  for (const double share : square) EXPECT_DOUBLE_EQ(share, 3.0);
  // 4:3 at scale 2: enlarged 3 times, then reduced.
  const ScalingPlan plan = PlanScaling({320, 200}, {640, 480});
  EXPECT_FALSE(plan.direct);
  EXPECT_EQ(plan.intermediate, (PictureSize{640, 600}));
  // The text screen at scale 1 is reduced across and down.
  EXPECT_EQ(PlanScaling({640, 350}, {320, 240}).intermediate, (PictureSize{640, 350}));
}

TEST(PlaceContent, StripUnderThePictureAtTheSameScale) {
  struct Case {
    PictureSize output;
    bool square;
    bool strip;
    ContentLayout expected;
  };
  const Case cases[] = {
      // 4:3 at scale 2: 640 x 480 and 48 lines of strip.
      {{640, 528}, false, true, {{0, 0, 640, 480}, {0, 480, 640, 48}}},
      {{640, 440}, true, true, {{0, 0, 640, 400}, {0, 400, 640, 40}}},
      // The strip hidden: the picture alone, centred in the same window.
      {{640, 528}, false, false, {{0, 24, 640, 480}, {}}},
      // Too short for scale 2 with the strip: scale 1, centred.
      {{640, 520}, false, true, {{160, 128, 320, 240}, {160, 368, 320, 24}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.output.width) + "x" + std::to_string(c.output.height));
    EXPECT_EQ(PlaceContent(c.output, c.square, c.strip), c.expected);
  }
  EXPECT_EQ(ScaleToFit({1920, 1080}, false, true), 4);  // 1280 x 1056
  EXPECT_EQ(ScaleToFit({1920, 1050}, false, true), 3);
}

}  // namespace
}  // namespace host

namespace host {
namespace {

// The processor's sharp scaling: pixels repeated across, every output line
// one frame line or a blend of two neighbours, whole multiples left exact.
TEST(SharpScale, LinesCopiedOrBlendedFromNeighbours) {
  // Four lines of two pixels: black, white, red, blue.
  const std::vector<uint32_t> frame = {0x000000, 0x000000, 0xFFFFFF, 0xFFFFFF,
                                       0xFF0000, 0xFF0000, 0x0000FF, 0x0000FF};
  std::vector<uint32_t> lines;
  std::vector<uint32_t> out(32);
  SharpScale(frame, 2, 4, 4, 8, out.data(), 4, lines);
  ASSERT_EQ(out.size(), 32u);
  for (int y = 0; y < 8; ++y) {
    for (int x = 0; x < 4; ++x) EXPECT_EQ(out[y * 4 + x], frame[(y / 2) * 2]) << x << "," << y;
  }
  // 4 lines into 6: enlarged to 8, reduced; pure lines and blends only.
  out.assign(12, 0);
  SharpScale(frame, 2, 4, 2, 6, out.data(), 2, lines);
  for (int y = 0; y < 6; ++y) {
    SCOPED_TRACE("line " + std::to_string(y));
    const LineSource source = SourceOfLine(y, 4, 6);
    EXPECT_LE(source.second - source.first, 1);
    EXPECT_EQ(out[y * 2], out[y * 2 + 1]);
    if (source.weight == 0) {
      EXPECT_EQ(out[y * 2], frame[source.first * 2]);
    }
  }
  EXPECT_EQ(out[0], 0x000000u);
  EXPECT_EQ(out[5 * 2], 0x0000FFu);
  // A width that is no whole multiple is left to the renderer.
  out.assign(18, 7);
  SharpScale(frame, 2, 4, 3, 6, out.data(), 3, lines);
  EXPECT_EQ(out, std::vector<uint32_t>(18, 7));
}

// The changed rectangles of a frame, scaled alone over the whole scaling of
// the frame before, leave the whole scaling of the new frame: the blended
// line a changed line shares with an unchanged neighbour is redrawn too.
TEST(SharpScalePart, OverThePreviousPictureEqualsTheWholeScaling) {
  struct Case {
    int frameWidth;
    int frameHeight;
    int width;
    int height;
  };
  const Case cases[] = {
      {320, 200, 640, 480}, {320, 200, 960, 720}, {320, 200, 1280, 960},
      {320, 200, 320, 240}, {80, 50, 160, 120},   {80, 50, 240, 180},
  };
  constexpr int kPitchSlack_px = 3;
  constexpr uint32_t kAlpha = 0xFF000000u;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.frameWidth) + "x" + std::to_string(c.frameHeight) + " into " +
                 std::to_string(c.width) + "x" + std::to_string(c.height));
    std::mt19937 random(static_cast<uint32_t>(c.width * 7 + c.height));
    const auto colour = [&] { return static_cast<uint32_t>(random()) & 0xFFFFFFu; };
    const size_t frameSize = static_cast<size_t>(c.frameWidth) * c.frameHeight;
    std::vector<uint32_t> frame(frameSize);
    for (uint32_t& pixel : frame) pixel = colour();
    const int pitch = c.width + kPitchSlack_px;
    std::vector<uint32_t> lines;
    std::vector<uint32_t> shown(static_cast<size_t>(pitch) * c.height, 0);
    SharpScale(frame, c.frameWidth, c.frameHeight, c.width, c.height, shown.data(), pitch, lines);
    // One-line changes at each blend boundary near the top, the middle and
    // the bottom, whole top and bottom bands, then random rectangles.
    std::vector<PictureRect> changes;
    for (int y = 0; y < c.height; ++y) {
      const LineSource source = SourceOfLine(y, c.frameHeight, c.height);
      if (source.first == source.second || source.weight == 0) continue;
      if (source.first > 3 && std::abs(source.first - c.frameHeight / 2) > 2 &&
          source.second < c.frameHeight - 4) {
        continue;
      }
      changes.push_back({0, source.first, c.frameWidth, 1});
      changes.push_back({c.frameWidth / 3, source.second, 5, 1});
    }
    changes.push_back({0, 0, c.frameWidth, 1});
    changes.push_back({0, c.frameHeight - 1, c.frameWidth, 1});
    changes.push_back({c.frameWidth - 1, 0, 1, 3});
    changes.push_back({0, c.frameHeight - 3, 4, 3});
    for (int k = 0; k < 40; ++k) {
      const int x = static_cast<int>(random() % static_cast<uint32_t>(c.frameWidth));
      const int y = static_cast<int>(random() % static_cast<uint32_t>(c.frameHeight));
      const int w = 1 + static_cast<int>(random() % static_cast<uint32_t>(c.frameWidth - x));
      const int h = 1 + static_cast<int>(random() % static_cast<uint32_t>(c.frameHeight - y));
      changes.push_back({x, y, w, h});
    }
    for (size_t k = 0; k < changes.size(); ++k) {
      const PictureRect change = changes[k];
      SCOPED_TRACE("change " + std::to_string(k) + ": " + std::to_string(change.x) + "," +
                   std::to_string(change.y) + " " + std::to_string(change.width) + "x" +
                   std::to_string(change.height));
      for (int y = change.y; y < change.y + change.height; ++y) {
        for (int x = change.x; x < change.x + change.width; ++x) {
          frame[static_cast<size_t>(y) * c.frameWidth + x] = colour();
        }
      }
      std::vector<uint32_t> before = shown;
      const PictureRect written = SharpScalePart(frame, c.frameWidth, c.frameHeight, c.width,
                                                 c.height, change, shown.data(), pitch, kAlpha);
      std::vector<uint32_t> expected(shown.size(), 0);
      SharpScale(frame, c.frameWidth, c.frameHeight, c.width, c.height, expected.data(), pitch,
                 lines);
      ASSERT_GT(written.width, 0);
      ASSERT_GT(written.height, 0);
      bool same = true;
      for (int y = 0; y < c.height && same; ++y) {
        for (int x = 0; x < c.width && same; ++x) {
          const size_t at = static_cast<size_t>(y) * pitch + x;
          const bool inside = x >= written.x && x < written.x + written.width && y >= written.y &&
                              y < written.y + written.height;
          // Written pixels carry the alpha; nothing outside the rectangle
          // returned is touched.
          const uint32_t want = inside ? (expected[at] | kAlpha) : before[at];
          if (shown[at] != want) {
            ADD_FAILURE() << "pixel " << x << "," << y << (inside ? " inside" : " outside");
            same = false;
          }
        }
      }
      // The slack past each line is never written.
      for (int y = 0; y < c.height; ++y) {
        for (int x = c.width; x < pitch; ++x) {
          ASSERT_EQ(shown[static_cast<size_t>(y) * pitch + x], 0u) << x << "," << y;
        }
      }
      for (uint32_t& pixel : shown) pixel &= 0xFFFFFFu;
      ASSERT_EQ(shown, expected);
    }
  }
}

TEST(SharpScalePart, NothingChangedOrNoWholeMultipleWritesNothing) {
  const std::vector<uint32_t> frame(8, 0x123456);
  std::vector<uint32_t> out(18, 7);
  EXPECT_EQ(SharpScalePart(frame, 2, 4, 4, 6, {0, 0, 0, 4}, out.data(), 3), PictureRect{});
  EXPECT_EQ(SharpScalePart(frame, 2, 4, 3, 6, {0, 0, 2, 4}, out.data(), 3), PictureRect{});
  EXPECT_EQ(SharpScalePart(frame, 2, 4, 2, 6, {5, 5, 2, 2}, out.data(), 3), PictureRect{});
  EXPECT_EQ(out, std::vector<uint32_t>(18, 7));
}

}  // namespace
}  // namespace host
