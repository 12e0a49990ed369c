// The PC character set, code page 437, and its Unicode characters.
//
// A PC screen cell holds one byte; the video adapter draws every byte as a
// picture, so 0x01-0x1F and 0x7F are symbols (☺ ♥ ► ↑ ⌂ ...), not control
// codes. These functions turn such bytes into Unicode text for screen dumps
// and logs, and back.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace pc {

// The Unicode character of a code: 0x00 is U+0000, 0xFF the no-break space
// U+00A0, every other code the symbol the adapter shows for it.
char32_t Cp437ToUnicode(uint8_t code);

// The UTF-8 text of a code's character, for showing a screen as text: code 0,
// which a cleared screen is full of, gives a plain space like 0x20.
std::string Cp437ToUtf8(uint8_t code);

// Cp437ToUtf8 of every byte of a code page 437 string.
std::string Cp437StringToUtf8(std::string_view cp437);

// The code whose character is `character`, or -1 when code page 437 has none.
// U+0000 gives 0, U+0020 gives 0x20.
int Utf8ToCp437(char32_t character);

}  // namespace pc
