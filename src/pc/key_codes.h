// What each key puts into the BIOS keyboard buffer on a US keyboard: the
// table every host uses to turn its own key events into keystrokes.
#pragma once

#include <optional>
#include <string>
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

// Any key by its scan code, in the form "scan:SS" or "scan:SS:CC", two
// hexadecimal digits each:
//  - "scan:SS" is the key with scan code SS as it types on a US keyboard
//    without Shift: "scan:1E" is a, "scan:1C" Enter, "scan:3B" F1. The keys
//    that only change the shift flags (2A and 36 Shift, 1D Ctrl, 38 Alt,
//    3A Caps Lock, 45 Num Lock, 46 Scroll Lock) enter nothing, nor does
//    "scan:00", a press of no key; any other key enters character code 0.
//  - "scan:SS:CC" enters character code CC with scan code SS: Ctrl+A is
//    "scan:1E:01", a code page 437 character typed with no key of its own
//    "scan:00:82".
// None when the text is not of that form.
std::optional<KeyPress> KeyForScanForm(std::string_view text);

// The shortest scan form that gives the same press.
std::string ScanForm(const KeyPress& press);

}  // namespace pc
