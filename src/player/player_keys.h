// The keys a player has beyond the game's own, and what each does where: one
// table for the window, the page, the help panel and --help.
//
// The game reads only "1" and "0" at its prompt, Escape while playing and any
// key at its waits; every key that the table below does not take reaches the
// game as it always has.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "game/game_view.h"

namespace player {

enum class PlayerKey : uint8_t {
  kHelp,       // F1, ?
  kNewBoard,   // F2
  kSameBoard,  // F3
  kLetterN,    // N, n
  kLetterR,    // R, r
  kUp,         // the arrow keys
  kDown,
  kLeft,
  kRight,
  kButton,      // Space, Enter
  kHint,        // H, h
  kPlain,       // F5
  kMarks,       // F6
  kFullScreen,  // Alt+Enter, F11
  kOther,
  // The page numbers the keys above as they stand: new ones come after.
  kNewBoardAtPrompt,   // Shift+F2
  kSameBoardAtPrompt,  // Shift+F3
  kCopyLink,           // Ctrl+C
  kStatistics,         // F4
};

enum class KeyAction : uint8_t {
  kToGame,  // the key goes to the game's keyboard as it is
  kShowHelp,
  kCloseHelp,
  // The PC starts again, at the time of day now or at the clock of this
  // game, and the window answers the mode prompt as it was answered last.
  kNewBoard,
  kSameBoard,
  kMovePointer,
  kButton,  // the mouse button, held while the key is held
  kHint,
  kTogglePlain,
  kToggleMarks,
  kToggleFullScreen,
  kClose,    // the run is over and the player is done: close the window
  kNothing,  // taken, and nothing happens
  // The page numbers the actions above as they stand: new ones come after.
  kNewBoardAtPrompt,   // as kNewBoard, the mode prompt left to the player
  kSameBoardAtPrompt,  // as kSameBoard, likewise
  kCopyLink,           // the board's replay link to the clipboard
  kShowStatistics,     // the statistics panel, closed as the help is
};

struct KeySituation {
  game::Phase phase = game::Phase::kStarting;
  bool pointerShown = false;
  bool helpShown = false;
  // The game has ended and its closing notice stays until the player says
  // what next: N, R, or any other key to close.
  bool afterRun = false;
};

KeyAction ActionFor(PlayerKey key, const KeySituation& situation);

// One line of the keys list: the keys as a player types them, and what they
// do, short enough for the help panel's 40 columns.
struct KeyHelp {
  std::string_view keys;
  std::string_view what;
};
std::span<const KeyHelp> KeysHelp();

// The help panel, 40 columns by at most 25 rows, UTF-8. The line that is
// exactly kCoinRow is where the eight coins stand, in their order.
inline constexpr std::string_view kCoinRow = "{coins}";
std::span<const std::string_view> HelpLines();

}  // namespace player
