/*
 * Decodes captured coin images to one attribute a pixel, and draws text, rectangles and coins into
 * a buffer of RGB pixels. Text is split into characters and drawn glyph by glyph, while a coin is
 * drawn as one filled square for each visible pixel. Both end in Put, the one place where drawing
 * changes a pixel, which cuts to the canvas and raises the version.
 */
#include "player/canvas.h"

#include <algorithm>

#include "pc/cp437.h"
#include "pc/fonts.h"

namespace player {

namespace {

constexpr int kCell_px = 8;
constexpr int kSizeWords = 2;
constexpr int kPlanes = 4;

}  // namespace

CoinPicture DecodeCoin(std::span<const int16_t> image) {
  CoinPicture coin;
  // Each early return hands back a coin of size 0 by 0, which Coin draws as nothing.
  if (image.size() < kSizeWords) return coin;
  const int width = image[0];
  const int height = image[1];
  if (width <= 0 || height <= 0) return coin;
  const size_t planeBytes = (static_cast<size_t>(width) + 7) / 8;
  // A 16 x 16 coin takes 4 + 2 * 4 * 16 = 132 bytes, so 66 words. The check keeps byteAt inside
  // the span.
  const size_t bytes = kSizeWords * 2 + planeBytes * kPlanes * static_cast<size_t>(height);
  if (bytes > image.size() * 2) return coin;
  const auto byteAt = [&](size_t byte) {
    return static_cast<uint8_t>(static_cast<uint16_t>(image[byte / 2]) >> ((byte % 2) * 8));
  };
  coin.width = width;
  coin.height = height;
  coin.attributes.resize(static_cast<size_t>(width) * static_cast<size_t>(height));
  size_t row_byte = kSizeWords * 2;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      uint8_t pixel = 0;
      for (int plane = 0; plane < kPlanes; ++plane) {
        // Pixel x = 9 is found in the second byte of each plane, under mask 0x40.
        if (byteAt(row_byte + plane * planeBytes + static_cast<size_t>(x) / 8) &
            (0x80 >> (x % 8))) {
          pixel |= static_cast<uint8_t>(1 << plane);
        }
      }
      coin.attributes[static_cast<size_t>(y) * static_cast<size_t>(width) +
                      static_cast<size_t>(x)] = pixel;
    }
    row_byte += kPlanes * planeBytes;
  }
  return coin;
}

uint8_t MainAttribute(const CoinPicture& coin) {
  std::array<int, 16> counts{};
  for (const uint8_t a : coin.attributes) ++counts[a & 0x0F];
  counts[0] = 0;
  // max_element returns the first maximum, so a tie goes to the lower attribute.
  const auto most = std::max_element(counts.begin(), counts.end());
  return *most == 0 ? 0 : static_cast<uint8_t>(most - counts.begin());
}

std::vector<char32_t> Utf8Characters(std::string_view text) {
  std::vector<char32_t> characters;
  size_t i = 0;
  while (i < text.size()) {
    const auto lead = static_cast<unsigned char>(text[i]);
    int length = 1;
    char32_t value = lead;
    if (lead >= 0xF0 && lead < 0xF8) {
      length = 4;
      value = lead & 0x07;
    } else if (lead >= 0xE0) {
      length = 3;
      value = lead & 0x0F;
    } else if (lead >= 0xC0) {
      length = 2;
      value = lead & 0x1F;
    } else if (lead >= 0x80) {
      // A continuation byte cannot start a character; length 0 makes it ill-formed.
      length = 0;
    }
    bool good = length > 0 && i + static_cast<size_t>(length) <= text.size();
    for (int k = 1; good && k < length; ++k) {
      const auto next = static_cast<unsigned char>(text[i + static_cast<size_t>(k)]);
      if ((next & 0xC0) != 0x80) good = false;
      // Each continuation byte adds six bits: C3 A9 gives (3 << 6) | 0x29 = 0xE9.
      value = (value << 6) | (next & 0x3F);
    }
    characters.push_back(good ? value : U'\uFFFD');
    // After an ill-formed sequence only one byte is skipped, so C3 41 gives U+FFFD and then 'A'.
    i += good ? static_cast<size_t>(length) : 1;
  }
  return characters;
}

Canvas::Canvas(int width, int height, uint32_t background_rgb)
    : width_(std::max(0, width)),
      height_(std::max(0, height)),
      pixels_(static_cast<size_t>(width_) * static_cast<size_t>(height_), background_rgb) {}

Canvas::Canvas(int width, int height, const std::vector<uint32_t>& pixels) : Canvas(width, height) {
  // Copies no more than both sides hold: missing pixels stay 0 and surplus ones are ignored.
  std::copy_n(pixels.begin(), std::min(pixels.size(), pixels_.size()), pixels_.begin());
}

void Canvas::Put(int x, int y, uint32_t rgb) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  // Counts only pixels that land on the canvas, even when the colour stays the same.
  ++version_;
  pixels_[static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)] = rgb;
}

void Canvas::Fill(int x, int y, int width, int height, uint32_t rgb) {
  // Cut before looping: x = -2 with width 5 fills columns 0 to 2. A width or height of zero or
  // less fills nothing.
  const int left = std::max(0, x);
  const int top = std::max(0, y);
  const int right = std::min(width_, x + width);
  const int bottom = std::min(height_, y + height);
  for (int row = top; row < bottom; ++row) {
    for (int column = left; column < right; ++column) Put(column, row, rgb);
  }
}

int Canvas::Text(int x, int y, std::string_view utf8, uint32_t rgb) {
  for (const char32_t character : Utf8Characters(utf8)) {
    Character(x, y, character, rgb);
    x += kCell_px;
  }
  return x;
}

void Canvas::Character(int x, int y, char32_t character, uint32_t rgb) {
  const auto& font = pc::Font8x8();
  int code = pc::Utf8ToCp437(character);
  if (code < 0) code = '?';
  for (int gy = 0; gy < kCell_px; ++gy) {
    // The font holds eight bytes a glyph, top row first, so 'A' (65) starts at byte 520. Clear
    // bits leave the background as it is.
    const uint8_t bits = font[static_cast<size_t>(code * kCell_px + gy)];
    for (int gx = 0; gx < kCell_px; ++gx) {
      if (bits & (0x80 >> gx)) Put(x + gx, y + gy, rgb);
    }
  }
}

void Canvas::Coin(int x, int y, const CoinPicture& coin, const std::array<uint32_t, 16>& palette,
                  int scale) {
  scale = std::max(1, scale);
  for (int cy = 0; cy < coin.height; ++cy) {
    for (int cx = 0; cx < coin.width; ++cx) {
      const uint8_t attribute = coin.At(cx, cy) & 0x0F;
      if (attribute == 0) continue;
      // At scale 2, picture pixel (3, 1) fills a 2 x 2 square at (x + 6, y + 2).
      Fill(x + cx * scale, y + cy * scale, scale, scale, palette[attribute]);
    }
  }
}

}  // namespace player
