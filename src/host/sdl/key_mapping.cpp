#include "host/sdl/key_mapping.h"

#include <array>

#include "pc/cp437.h"

namespace host {

namespace {

struct NamedKeyDown {
  SDL_Keycode key;
  std::string_view name;
};

// Keys that type no text, by the names the script knows them by. The two
// Shift, Ctrl and Alt keys of each side are one key each to the BIOS buffer,
// which never sees them.
// clang-format off
constexpr std::array<NamedKeyDown, 33> kNamedKeyDowns = {{
    {SDLK_ESCAPE, "Escape"},  {SDLK_RETURN, "Enter"},      {SDLK_KP_ENTER, "Enter"},
    {SDLK_TAB, "Tab"},        {SDLK_BACKSPACE, "Backspace"}, {SDLK_UP, "Up"},
    {SDLK_DOWN, "Down"},      {SDLK_LEFT, "Left"},         {SDLK_RIGHT, "Right"},
    {SDLK_HOME, "Home"},      {SDLK_END, "End"},           {SDLK_PAGEUP, "PageUp"},
    {SDLK_PAGEDOWN, "PageDown"}, {SDLK_INSERT, "Insert"},  {SDLK_DELETE, "Delete"},
    {SDLK_F1, "F1"},          {SDLK_F2, "F2"},             {SDLK_F3, "F3"},
    {SDLK_F4, "F4"},          {SDLK_F5, "F5"},             {SDLK_F6, "F6"},
    {SDLK_F7, "F7"},          {SDLK_F8, "F8"},             {SDLK_F9, "F9"},
    {SDLK_F10, "F10"},        {SDLK_F11, "F11"},           {SDLK_F12, "F12"},
    {SDLK_LSHIFT, "Shift"},   {SDLK_RSHIFT, "Shift"},      {SDLK_LCTRL, "Ctrl"},
    {SDLK_RCTRL, "Ctrl"},     {SDLK_LALT, "Alt"},          {SDLK_RALT, "Alt"},
}};
// clang-format on

// The lock keys change the shift flags only, as Shift does.
constexpr std::array<std::pair<SDL_Keycode, uint8_t>, 3> kLockKeys = {{
    {SDLK_CAPSLOCK, 0x3A},
    {SDLK_NUMLOCKCLEAR, 0x45},
    {SDLK_SCROLLLOCK, 0x46},
}};

// A key the script has no name for is recorded by its scan code and the
// character it enters, so the recording replays the very keystroke.
WindowKey Unnamed(pc::KeyPress press) { return {press, pc::ScanForm(press)}; }

// Ctrl without Alt or the system key (Shift allowed).
bool CtrlAlone(uint16_t modifiers) {
  return (modifiers & KMOD_CTRL) != 0 && (modifiers & (KMOD_ALT | KMOD_GUI)) == 0;
}

}  // namespace

std::optional<WindowKey> KeyForKeyDown(SDL_Keycode key, uint16_t modifiers) {
  for (const NamedKeyDown& named : kNamedKeyDowns) {
    if (named.key == key) return WindowKey{*pc::KeyForName(named.name), std::string(named.name)};
  }
  for (const auto& [lock, scan] : kLockKeys) {
    if (lock == key) return Unnamed({{0, scan}, false});
  }
  // Ctrl with a letter types the control code of the letter (Ctrl+A is 1),
  // which SDL's text input leaves out. AltGr, which some layouts report as
  // Ctrl with Alt, types text instead.
  const bool ctrl = (modifiers & KMOD_CTRL) != 0;
  const bool alt = (modifiers & (KMOD_ALT | KMOD_MODE)) != 0;
  if (ctrl && !alt && key >= SDLK_a && key <= SDLK_z) {
    const auto letter = pc::KeyForCharacter(static_cast<char>(key));
    return Unnamed({{static_cast<uint8_t>(key - SDLK_a + 1), letter->stroke.scan}, true});
  }
  return std::nullopt;
}

WindowKey KeyForTypedCharacter(char32_t character) {
  if (character >= 0x20 && character < 0x7F) {
    const char ascii = static_cast<char>(character);
    const auto press = pc::KeyForCharacter(ascii);
    // A blank on its own would be lost at the end of a script line.
    return {*press, ascii == ' ' ? "Space" : std::string(1, ascii)};
  }
  const int code = pc::Utf8ToCp437(character);
  if (code > 0) return Unnamed({{static_cast<uint8_t>(code), 0}, true});
  return Unnamed({{0, 0}, false});
}

std::vector<char32_t> DecodeUtf8(std::string_view text) {
  constexpr char32_t kReplacement = 0xFFFD;
  std::vector<char32_t> characters;
  size_t i = 0;
  while (i < text.size()) {
    const auto lead = static_cast<unsigned char>(text[i]);
    int length = 0;
    char32_t value = 0;
    if (lead < 0x80) {
      length = 1;
      value = lead;
    } else if ((lead & 0xE0) == 0xC0) {
      length = 2;
      value = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
      length = 3;
      value = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
      length = 4;
      value = lead & 0x07;
    }
    bool valid = length > 0 && i + length <= text.size();
    for (int k = 1; valid && k < length; ++k) {
      const auto next = static_cast<unsigned char>(text[i + k]);
      valid = (next & 0xC0) == 0x80;
      value = (value << 6) | (next & 0x3F);
    }
    constexpr std::array<char32_t, 5> kSmallest = {0, 0, 0x80, 0x800, 0x10000};
    if (valid &&
        (value < kSmallest[length] || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF))) {
      valid = false;
    }
    if (valid) {
      characters.push_back(value);
      i += length;
    } else {
      characters.push_back(kReplacement);
      i += 1;
    }
  }
  return characters;
}

bool IsFullScreenToggle(SDL_Keycode key, uint16_t modifiers) {
  return (key == SDLK_RETURN || key == SDLK_KP_ENTER) && (modifiers & KMOD_ALT) != 0;
}

player::PlayerKey PlayerKeyFor(SDL_Keycode key, uint16_t modifiers) {
  using player::PlayerKey;
  if (IsFullScreenToggle(key, modifiers) || key == SDLK_F11) return PlayerKey::kFullScreen;
  // With Ctrl, Alt or the system key a key is a shortcut of someone else's.
  const bool plain = (modifiers & (KMOD_CTRL | KMOD_ALT | KMOD_GUI)) == 0;
  switch (key) {
    case SDLK_F1:
      return PlayerKey::kHelp;
    // With Shift the new game stops at the mode prompt.
    case SDLK_F2:
      return (modifiers & KMOD_SHIFT) != 0 ? PlayerKey::kNewBoardAtPrompt : PlayerKey::kNewBoard;
    case SDLK_F3:
      return (modifiers & KMOD_SHIFT) != 0 ? PlayerKey::kSameBoardAtPrompt : PlayerKey::kSameBoard;
    // Alt+F4 closes the window.
    case SDLK_F4:
      return plain ? PlayerKey::kStatistics : PlayerKey::kOther;
    case SDLK_F5:
      return PlayerKey::kPlain;
    case SDLK_F6:
      return PlayerKey::kMarks;
    case SDLK_UP:
      return PlayerKey::kUp;
    case SDLK_DOWN:
      return PlayerKey::kDown;
    case SDLK_LEFT:
      return PlayerKey::kLeft;
    case SDLK_RIGHT:
      return PlayerKey::kRight;
    case SDLK_SPACE:
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      return plain ? PlayerKey::kButton : PlayerKey::kOther;
    case SDLK_h:
      return plain ? PlayerKey::kHint : PlayerKey::kOther;
    case SDLK_n:
      return plain ? PlayerKey::kLetterN : PlayerKey::kOther;
    case SDLK_r:
      return plain ? PlayerKey::kLetterR : PlayerKey::kOther;
    case SDLK_d:
      return plain ? PlayerKey::kLetterD : PlayerKey::kOther;
    case SDLK_s:
      return plain ? PlayerKey::kLetterS : PlayerKey::kOther;
    case SDLK_F12:
      return (modifiers & KMOD_SHIFT) != 0 ? PlayerKey::kSaveGame : PlayerKey::kSavePicture;
    case SDLK_c:
      if (CtrlAlone(modifiers)) return PlayerKey::kCopyLink;
      return plain ? PlayerKey::kLetterC : PlayerKey::kOther;
    case SDLK_u:
      return plain ? PlayerKey::kUndo : PlayerKey::kOther;
    case SDLK_z:
      if (!CtrlAlone(modifiers)) return PlayerKey::kOther;
      return (modifiers & KMOD_SHIFT) != 0 ? PlayerKey::kRedo : PlayerKey::kUndo;
    case SDLK_y:
      return CtrlAlone(modifiers) ? PlayerKey::kRedo : PlayerKey::kOther;
    default:
      return PlayerKey::kOther;
  }
}

player::PlayerKey PlayerKeyForText(char32_t character) {
  return character == U'?' ? player::PlayerKey::kHelp : player::PlayerKey::kOther;
}

bool TypesText(SDL_Keycode key, uint16_t modifiers) {
  if ((modifiers & (KMOD_CTRL | KMOD_GUI)) != 0) return false;
  return key >= SDLK_SPACE && key < SDLK_DELETE;
}

}  // namespace host
