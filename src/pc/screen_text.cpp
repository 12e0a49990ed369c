/*
 * Reads a screen back as UTF-8 text. Text mode cells already hold character codes, while in the
 * graphics mode the pixels of each cell are rebuilt into a glyph and looked up in the font.
 * ScreenDump trims what ScreenRows returns.
 */
#include "pc/screen_text.h"

#include <array>
#include <cstdint>

#include "pc/cp437.h"
#include "pc/fonts.h"

namespace pc {

namespace {

constexpr const char* kNotACharacter = "\u00A4";

std::string GraphicsCell(const VideoAdapter& video, int column, int row) {
  uint8_t colour = 0;
  std::array<uint8_t, kGraphicsCellHeight> glyph{};
  for (int gy = 0; gy < kGraphicsCellHeight; ++gy) {
    for (int gx = 0; gx < kCellWidth; ++gx) {
      const uint8_t pixel = video.Pixel(column * kCellWidth + gx, row * kGraphicsCellHeight + gy);
      if (pixel == 0) continue;
      // A second non-zero attribute rules out a glyph drawn in one colour, so the scan can stop.
      if (colour != 0 && pixel != colour) return kNotACharacter;
      colour = pixel;
      glyph[gy] |= static_cast<uint8_t>(0x80 >> gx);
    }
  }
  if (colour == 0) return " ";
  const int code = CodeForGlyph8x8(glyph);
  return code < 0 ? kNotACharacter : Cp437ToUtf8(static_cast<uint8_t>(code));
}

}  // namespace

std::vector<std::string> ScreenRows(const VideoAdapter& video) {
  std::vector<std::string> rows(kTextRows);
  const bool graphics = video.Mode() == VideoMode::kGraphics320x200;
  for (int row = 0; row < kTextRows; ++row) {
    if (graphics) {
      for (int column = 0; column < kGraphicsColumns; ++column) {
        rows[row] += GraphicsCell(video, column, row);
      }
    } else {
      for (int column = 0; column < kTextColumns; ++column) {
        rows[row] += Cp437ToUtf8(video.TextCell(column, row).character);
      }
    }
  }
  return rows;
}

std::string ScreenDump(const VideoAdapter& video) {
  std::vector<std::string> rows = ScreenRows(video);
  for (std::string& row : rows) {
    // Searching bytes is enough, since no multi-byte UTF-8 sequence contains 0x20.
    const size_t end = row.find_last_not_of(' ');
    // A row of spaces only has no last character to keep and becomes empty, which lets the loop
    // below drop it at the end.
    row.erase(end == std::string::npos ? 0 : end + 1);
  }
  while (!rows.empty() && rows.back().empty()) rows.pop_back();
  std::string dump;
  for (const std::string& row : rows) dump += row + "\n";
  return dump;
}

}  // namespace pc
