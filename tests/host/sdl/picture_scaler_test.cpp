/*
 * Checks PictureScaler pixel by pixel on pictures of random noise, where a pixel taken from the
 * wrong place is very likely to show. ScaleWhole is first held against SDL's own software stretch;
 * the tests of Scale then use ScaleWhole as their reference, so a failure in the first test puts
 * those in doubt too. Output buffers mostly start filled with a marker value, which reveals pixels
 * left out or written outside the picture.
 */
#include "host/common/picture_scaler.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <vector>

namespace host {
namespace {

// The top byte is not zero, while the noise keeps to the low 24 bits, so with no alpha added a
// scaled pixel can never equal this marker.
constexpr uint32_t kUntouched = 0xDEADBEEF;

// The same size and seed give the same picture on every run, so a failure can be repeated.
std::vector<uint32_t> Noise(PictureSize size, unsigned seed) {
  std::mt19937 random(seed);
  std::vector<uint32_t> pixels(static_cast<size_t>(size.width) * size.height);
  for (uint32_t& pixel : pixels) pixel = random() & 0xFFFFFF;
  return pixels;
}

// What SDL's own software stretch makes of the whole picture.
std::vector<uint32_t> SdlStretch(const std::vector<uint32_t>& pixels, PictureSize source,
                                 PictureSize output) {
  // The surfaces made below use the memory of these two vectors without owning it, and SDL asks
  // for a pointer that is not const, hence the copy. Freeing the surfaces leaves the pixels in
  // place.
  std::vector<uint32_t> copy = pixels;
  std::vector<uint32_t> out(static_cast<size_t>(output.width) * output.height, kUntouched);
  using Surface = std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)>;
  Surface from(SDL_CreateRGBSurfaceWithFormatFrom(copy.data(), source.width, source.height, 32,
                                                  source.width * 4, SDL_PIXELFORMAT_RGB888),
               SDL_FreeSurface);
  Surface to(SDL_CreateRGBSurfaceWithFormatFrom(out.data(), output.width, output.height, 32,
                                                output.width * 4, SDL_PIXELFORMAT_RGB888),
             SDL_FreeSurface);
  // Null rectangles stand for the whole of each surface.
  EXPECT_EQ(SDL_SoftStretch(from.get(), nullptr, to.get(), nullptr), 0) << SDL_GetError();
  return out;
}

// Width and height are scaled by separate factors: 320 x 200 to 640 x 480 doubles the width but
// makes the height 2.4 times as large.
struct Sizes {
  PictureSize source;
  PictureSize output;
};

// The graphics and text screens at every scale of both aspect modes that a
// 1920 x 1200 display allows, and the text screen shown smaller than itself.
const Sizes kSizes[] = {
    {{320, 200}, {320, 240}},   {{320, 200}, {640, 480}},   {{320, 200}, {960, 720}},
    {{320, 200}, {1280, 960}},  {{320, 200}, {1600, 1200}}, {{320, 200}, {320, 200}},
    {{320, 200}, {640, 400}},   {{320, 200}, {1280, 800}},  {{320, 200}, {1920, 1200}},
    {{640, 350}, {320, 240}},   {{640, 350}, {1280, 960}},  {{640, 350}, {640, 400}},
    {{640, 350}, {1600, 1000}},
};

TEST(PictureScaler, TheWholePictureIsSdlsOwnStretch) {
  for (const Sizes& s : kSizes) {
    SCOPED_TRACE(testing::Message() << s.source.width << "x" << s.source.height << " to "
                                    << s.output.width << "x" << s.output.height);
    const auto pixels = Noise(s.source, 1);
    const PictureScaler scaler(s.source, s.output);
    std::vector<uint32_t> out(static_cast<size_t>(s.output.width) * s.output.height, kUntouched);
    const OutputBuffer buffer{out.data(), s.output.width, s.output.height, s.output.width};
    // The rectangle gives only the position here: its width and height are zero, yet the whole
    // output is filled, as the size is known from the scaler.
    scaler.ScaleWhole(pixels.data(), buffer, {0, 0, 0, 0}, 0, 3);
    EXPECT_TRUE(out == SdlStretch(pixels, s.source, s.output));
  }
}

TEST(PictureScaler, APartScaledAloneFitsTheWholeAndTouchesNothingElse) {
  std::mt19937 random(15);
  for (const Sizes& s : kSizes) {
    SCOPED_TRACE(testing::Message() << s.source.width << "x" << s.source.height << " to "
                                    << s.output.width << "x" << s.output.height);
    const PictureScaler scaler(s.source, s.output);
    // The picture in a larger buffer with a border, as in a window.
    const PictureRect at{7, 5, s.output.width, s.output.height};
    // The border is 7 pixels on the left and right and 5 above and below, matching the position in
    // `at`. It must still hold the marker afterwards.
    const int width = s.output.width + 14;
    const int height = s.output.height + 10;
    for (int k = 0; k < 4; ++k) {
      const int x = std::uniform_int_distribution<int>(0, s.source.width - 1)(random);
      const int y = std::uniform_int_distribution<int>(0, s.source.height - 1)(random);
      // The limit keeps the part inside the picture: one starting at x = 310 of 320 is at most 10
      // wide.
      const int w = std::uniform_int_distribution<int>(1, std::min(40, s.source.width - x))(random);
      const int h =
          std::uniform_int_distribution<int>(1, std::min(40, s.source.height - y))(random);
      SCOPED_TRACE(testing::Message() << "part " << x << ", " << y << ", " << w << " x " << h);
      const auto before = Noise(s.source, 2 + k);
      // The new picture differs from the old one in the part only.
      auto after = before;
      // Seeds 10 to 13 never meet the 2 to 5 of the old picture, so the part is filled with
      // different noise.
      const auto noise = Noise(s.source, 10 + k);
      for (int sy = y; sy < y + h; ++sy) {
        for (int sx = x; sx < x + w; ++sx) {
          const size_t i = static_cast<size_t>(sy) * s.source.width + sx;
          after[i] = noise[i] ^ 0x010101;
        }
      }
      std::vector<uint32_t> out(static_cast<size_t>(width) * height, kUntouched);
      std::vector<uint32_t> expected = out;
      // One buffer gets the old picture and then only the changed part, the other the new picture
      // at once. They are equal only if Scale rewrites every output pixel that the part affects
      // and leaves the rest, border included, as it was.
      scaler.ScaleWhole(before.data(), {out.data(), width, height, width}, at, 0, 1);
      scaler.ScaleWhole(after.data(), {expected.data(), width, height, width}, at, 0, 1);
      const PictureRect written =
          scaler.Scale(after.data(), {x, y, w, h}, {out.data(), width, height, width}, at);
      EXPECT_TRUE(out == expected);
      // Nothing outside the picture's box was written, and the rectangle
      // written is no larger than the part scaled, plus one pixel. A picture
      // shown smaller may leave the part out altogether.
      if (written.width == 0 || written.height == 0) continue;
      EXPECT_GE(written.x, at.x);
      EXPECT_GE(written.y, at.y);
      EXPECT_LE(written.x + written.width, at.x + at.width);
      EXPECT_LE(written.y + written.height, at.y + at.height);
      // The division rounds down, and the extra pixel covers the uneven steps. When 200 rows
      // become 240, a part one row high gives 1 * 240 / 200 = 1, but some rows are shown twice, so
      // 2 must be allowed.
      EXPECT_LE(written.width, w * s.output.width / s.source.width + 1);
      EXPECT_LE(written.height, h * s.output.height / s.source.height + 1);
    }
  }
}

TEST(PictureScaler, APictureLargerThanItsBufferIsCut) {
  // A window smaller than the picture: the picture is centred, its edges cut.
  const PictureSize source{320, 200};
  const auto pixels = Noise(source, 4);
  const PictureScaler scaler(source, {320, 240});
  std::vector<uint32_t> full(320 * 240, kUntouched);
  scaler.ScaleWhole(pixels.data(), {full.data(), 320, 240, 320}, {0, 0, 0, 0}, 0, 1);
  std::vector<uint32_t> cut(300 * 200, kUntouched);
  // The offsets centre 320 x 240 in 300 x 200: (320 - 300) / 2 = 10 columns and (240 - 200) / 2 =
  // 20 rows are lost on each side. The returned rectangle is in the buffer's coordinates, already
  // cut to its bounds.
  const PictureRect written =
      scaler.Scale(pixels.data(), {0, 0, 320, 200}, {cut.data(), 300, 200, 300}, {-10, -20, 0, 0});
  EXPECT_EQ(written, (PictureRect{0, 0, 300, 200}));
  for (int y = 0; y < 200; ++y) {
    for (int x = 0; x < 300; ++x) {
      // The buffer's first pixel is the one at column 10, row 20 of the full picture.
      ASSERT_EQ(cut[static_cast<size_t>(y) * 300 + x],
                full[static_cast<size_t>(y + 20) * 320 + x + 10]);
    }
  }
}

// At exactly twice the size each source pixel becomes a block of 2 x 2, so the expected colour can
// be worked out directly. Output index 1283 is row 2, column 3, which comes from source row 1,
// column 1, index 321.
TEST(PictureScaler, AlphaIsAddedToEveryPixelWritten) {
  const PictureSize source{320, 200};
  const auto pixels = Noise(source, 5);
  const PictureScaler scaler(source, {640, 400});
  // Starting from zero, a pixel that was never written has no alpha and fails the first check.
  std::vector<uint32_t> out(640 * 400, 0);
  scaler.ScaleWhole(pixels.data(), {out.data(), 640, 400, 640}, {0, 0, 0, 0}, 0xFF000000u, 2);
  for (size_t i = 0; i < out.size(); ++i) {
    ASSERT_EQ(out[i] >> 24, 0xFFu);
    ASSERT_EQ(out[i] & 0xFFFFFF, pixels[(i / 640 / 2) * 320 + i % 640 / 2]);
  }
}

}  // namespace
}  // namespace host
