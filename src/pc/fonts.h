// The character set of the emulated video adapter: 256 glyphs 8 pixels wide,
// 8 rows high for the 320x200 graphics mode and 14 rows high for the text
// mode, in code page 437 order. A glyph is one byte per row from the top, bit 7
// the leftmost pixel. FONTS.md beside this file tells where they come from.
#pragma once

#include <array>
#include <cstdint>

namespace pc {

constexpr int kGlyphCount = 256;
constexpr int kFont8x8RowsPerGlyph = 8;
constexpr int kFont8x14RowsPerGlyph = 14;
constexpr int kFont8x8Bytes = kGlyphCount * kFont8x8RowsPerGlyph;
constexpr int kFont8x14Bytes = kGlyphCount * kFont8x14RowsPerGlyph;

// Glyph `code` is the rows [code * rows per glyph, (code + 1) * rows per glyph).
const std::array<uint8_t, kFont8x8Bytes>& Font8x8();
const std::array<uint8_t, kFont8x14Bytes>& Font8x14();

// The code whose 8x8 glyph is exactly `rows`, for reading text back off the
// graphics screen; -1 when no glyph matches. Where several codes share a glyph
// the answer is the lowest code from 0x20 up, else the lowest below 0x20, so
// an empty cell reads as the space 0x20.
int CodeForGlyph8x8(const std::array<uint8_t, kFont8x8RowsPerGlyph>& rows);

}  // namespace pc
