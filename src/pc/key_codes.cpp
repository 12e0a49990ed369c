/*
 * Turns characters, key names and scan-code texts into key presses, and a press back into scan
 * text. One constant table pairs the plain and shifted characters of a key with its scan code, the
 * other maps names to whole presses. KeyForCharacter and KeyForName search one table each.
 * KeyForScanForm and ScanForm both rest on EntersNothing and UnshiftedCharacter, so a character
 * code the writer leaves out is the one the reader fills in. No state is kept between calls.
 */
#include "pc/key_codes.h"

#include <array>
#include <charconv>
#include <cstdint>
#include <cstdio>

namespace pc {

namespace {

struct CharacterKey {
  char plain;
  char shifted;
  uint8_t scan;
};

// The main block of a US keyboard.
// clang-format off
constexpr std::array<CharacterKey, 48> kCharacterKeys = {{
    {'`', '~', 0x29},  {'1', '!', 0x02}, {'2', '@', 0x03},  {'3', '#', 0x04}, {'4', '$', 0x05},
    {'5', '%', 0x06},  {'6', '^', 0x07}, {'7', '&', 0x08},  {'8', '*', 0x09}, {'9', '(', 0x0A},
    {'0', ')', 0x0B},  {'-', '_', 0x0C}, {'=', '+', 0x0D},  {'q', 'Q', 0x10}, {'w', 'W', 0x11},
    {'e', 'E', 0x12},  {'r', 'R', 0x13}, {'t', 'T', 0x14},  {'y', 'Y', 0x15}, {'u', 'U', 0x16},
    {'i', 'I', 0x17},  {'o', 'O', 0x18}, {'p', 'P', 0x19},  {'[', '{', 0x1A}, {']', '}', 0x1B},
    {'a', 'A', 0x1E},  {'s', 'S', 0x1F}, {'d', 'D', 0x20},  {'f', 'F', 0x21}, {'g', 'G', 0x22},
    {'h', 'H', 0x23},  {'j', 'J', 0x24}, {'k', 'K', 0x25},  {'l', 'L', 0x26}, {';', ':', 0x27},
    {'\'', '"', 0x28}, {'\\', '|', 0x2B}, {'z', 'Z', 0x2C}, {'x', 'X', 0x2D}, {'c', 'C', 0x2E},
    {'v', 'V', 0x2F},  {'b', 'B', 0x30}, {'n', 'N', 0x31},  {'m', 'M', 0x32}, {',', '<', 0x33},
    {'.', '>', 0x34},  {'/', '?', 0x35}, {' ', ' ', 0x39},
}};
// clang-format on

struct NamedKey {
  std::string_view name;
  KeyPress press;
};

constexpr KeyPress Typed(uint8_t character, uint8_t scan) { return {{character, scan}, true}; }
// In the BIOS buffer a character code of 0 tells the program to look at the scan code instead.
constexpr KeyPress Extended(uint8_t scan) { return {{0, scan}, true}; }
constexpr KeyPress ShiftFlag(uint8_t scan) { return {{0, scan}, false}; }

// clang-format off
constexpr std::array<NamedKey, 30> kNamedKeys = {{
    {"Escape", Typed(27, 0x01)},  {"Enter", Typed(13, 0x1C)},     {"Space", Typed(' ', 0x39)},
    {"Tab", Typed(9, 0x0F)},      {"Backspace", Typed(8, 0x0E)},  {"Up", Extended(0x48)},
    {"Down", Extended(0x50)},     {"Left", Extended(0x4B)},       {"Right", Extended(0x4D)},
    {"Home", Extended(0x47)},     {"End", Extended(0x4F)},        {"PageUp", Extended(0x49)},
    {"PageDown", Extended(0x51)}, {"Insert", Extended(0x52)},     {"Delete", Extended(0x53)},
    {"F1", Extended(0x3B)},       {"F2", Extended(0x3C)},         {"F3", Extended(0x3D)},
    {"F4", Extended(0x3E)},       {"F5", Extended(0x3F)},         {"F6", Extended(0x40)},
    {"F7", Extended(0x41)},       {"F8", Extended(0x42)},         {"F9", Extended(0x43)},
    {"F10", Extended(0x44)},      {"F11", Extended(0x85)},        {"F12", Extended(0x86)},
    {"Shift", ShiftFlag(0x2A)},   {"Ctrl", ShiftFlag(0x1D)},      {"Alt", ShiftFlag(0x38)},
}};
// clang-format on

constexpr std::string_view kScanPrefix = "scan:";

// The keys that change the shift flags only, and "no key".
constexpr std::array<uint8_t, 8> kEntersNothing = {0x00, 0x2A, 0x36, 0x1D, 0x38, 0x3A, 0x45, 0x46};

bool EntersNothing(uint8_t scan) {
  for (const uint8_t none : kEntersNothing) {
    if (none == scan) return true;
  }
  return false;
}

// What the key types without Shift: 0 for a key with no character.
uint8_t UnshiftedCharacter(uint8_t scan) {
  for (const CharacterKey& key : kCharacterKeys) {
    if (key.scan == scan) return static_cast<uint8_t>(key.plain);
  }
  // Cursor and function keys match here with their own 0, the same answer as a scan code found in
  // neither table.
  for (const NamedKey& key : kNamedKeys) {
    if (key.press.entersBuffer && key.press.stroke.scan == scan) return key.press.stroke.character;
  }
  return 0;
}

std::optional<uint8_t> HexByte(std::string_view digits) {
  // The length check comes first because the parse below reads exactly two characters.
  if (digits.size() != 2) return std::nullopt;
  uint8_t value = 0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + 2, value, 16);
  // from_chars stops at the first character that is no hex digit and still reports success: "1G"
  // parses as 1 with the end one short, so the end must be checked too.
  if (error != std::errc{} || end != digits.data() + 2) return std::nullopt;
  return value;
}

std::string Hex(uint8_t value) {
  char digits[3];
  std::snprintf(digits, sizeof digits, "%02X", value);
  return digits;
}

}  // namespace

std::optional<KeyPress> KeyForScanForm(std::string_view text) {
  if (text.substr(0, kScanPrefix.size()) != kScanPrefix) return std::nullopt;
  text.remove_prefix(kScanPrefix.size());
  // With fewer than two characters left, substr gives a shorter view and HexByte refuses it, so
  // from here on the text holds at least two.
  const auto scan = HexByte(text.substr(0, 2));
  if (!scan) return std::nullopt;
  if (text.size() == 2) {
    if (EntersNothing(*scan)) return ShiftFlag(*scan);
    return Typed(UnshiftedCharacter(*scan), *scan);
  }
  // The length is neither below two nor two here, so a third character exists.
  if (text[2] != ':') return std::nullopt;
  // Anything but exactly two digits after the colon fails, including nothing at all, as in
  // "scan:1E:".
  const auto character = HexByte(text.substr(3));
  if (!character) return std::nullopt;
  // An explicit character code enters the buffer even with a scan code that enters nothing alone,
  // such as 00 or 2A.
  return Typed(*character, *scan);
}

std::string ScanForm(const KeyPress& press) {
  const uint8_t scan = press.stroke.scan;
  // A scan code outside the list would read back as a key that types, so it is written as 00.
  if (!press.entersBuffer) {
    // Every press that enters nothing does the same: only the count of
    // presses changes.
    return std::string(kScanPrefix) + Hex(EntersNothing(scan) ? scan : 0);
  }
  std::string form = std::string(kScanPrefix) + Hex(scan);
  // The character code is left out only when reading the short form restores it: scan 1E with 'a'
  // gives "scan:1E", with 'A' "scan:1E:41". A scan code that enters nothing alone needs it even
  // when it is 0, as in "scan:2A:00".
  if (EntersNothing(scan) || press.stroke.character != UnshiftedCharacter(scan)) {
    // Appended piece by piece: g++ 12 at -O3 takes the temporary of
    // ":" + Hex(...) for an overlapping copy (-Wrestrict).
    form += ':';
    form += Hex(press.stroke.character);
  }
  return form;
}

std::optional<KeyPress> KeyForCharacter(char character) {
  for (const CharacterKey& key : kCharacterKeys) {
    if (key.plain == character || key.shifted == character) {
      // The character is kept as given, so 'a' and 'A' share scan code 1E and differ only in the
      // character code.
      return Typed(static_cast<uint8_t>(character), key.scan);
    }
  }
  return std::nullopt;
}

std::optional<KeyPress> KeyForName(std::string_view name) {
  for (const NamedKey& key : kNamedKeys) {
    // Names match exactly, case included: "enter" finds nothing.
    if (key.name == name) return key.press;
  }
  return std::nullopt;
}

}  // namespace pc
