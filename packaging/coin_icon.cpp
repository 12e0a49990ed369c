// tessaro_coin_icon: the program's icon, cut from a shot of the game's own
// board.
//
//   tessaro_coin_icon SHOT.png COLUMN ROW SIZE OUT.png [SIZE OUT.png ...]
//
// Takes the coin of cell (COLUMN, ROW) from a 320 x 200 headless shot,
// leaves the black of its tile around it transparent (the black inside the
// coin stays: it is part of the picture), shows the pixels 1.2 times as
// tall as wide, as the EGA display shows them on a 4:3 screen, and fits the
// coin into squares of the given sizes. Each output pixel is the average of
// the coin's pixels it covers, so the big icons stay sharp pixel art and the
// small ones keep the coin's rings as shades rather than dropping them.
#include <png.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// The board's geometry: a cell's tile is 23 x 21 pixels at (25c, 25r).
constexpr int kCellPitch = 25;
constexpr int kTileWidth = 23;
constexpr int kTileHeight = 21;
constexpr int kColumns = 12;
constexpr int kRows = 8;
// A 320 x 200 picture filling a 4:3 screen.
constexpr double kPixelHeight = (320.0 / 200.0) / (4.0 / 3.0);
// Room left free around the coin, a share of the icon's side on each side.
constexpr double kMargin = 1.0 / 32.0;

struct Rgba {
  double r = 0, g = 0, b = 0, a = 0;  // r, g, b premultiplied by a
};

struct Picture {
  int width = 0;
  int height = 0;
  std::vector<Rgba> pixels;
  Rgba& At(int x, int y) { return pixels[size_t(y) * width + x]; }
};

Picture ReadShot(const std::string& path) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) {
    throw std::runtime_error(path + ": " + image.message);
  }
  image.format = PNG_FORMAT_RGB;
  std::vector<unsigned char> bytes(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, bytes.data(), 0, nullptr)) {
    throw std::runtime_error(path + ": " + image.message);
  }
  if (image.width != 320 || image.height != 200) {
    throw std::runtime_error(path + ": not a 320 x 200 shot of the play screen");
  }
  Picture shot{int(image.width), int(image.height), {}};
  shot.pixels.resize(size_t(shot.width) * shot.height);
  for (size_t i = 0; i < shot.pixels.size(); ++i) {
    shot.pixels[i] = {bytes[3 * i] / 255.0, bytes[3 * i + 1] / 255.0, bytes[3 * i + 2] / 255.0, 1};
  }
  return shot;
}

bool Black(const Rgba& pixel) { return pixel.a > 0 && pixel.r + pixel.g + pixel.b == 0; }

// The tile of the cell, its outer black made transparent, trimmed to the
// coin.
Picture CutCoin(Picture& shot, int column, int row) {
  Picture tile{kTileWidth, kTileHeight, {}};
  for (int y = 0; y < kTileHeight; ++y) {
    for (int x = 0; x < kTileWidth; ++x) {
      tile.pixels.push_back(shot.At(column * kCellPitch + x, row * kCellPitch + y));
    }
  }
  // The coin's outer ring is closed, so black reached from the tile's edge
  // is outside it.
  std::vector<std::pair<int, int>> todo;
  for (int x = 0; x < kTileWidth; ++x) todo.insert(todo.end(), {{x, 0}, {x, kTileHeight - 1}});
  for (int y = 0; y < kTileHeight; ++y) todo.insert(todo.end(), {{0, y}, {kTileWidth - 1, y}});
  while (!todo.empty()) {
    const auto [x, y] = todo.back();
    todo.pop_back();
    if (x < 0 || y < 0 || x >= kTileWidth || y >= kTileHeight || !Black(tile.At(x, y))) continue;
    tile.At(x, y) = {};
    todo.insert(todo.end(), {{x + 1, y}, {x - 1, y}, {x, y + 1}, {x, y - 1}});
  }
  int left = kTileWidth, right = -1, top = kTileHeight, bottom = -1;
  for (int y = 0; y < kTileHeight; ++y) {
    for (int x = 0; x < kTileWidth; ++x) {
      if (tile.At(x, y).a == 0) continue;
      left = std::min(left, x), right = std::max(right, x);
      top = std::min(top, y), bottom = std::max(bottom, y);
    }
  }
  if (right < 0) throw std::runtime_error("the cell shows no coin");
  Picture coin{right - left + 1, bottom - top + 1, {}};
  for (int y = top; y <= bottom; ++y) {
    for (int x = left; x <= right; ++x) coin.pixels.push_back(tile.At(x, y));
  }
  return coin;
}

// Length of the overlap of [a0, a1) and [b0, b1).
double Overlap(double a0, double a1, double b0, double b1) {
  return std::max(0.0, std::min(a1, b1) - std::max(a0, b0));
}

// The coin centred in a size x size square, each output pixel the
// area-weighted average of what it covers.
Picture Fit(const Picture& coin, int size) {
  const double coinWidth = coin.width;
  const double coinHeight = coin.height * kPixelHeight;
  const double room = size * (1 - 2 * kMargin);
  const double scale = room / std::max(coinWidth, coinHeight);  // icon pixels a coin unit
  const double left = (size - coinWidth * scale) / 2;
  const double top = (size - coinHeight * scale) / 2;
  Picture icon{size, size, std::vector<Rgba>(size_t(size) * size)};
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      // The output pixel's square in the coin's units.
      const double x0 = (x - left) / scale, x1 = (x + 1 - left) / scale;
      const double y0 = (y - top) / scale, y1 = (y + 1 - top) / scale;
      Rgba sum;
      for (int cy = 0; cy < coin.height; ++cy) {
        const double h = Overlap(y0, y1, cy * kPixelHeight, (cy + 1) * kPixelHeight);
        if (h == 0) continue;
        for (int cx = 0; cx < coin.width; ++cx) {
          const double weight = h * Overlap(x0, x1, cx, cx + 1);
          if (weight == 0) continue;
          const Rgba& c = coin.pixels[size_t(cy) * coin.width + cx];
          sum.r += weight * c.r * c.a, sum.g += weight * c.g * c.a, sum.b += weight * c.b * c.a;
          sum.a += weight * c.a;
        }
      }
      const double area = (x1 - x0) * (y1 - y0);
      icon.At(x, y) = {sum.r / area, sum.g / area, sum.b / area, sum.a / area};
    }
  }
  return icon;
}

void WriteIcon(const std::string& path, const Picture& icon) {
  std::vector<unsigned char> bytes;
  for (const Rgba& p : icon.pixels) {
    const auto channel = [&](double premultiplied) {
      const double value = p.a > 0 ? premultiplied / p.a : 0;
      return static_cast<unsigned char>(std::lround(std::clamp(value, 0.0, 1.0) * 255));
    };
    bytes.insert(bytes.end(), {channel(p.r), channel(p.g), channel(p.b),
                               static_cast<unsigned char>(std::lround(p.a * 255))});
  }
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = icon.width;
  image.height = icon.height;
  image.format = PNG_FORMAT_RGBA;
  if (!png_image_write_to_file(&image, path.c_str(), 0, bytes.data(), 0, nullptr)) {
    throw std::runtime_error(path + ": " + image.message);
  }
}

int Whole(const char* text, int least, int most, const char* what) {
  char* end = nullptr;
  const long value = std::strtol(text, &end, 10);
  if (*text == '\0' || *end != '\0' || value < least || value > most) {
    throw std::runtime_error(std::string(what) + " '" + text + "' is not a whole number from " +
                             std::to_string(least) + " to " + std::to_string(most));
  }
  return int(value);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 6 || (argc - 4) % 2 != 0) {
    std::fprintf(stderr, "usage: %s SHOT.png COLUMN ROW SIZE OUT.png [SIZE OUT.png ...]\n",
                 argv[0]);
    return 2;
  }
  try {
    Picture shot = ReadShot(argv[1]);
    const Picture coin = CutCoin(shot, Whole(argv[2], 0, kColumns - 1, "column"),
                                 Whole(argv[3], 0, kRows - 1, "row"));
    for (int i = 4; i < argc; i += 2)
      WriteIcon(argv[i + 1], Fit(coin, Whole(argv[i], 8, 1024, "size")));
  } catch (const std::exception& error) {
    std::fprintf(stderr, "tessaro_coin_icon: %s\n", error.what());
    return 1;
  }
  return 0;
}
