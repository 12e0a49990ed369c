// What each key puts into the BIOS keyboard buffer on a US keyboard: the
// table every host uses to turn its own key events into keystrokes.
#pragma once

#include <optional>
#include <string_view>

#include "pc/keyboard.h"

namespace pc {

struct KeyPress {
  KeyStroke stroke;
  // Shift, Ctrl and Alt change the shift flags only.
  bool entersBuffer = true;
};

// A printable ASCII character (32..126) as typed, with the scan code of the
// key that gives it.
std::optional<KeyPress> KeyForCharacter(char character);

// A key by name: Escape, Enter, Space, Tab, Backspace, Up, Down, Left, Right,
// Home, End, PageUp, PageDown, Insert, Delete, F1 .. F12, Shift, Ctrl, Alt.
std::optional<KeyPress> KeyForName(std::string_view name);

}  // namespace pc
