#include "host/common/printable.h"

#include <cstdint>
#include <cstdio>

namespace host {

namespace {

// The length of the UTF-8 character at `at`, or 0 when the bytes there are
// not one; `code` gets its code point.
size_t CharacterAt(std::string_view text, size_t at, uint32_t& code) {
  const auto byte = [&](size_t i) { return static_cast<uint8_t>(text[i]); };
  const uint8_t lead = byte(at);
  size_t length = 0;
  uint32_t least = 0;
  if (lead < 0x80) {
    code = lead;
    return 1;
  } else if ((lead & 0xE0) == 0xC0) {
    length = 2;
    code = lead & 0x1F;
    least = 0x80;
  } else if ((lead & 0xF0) == 0xE0) {
    length = 3;
    code = lead & 0x0F;
    least = 0x800;
  } else if ((lead & 0xF8) == 0xF0) {
    length = 4;
    code = lead & 0x07;
    least = 0x10000;
  } else {
    return 0;
  }
  if (at + length > text.size()) return 0;
  for (size_t i = 1; i < length; ++i) {
    if ((byte(at + i) & 0xC0) != 0x80) return 0;
    code = code << 6 | (byte(at + i) & 0x3F);
  }
  // Over-long forms, surrogates and code points past Unicode's last.
  if (code < least || (code >= 0xD800 && code <= 0xDFFF) || code > 0x10FFFF) return 0;
  return length;
}

// C0 and C1 controls, and the invisible characters that would hide or
// reorder what a message shows: the byte-order mark, zero-width spaces and
// joiners, and the marks that turn text right to left.
bool IsControl(uint32_t code) {
  return code < 0x20 || (code >= 0x7F && code <= 0x9F) || code == 0xFEFF ||
         (code >= 0x200B && code <= 0x200F) || (code >= 0x202A && code <= 0x202E) ||
         (code >= 0x2066 && code <= 0x2069);
}

void Escape(std::string_view bytes, std::string& out) {
  for (const char c : bytes) {
    char escaped[5];
    std::snprintf(escaped, sizeof escaped, "\\x%02X",
                  static_cast<unsigned>(static_cast<uint8_t>(c)));
    out += escaped;
  }
}

std::string Shown(std::string_view text, size_t limit_chars) {
  std::string out;
  size_t at = 0;
  size_t shown = 0;
  while (at < text.size()) {
    if (shown == limit_chars) return out + "...";
    uint32_t code = 0;
    const size_t length = CharacterAt(text, at, code);
    if (length == 0) {
      Escape(text.substr(at, 1), out);
      ++at;
    } else {
      if (IsControl(code)) {
        Escape(text.substr(at, length), out);
      } else {
        out += text.substr(at, length);
      }
      at += length;
    }
    ++shown;
  }
  return out;
}

}  // namespace

std::string Printable(std::string_view text) { return Shown(text, std::string_view::npos); }

std::string Quoted(std::string_view word) { return Shown(word, kQuotedWord_chars); }

}  // namespace host
