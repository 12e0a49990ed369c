// The window's key events as BIOS keystrokes.
//
// Printable characters come from SDL's text input, so they are what the
// keyboard layout in force types; the keys that type nothing (Escape, Enter,
// the arrows, the function keys, Shift, Ctrl, Alt ...) come from key-down
// events. Each keystroke carries the name a recorded script gives it.
#pragma once

#include <SDL_keycode.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "pc/key_codes.h"
#include "player/player_keys.h"

namespace host {

struct WindowKey {
  pc::KeyPress press;
  // The script's name for the key: a printable ASCII character, a name from
  // the script's list, or its scan form (pc::ScanForm).
  std::string scriptName;
};

// A key-down that types no text: nothing for a key that types text (its
// character comes as text input) or that the machine has no key for.
std::optional<WindowKey> KeyForKeyDown(SDL_Keycode key, uint16_t modifiers);

// One typed character. Every character is a key press; outside ASCII it
// enters the buffer as its code page 437 code with scan code 0 when it has
// one, and enters nothing when it has none.
WindowKey KeyForTypedCharacter(char32_t character);

// The characters of SDL's UTF-8 text; a malformed byte reads as U+FFFD.
std::vector<char32_t> DecodeUtf8(std::string_view text);

// Alt+Enter is the window's own: it toggles full screen.
bool IsFullScreenToggle(SDL_Keycode key, uint16_t modifiers);

// The player's key a key-down is (player/player_keys.h), kOther for the
// rest. Letters follow the keyboard layout; "?" is a character on every
// layout and comes as text (PlayerKeyForText).
player::PlayerKey PlayerKeyFor(SDL_Keycode key, uint16_t modifiers);
player::PlayerKey PlayerKeyForText(char32_t character);

// The key types text: its character comes as text input after the key-down.
bool TypesText(SDL_Keycode key, uint16_t modifiers);

}  // namespace host
