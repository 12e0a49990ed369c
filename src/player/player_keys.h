// The keys a player has beyond the game's own, and what each does where: one
// table for the window, the page, the help panel, --help, the man page and
// the README.
//
// The game reads only "1" and "0" at its prompt, Escape while playing and any
// key at its waits; every key that the table below does not take reaches the
// game as it always has.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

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
  kLetterD,            // D, d
  kLetterS,            // S, s
  kSavePicture,        // F12
  kSaveGame,           // Shift+F12
  kUndo,               // U, u, Ctrl+Z
  kRedo,               // Ctrl+Y, Ctrl+Shift+Z (R, r is kLetterR)
  kLetterC,            // C, c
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
  // The PC starts again at the daily board's clock of today, the mode
  // prompt left to the player.
  kDailyBoard,
  kCopyShareText,  // a daily game's line to share, with its link, to the clipboard
  kSavePicture,    // the game's picture as a PNG in the pictures folder
  kSaveGif,        // the game so far as an animated GIF there
  // The game played again on a fresh machine without its last counted
  // click, or with the click taken back last; at the closing notice after
  // Escape, the game as it was before that key.
  kUndo,
  kRedo,
  // The game kept from the last run played again to where it was.
  kContinue,
};

struct KeySituation {
  game::Phase phase = game::Phase::kStarting;
  bool pointerShown = false;
  bool helpShown = false;
  // The game has ended and its closing notice stays until the player says
  // what next: N, R, or any other key to close.
  bool afterRun = false;
  // The game was ended with Escape (its summary or its closing notice).
  bool quit = false;
  // A game kept from the last run is offered, until the player's first key.
  bool gameToContinue = false;
};

KeyAction ActionFor(PlayerKey key, const KeySituation& situation);

// One row of the keys list: the one home of what a player is told about a
// key, in every form the program and its documents show it. The help panel,
// --help, the page's help and buttons, the man page and the README all list
// these rows (tools/doc_lists, src/host/web/page_facts.cpp): a key added here
// shows in all of them.
struct KeyHelp {
  // As the help panel and --help name them, short: "F1 ?".
  std::string_view keys;
  // As the documents name them: "F1 or ?".
  std::string_view names;
  // The fewest words, for the help panel's packed lines.
  std::string_view brief;
  // What they do, in a line of at most 40 columns with `keys`: --help and
  // the page's help.
  std::string_view what;
  // The whole story, for the man page and the README: sentences, `code` in
  // backquotes.
  std::string_view about;
  // What the keys do while the game plays (the page's buttons are labelled
  // by the first key of the first row of their action).
  KeyAction action;
  // The page has these keys too; the rest are the window's own.
  bool onPage;
};
std::span<const KeyHelp> KeysHelp();

// The help panel, 40 columns by at most 25 rows, UTF-8: how to play, then
// the keys of KeysHelp packed into lines. The line that is exactly kCoinRow
// is where the eight coins stand, in their order, three rows high.
inline constexpr std::string_view kCoinRow = "{coins}";
inline constexpr int kCoinRowLines = 3;
std::vector<std::string> HelpLines();

// The numbers of PlayerKey and KeyAction by name ("kHelp"), in order: for
// the page, which speaks to the table in these numbers.
struct EnumName {
  int value;
  std::string_view name;
};
std::span<const EnumName> PlayerKeyNames();
std::span<const EnumName> KeyActionNames();

}  // namespace player
