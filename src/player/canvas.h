// A small picture of 0xRRGGBB pixels for what a host draws beside the game:
// text in the PC's own 8 x 8 font and the game's coin pictures, so that the
// status line and the help panel look like the game they belong to.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace player {

// A captured coin picture decoded to one colour attribute a pixel.
struct CoinPicture {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> attributes;
  uint8_t At(int x, int y) const { return attributes[size_t(y) * size_t(width) + size_t(x)]; }
};

// The game's image form: width, height, then for each row its four bit
// planes, each (width + 7) / 8 bytes, low byte of a word first. An image
// whose size words do not fit the slot decodes to nothing.
CoinPicture DecodeCoin(std::span<const int16_t> image);

// The attribute a coin picture shows most, the blank background left out;
// 0 for a blank picture.
uint8_t MainAttribute(const CoinPicture& coin);

class Canvas {
 public:
  Canvas(int width, int height, uint32_t background_rgb = 0);
  // A canvas holding a copy of a picture, `width` pixels a row.
  Canvas(int width, int height, const std::vector<uint32_t>& pixels);

  int Width() const { return width_; }
  int Height() const { return height_; }
  const std::vector<uint32_t>& Pixels() const { return pixels_; }
  uint32_t At(int x, int y) const { return pixels_[size_t(y) * size_t(width_) + size_t(x)]; }
  // Changes with every drawing, so a host can tell when to send the pixels
  // again.
  uint64_t Version() const { return version_; }

  // Everything drawing does is cut to the canvas.
  void Fill(int x, int y, int width, int height, uint32_t rgb);
  // UTF-8 text, one 8 x 8 cell a character, from the top left corner (x, y);
  // a character that code page 437 lacks shows as '?'. Returns the x after
  // the last cell.
  int Text(int x, int y, std::string_view utf8, uint32_t rgb);
  void Character(int x, int y, char32_t character, uint32_t rgb);
  // A coin, its attributes shown through `palette`; attribute 0 is left
  // transparent. `scale` whole pixels a picture pixel.
  void Coin(int x, int y, const CoinPicture& coin, const std::array<uint32_t, 16>& palette,
            int scale = 1);

 private:
  void Put(int x, int y, uint32_t rgb);

  int width_;
  int height_;
  std::vector<uint32_t> pixels_;
  uint64_t version_ = 0;
};

// The characters of UTF-8 text; an ill-formed byte gives U+FFFD.
std::vector<char32_t> Utf8Characters(std::string_view text);

}  // namespace player
