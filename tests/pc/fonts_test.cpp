/*
 * Compares the two bitmap fonts and the code page 437 conversions with known values. Two helpers
 * cut one glyph out of a flat font table, and the font tests compare such glyphs with literal
 * rows, with their neighbours and with the reverse lookup from glyph to code. The code page tests
 * go from code to Unicode and back, then to UTF-8 text, where code 0 is treated differently.
 */
#include "pc/fonts.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>

#include "pc/cp437.h"

namespace pc {
namespace {

// Glyphs lie one after another, a byte per row with the leftmost pixel in the high bit, so A
// (0x41) starts at byte 65 * 8 = 520.
std::array<uint8_t, kFont8x8RowsPerGlyph> Glyph8x8(int code) {
  std::array<uint8_t, kFont8x8RowsPerGlyph> rows{};
  for (int row = 0; row < kFont8x8RowsPerGlyph; ++row) {
    rows[row] = Font8x8()[code * kFont8x8RowsPerGlyph + row];
  }
  return rows;
}

// Same layout with 14 rows to a glyph: A starts at byte 65 * 14 = 910.
std::array<uint8_t, kFont8x14RowsPerGlyph> Glyph8x14(int code) {
  std::array<uint8_t, kFont8x14RowsPerGlyph> rows{};
  for (int row = 0; row < kFont8x14RowsPerGlyph; ++row) {
    rows[row] = Font8x14()[code * kFont8x14RowsPerGlyph + row];
  }
  return rows;
}

// Glyphs read off the tables by eye, one per kind: a font glyph, a block, a
// single line, and ones drawn for the PC character set.
TEST(Fonts, KnownGlyphs8x8) {
  struct Case {
    int code;
    std::array<uint8_t, kFont8x8RowsPerGlyph> rows;
  };
  const Case cases[] = {
      {0x00, {0, 0, 0, 0, 0, 0, 0, 0}},
      {0x20, {0, 0, 0, 0, 0, 0, 0, 0}},
      {0xFF, {0, 0, 0, 0, 0, 0, 0, 0}},
      {0x41, {0x38, 0x6C, 0xC6, 0xFE, 0xC6, 0xC6, 0xC6, 0x00}},  // A
      {0xDB, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}},  // █
      {0xDC, {0x00, 0x00, 0x00, 0x00, 0xFF, 0xFF, 0xFF, 0xFF}},  // ▄
      {0xC4, {0x00, 0x00, 0x00, 0x00, 0xFF, 0x00, 0x00, 0x00}},  // ─
      {0xB3, {0x18, 0x18, 0x18, 0x18, 0x18, 0x18, 0x18, 0x18}},  // │
      {0xCD, {0x00, 0x00, 0x00, 0xFF, 0x00, 0xFF, 0x00, 0x00}},  // ═
      {0xBA, {0x66, 0x66, 0x66, 0x66, 0x66, 0x66, 0x66, 0x66}},  // ║
      {0xC9, {0x00, 0x00, 0x00, 0x7F, 0x60, 0x67, 0x66, 0x66}},  // ╔
      {0x1E, {0x10, 0x10, 0x38, 0x38, 0x7C, 0x7C, 0xFE, 0x00}},  // ▲
  };
  for (const Case& c : cases) EXPECT_EQ(Glyph8x8(c.code), c.rows) << "code " << c.code;
}

TEST(Fonts, KnownGlyphs8x14) {
  struct Case {
    int code;
    std::array<uint8_t, kFont8x14RowsPerGlyph> rows;
  };
  const Case cases[] = {
      {0x20, {}},
      {0xDB, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}},
      {0xC4, {0, 0, 0, 0, 0, 0, 0, 0xFF, 0, 0, 0, 0, 0, 0}},
      {0xCD, {0, 0, 0, 0, 0, 0, 0xFF, 0, 0xFF, 0, 0, 0, 0, 0}},
      {0x41, {0, 0, 0x10, 0x38, 0x6C, 0xC6, 0xC6, 0xFE, 0xC6, 0xC6, 0xC6, 0xC6, 0, 0}},  // A
  };
  for (const Case& c : cases) EXPECT_EQ(Glyph8x14(c.code), c.rows) << "code " << c.code;
}

TEST(Fonts, DoubleLinesMeetAcrossCells) {
  // ═ continues ╔ to the right and ║ continues it downwards.
  const auto corner = Glyph8x8(0xC9);
  const auto across = Glyph8x8(0xCD);
  const auto down = Glyph8x8(0xBA);
  for (int row = 0; row < kFont8x8RowsPerGlyph; ++row) {
    // The rightmost pixel of the corner must equal the leftmost pixel of the line beside it. In
    // row 3, 0x7F and 0xFF both have theirs set; in row 4, 0x60 and 0x00 both have it clear.
    EXPECT_EQ(corner[row] & 0x01, across[row] & 0x80 ? 0x01 : 0) << "row " << row;
  }
  EXPECT_EQ(corner[kFont8x8RowsPerGlyph - 1], down[0]);
}

TEST(Fonts, EveryGlyphReadsBackAsLowestPrintableCode) {
  // 0x00, 0x20 and 0xFF are all blank.
  EXPECT_EQ(CodeForGlyph8x8({}), 0x20);
  // Any other code with the same glyph as `code`: from 0x20 up first.
  for (int code = 0; code < kGlyphCount; ++code) {
    // -1 means not found yet and stops both searches once it is replaced. The codes below 0x20 are
    // tried last, so the blank glyph of 0x00 is expected to read back as 0x20. A code matches at
    // least itself, so a value is found in the end.
    int expected = -1;
    for (int other = 0x20; other < kGlyphCount && expected < 0; ++other) {
      if (Glyph8x8(other) == Glyph8x8(code)) expected = other;
    }
    for (int other = 0; other < 0x20 && expected < 0; ++other) {
      if (Glyph8x8(other) == Glyph8x8(code)) expected = other;
    }
    EXPECT_EQ(CodeForGlyph8x8(Glyph8x8(code)), expected) << "code " << code;
  }
}

TEST(Fonts, UnknownGlyphIsNoCode) {
  EXPECT_EQ(CodeForGlyph8x8({0x81, 0, 0, 0, 0, 0, 0, 0x81}), -1);
}

TEST(Cp437, UnicodeOfCodes) {
  struct Case {
    uint8_t code;
    char32_t unicode;
  };
  const Case cases[] = {
      {0x00, U'\u0000'}, {0x01, U'\u263A'}, {0x10, U'\u25BA'}, {0x1E, U'\u25B2'},
      {0x20, U' '},      {0x41, U'A'},      {0x7F, U'\u2302'}, {0x80, U'\u00C7'},
      {0xA4, U'\u00F1'}, {0xAF, U'\u00BB'}, {0xB0, U'\u2591'}, {0xC9, U'\u2554'},
      {0xE1, U'\u00DF'}, {0xF7, U'\u2248'}, {0xFE, U'\u25A0'}, {0xFF, U'\u00A0'},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Cp437ToUnicode(c.code), c.unicode) << "code " << int{c.code};
    // The argument is one Unicode code point, despite the name, and not a UTF-8 byte sequence.
    EXPECT_EQ(Utf8ToCp437(c.unicode), c.code) << "code " << int{c.code};
  }
}

TEST(Cp437, EveryCodeRoundTrips) {
  for (int code = 0; code < kGlyphCount; ++code) {
    // This can hold only if no two codes share a Unicode value. The three blank codes 0x00, 0x20
    // and 0xFF therefore stay apart here, though their glyphs are the same.
    EXPECT_EQ(Utf8ToCp437(Cp437ToUnicode(static_cast<uint8_t>(code))), code);
  }
}

TEST(Cp437, CharacterWithoutCode) {
  EXPECT_EQ(Utf8ToCp437(U'\u0001'), -1);  // 0x01 is ☺, not a control code
  EXPECT_EQ(Utf8ToCp437(U'\u20AC'), -1);  // €
}

TEST(Cp437, Utf8) {
  EXPECT_EQ(Cp437ToUtf8(0x41), "A");
  // Code 0 becomes a space in text, while Cp437ToUnicode gives U+0000 for it.
  EXPECT_EQ(Cp437ToUtf8(0x00), " ");
  EXPECT_EQ(Cp437ToUtf8(0xC9), "\xE2\x95\x94");  // ╔ U+2554
  EXPECT_EQ(Cp437ToUtf8(0xA4), "\xC3\xB1");      // ñ U+00F1
  // Built from a list of characters because a string made from a plain literal would end at the
  // zero byte.
  EXPECT_EQ(Cp437StringToUtf8(std::string{'\xC9', '\xCD', '\0', 'A'}),
            "\xE2\x95\x94\xE2\x95\x90 A");
}

}  // namespace
}  // namespace pc
