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

// Each player key and each action once, with the name the page knows it by
// ("help" for kHelp): the two enumerations and PlayerKeyNames and
// KeyActionNames are made from these lists. The page numbers them as they
// stand: new ones go at the end. A player key's third field: the keys that
// make it on the page, by the browser's names (KeyboardEvent.key) apart by
// spaces, a letter for both its cases and Space for the space bar. The
// comments name the keys with Ctrl or Alt, which the page reads itself, and
// the window's own.
#define TESSARO_PLAYER_KEYS(KEY)                                               \
  KEY(kHelp, help, "F1 ?")                                                     \
  KEY(kNewBoard, newBoard, "F2")                                               \
  KEY(kSameBoard, sameBoard, "F3")                                             \
  KEY(kLetterN, letterN, "N")                                                  \
  KEY(kLetterR, letterR, "R")                                                  \
  KEY(kUp, up, "ArrowUp")                                                      \
  KEY(kDown, down, "ArrowDown")                                                \
  KEY(kLeft, left, "ArrowLeft")                                                \
  KEY(kRight, right, "ArrowRight")                                             \
  KEY(kButton, button, "Space Enter")                                          \
  KEY(kHint, hint, "H")                                                        \
  KEY(kPlain, plain, "F5")                                                     \
  KEY(kMarks, marks, "F6")                                                     \
  KEY(kFullScreen, fullScreen, "F11") /* Alt+Enter */                          \
  KEY(kOther, other, "")                                                       \
  KEY(kNewBoardAtPrompt, newBoardAtPrompt, "")   /* the window's Shift+F2 */   \
  KEY(kSameBoardAtPrompt, sameBoardAtPrompt, "") /* the window's Shift+F3 */   \
  KEY(kCopyLink, copyLink, "")                   /* the window's Ctrl+C */     \
  KEY(kStatistics, statistics, "F4")             /* not with Ctrl or Alt */    \
  KEY(kLetterD, letterD, "D")                                                  \
  KEY(kLetterS, letterS, "S")                                                  \
  KEY(kSavePicture, savePicture, "") /* the window's F12 */                    \
  KEY(kSaveGame, saveGame, "")       /* the window's Shift+F12 */              \
  KEY(kUndo, undo, "U")              /* Ctrl+Z */                              \
  KEY(kRedo, redo, "")               /* Ctrl+Y, Ctrl+Shift+Z; R is kLetterR */ \
  KEY(kLetterC, letterC, "C")

#define TESSARO_KEY_ACTIONS(ACTION)                                                     \
  /* the key goes to the game's keyboard as it is */                                    \
  ACTION(kToGame, toGame)                                                               \
  ACTION(kShowHelp, showHelp)                                                           \
  ACTION(kCloseHelp, closeHelp)                                                         \
  /* The PC starts again, at the time of day now or at the clock of this game, and the  \
     window answers the mode prompt as it was answered last. */                         \
  ACTION(kNewBoard, newBoard)                                                           \
  ACTION(kSameBoard, sameBoard)                                                         \
  ACTION(kMovePointer, movePointer)                                                     \
  /* the mouse button, held while the key is held */                                    \
  ACTION(kButton, button)                                                               \
  ACTION(kHint, hint)                                                                   \
  ACTION(kTogglePlain, togglePlain)                                                     \
  ACTION(kToggleMarks, toggleMarks)                                                     \
  ACTION(kToggleFullScreen, toggleFullScreen)                                           \
  /* the run is over and the player is done: close the window */                        \
  ACTION(kClose, close)                                                                 \
  /* taken, and nothing happens */                                                      \
  ACTION(kNothing, nothing)                                                             \
  /* as kNewBoard and kSameBoard, the mode prompt left to the player */                 \
  ACTION(kNewBoardAtPrompt, newBoardAtPrompt)                                           \
  ACTION(kSameBoardAtPrompt, sameBoardAtPrompt)                                         \
  /* the board's replay link to the clipboard */                                        \
  ACTION(kCopyLink, copyLink)                                                           \
  /* the statistics panel, closed as the help is */                                     \
  ACTION(kShowStatistics, showStatistics)                                               \
  /* The PC starts again at the daily board's clock of today, the mode prompt left to   \
     the player. */                                                                     \
  ACTION(kDailyBoard, dailyBoard)                                                       \
  /* a daily game's line to share, with its link, to the clipboard */                   \
  ACTION(kCopyShareText, copyShareText)                                                 \
  /* the game's picture as a PNG in the pictures folder, the game so far as an animated \
     GIF there */                                                                       \
  ACTION(kSavePicture, savePicture)                                                     \
  ACTION(kSaveGif, saveGif)                                                             \
  /* The game played again on a fresh machine without its last counted click, or with   \
     the click taken back last; at the closing notice after Escape, the game as it was  \
     before that key. */                                                                \
  ACTION(kUndo, undo)                                                                   \
  ACTION(kRedo, redo)                                                                   \
  /* The game kept from the last run played again to where it was. */                   \
  ACTION(kContinue, continue)

#define TESSARO_KEY_ENUMERATOR(enumerator, name, browserKeys) enumerator,
#define TESSARO_ACTION_ENUMERATOR(enumerator, name) enumerator,
enum class PlayerKey : uint8_t { TESSARO_PLAYER_KEYS(TESSARO_KEY_ENUMERATOR) };
enum class KeyAction : uint8_t { TESSARO_KEY_ACTIONS(TESSARO_ACTION_ENUMERATOR) };
#undef TESSARO_KEY_ENUMERATOR
#undef TESSARO_ACTION_ENUMERATOR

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

// The browser's names of the keys that make `key` on the page, as the table
// above has them ("F1 ?", "Space Enter", "N"); empty for none.
std::string_view BrowserKeys(PlayerKey key);

}  // namespace player
