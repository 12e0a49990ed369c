/*
 * Checks, mostly by tables, how SDL's key codes, modifiers and typed text become key strokes,
 * script names and player commands. A key press takes one of two ways: KeyForKeyDown answers for
 * keys that type no text and gives nothing for the others, whose characters go through
 * KeyForTypedCharacter. DecodeUtf8 yields characters in the form that function takes.
 * IsFullScreenToggle and PlayerKeyFor judge the same key code and modifiers on their own, apart
 * from the stroke.
 */
#include "host/sdl/key_mapping.h"

#include <gtest/gtest.h>

namespace host {
namespace {

// A stroke is the character code followed by the scan code, with character 0 for keys that have
// none. Shift, Ctrl and the lock keys have a scan code but enter nothing in the buffer. A name
// built from codes is in hexadecimal: Ctrl+Z is character 26 on scan code 0x2C, hence
// "scan:2C:1A", while Caps Lock has no character and stays "scan:3A".
TEST(KeyForKeyDown, KeysThatTypeNoText) {
  struct Case {
    SDL_Keycode key;
    uint16_t modifiers;
    pc::KeyStroke stroke;
    bool entersBuffer;
    const char* scriptName;
  };
  const Case cases[] = {
      {SDLK_ESCAPE, KMOD_NONE, {27, 0x01}, true, "Escape"},
      {SDLK_RETURN, KMOD_NONE, {13, 0x1C}, true, "Enter"},
      {SDLK_UP, KMOD_NONE, {0, 0x48}, true, "Up"},
      {SDLK_F1, KMOD_NONE, {0, 0x3B}, true, "F1"},
      {SDLK_F12, KMOD_NONE, {0, 0x86}, true, "F12"},
      {SDLK_RSHIFT, KMOD_NONE, {0, 0x2A}, false, "Shift"},  // one Shift to the BIOS
      {SDLK_LCTRL, KMOD_NONE, {0, 0x1D}, false, "Ctrl"},
      // Keys the script has no name for are recorded by their scan code.
      {SDLK_CAPSLOCK, KMOD_NONE, {0, 0x3A}, false, "scan:3A"},
      {SDLK_NUMLOCKCLEAR, KMOD_NONE, {0, 0x45}, false, "scan:45"},
      // Ctrl with a letter types its control code, which text input leaves out.
      {SDLK_a, KMOD_LCTRL, {1, 0x1E}, true, "scan:1E:01"},
      {SDLK_z, KMOD_RCTRL, {26, 0x2C}, true, "scan:2C:1A"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.scriptName);
    const auto key = KeyForKeyDown(c.key, c.modifiers);
    // The checks below dereference the result, so an empty one must end the test here.
    ASSERT_TRUE(key.has_value());
    EXPECT_EQ(key->press.stroke, c.stroke);
    EXPECT_EQ(key->press.entersBuffer, c.entersBuffer);
    EXPECT_EQ(key->scriptName, c.scriptName);
  }
}

// An empty result leaves the key to text input, which knows the layout: what Shift+1 types differs
// from one keyboard to another. Answering here as well would report one press twice.
TEST(KeyForKeyDown, KeysThatTypeTextComeAsText) {
  EXPECT_FALSE(KeyForKeyDown(SDLK_a, KMOD_NONE));
  EXPECT_FALSE(KeyForKeyDown(SDLK_1, KMOD_LSHIFT));
  // AltGr reported as Ctrl with Alt types a character of the layout.
  EXPECT_FALSE(KeyForKeyDown(SDLK_q, KMOD_LCTRL | KMOD_RALT));
}

// The scan code tells the key, not the character: 'A' has 0x1E here, as Ctrl+A has above. A
// character without a stroke still gets a script name, so it can be recorded.
TEST(KeyForTypedCharacter, AsciiCodePage437AndTheRest) {
  struct Case {
    char32_t character;
    pc::KeyStroke stroke;
    bool entersBuffer;
    const char* scriptName;
  };
  const Case cases[] = {
      {U'1', {'1', 0x02}, true, "1"},
      {U'0', {'0', 0x0B}, true, "0"},
      {U'A', {'A', 0x1E}, true, "A"},
      {U' ', {' ', 0x39}, true, "Space"},
      {U'~', {'~', 0x29}, true, "~"},
      // Outside ASCII: its code page 437 code with no scan code, or nothing
      // entered when it has none; recorded by scan code and character.
      {U'é', {0x82, 0}, true, "scan:00:82"},
      {U'€', {0, 0}, false, "scan:00"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "U+" << std::hex << uint32_t(c.character));
    const WindowKey key = KeyForTypedCharacter(c.character);
    EXPECT_EQ(key.press.stroke, c.stroke);
    EXPECT_EQ(key.press.entersBuffer, c.entersBuffer);
    EXPECT_EQ(key.scriptName, c.scriptName);
  }
}

// Each byte that cannot be part of a character gives its own U+FFFD, and decoding goes on at the
// next byte: E2 82 cut short gives two, and the x after a stray 80 survives.
TEST(DecodeUtf8, MalformedBytesReadAsReplacements) {
  EXPECT_EQ(DecodeUtf8("a\xC3\xA9\xE2\x82\xAC"), (std::vector<char32_t>{U'a', U'é', U'€'}));
  // Overlong, surrogate, cut short, stray continuation.
  EXPECT_EQ(DecodeUtf8("\xC0\xAF"), (std::vector<char32_t>{0xFFFD, 0xFFFD}));
  // These bytes would spell U+D800. Only the first result is checked, so the number of
  // replacements is left open here.
  EXPECT_EQ(DecodeUtf8("\xED\xA0\x80").front(), char32_t{0xFFFD});
  EXPECT_EQ(DecodeUtf8("\xE2\x82"), (std::vector<char32_t>{0xFFFD, 0xFFFD}));
  EXPECT_EQ(DecodeUtf8("\x80x"), (std::vector<char32_t>{0xFFFD, U'x'}));
}

// Either Alt key and either Enter key will do, but both parts are needed: Enter alone, Enter with
// Ctrl and Alt with a letter are all refused.
TEST(IsFullScreenToggle, OnlyAltWithEnter) {
  EXPECT_TRUE(IsFullScreenToggle(SDLK_RETURN, KMOD_LALT));
  EXPECT_TRUE(IsFullScreenToggle(SDLK_KP_ENTER, KMOD_RALT));
  EXPECT_FALSE(IsFullScreenToggle(SDLK_RETURN, KMOD_NONE));
  EXPECT_FALSE(IsFullScreenToggle(SDLK_RETURN, KMOD_LCTRL));
  EXPECT_FALSE(IsFullScreenToggle(SDLK_a, KMOD_LALT));
}

// Shift picks another command for F2, F3 and Ctrl+Z, but changes nothing for U and Ctrl+C. Ctrl
// with Alt gives kOther even where Ctrl alone has a command, because AltGr can be reported that
// way and is then typing a character. Keys without a command also give kOther.
TEST(PlayerKeyFor, ThePlayersKeysWithTheirModifiers) {
  using player::PlayerKey;
  struct Case {
    const char* name;
    SDL_Keycode key;
    uint16_t modifiers;
    PlayerKey playerKey;
  };
  const Case cases[] = {
      {"F2", SDLK_F2, KMOD_NONE, PlayerKey::kNewBoard},
      {"F3", SDLK_F3, KMOD_NONE, PlayerKey::kSameBoard},
      {"Shift+F2", SDLK_F2, KMOD_LSHIFT, PlayerKey::kNewBoardAtPrompt},
      {"Shift+F3", SDLK_F3, KMOD_RSHIFT, PlayerKey::kSameBoardAtPrompt},
      {"Ctrl+C", SDLK_c, KMOD_LCTRL, PlayerKey::kCopyLink},
      {"Ctrl+Shift+C", SDLK_c, KMOD_RCTRL | KMOD_LSHIFT, PlayerKey::kCopyLink},
      {"c", SDLK_c, KMOD_NONE, PlayerKey::kLetterC},
      {"Alt+C", SDLK_c, KMOD_LALT, PlayerKey::kOther},
      {"Ctrl+Alt+C", SDLK_c, KMOD_LCTRL | KMOD_LALT, PlayerKey::kOther},
      {"u", SDLK_u, KMOD_NONE, PlayerKey::kUndo},
      {"Shift+U", SDLK_u, KMOD_LSHIFT, PlayerKey::kUndo},
      {"Ctrl+U", SDLK_u, KMOD_LCTRL, PlayerKey::kOther},
      {"Ctrl+Z", SDLK_z, KMOD_LCTRL, PlayerKey::kUndo},
      {"Ctrl+Shift+Z", SDLK_z, KMOD_RCTRL | KMOD_LSHIFT, PlayerKey::kRedo},
      {"z", SDLK_z, KMOD_NONE, PlayerKey::kOther},
      {"Ctrl+Alt+Z", SDLK_z, KMOD_LCTRL | KMOD_LALT, PlayerKey::kOther},
      {"Ctrl+Y", SDLK_y, KMOD_LCTRL, PlayerKey::kRedo},
      {"y", SDLK_y, KMOD_NONE, PlayerKey::kOther},
      {"Space", SDLK_SPACE, KMOD_NONE, PlayerKey::kButton},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(PlayerKeyFor(c.key, c.modifiers), c.playerKey);
  }
}

}  // namespace
}  // namespace host
