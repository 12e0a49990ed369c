/*
 * Decides what a player's key does in a given situation, and holds the texts that explain the
 * keys. ActionFor tries the key in stages: help shown, the kept game's offer, the keys that mean
 * the same during and after a run, the closing notice, then the running game; a key the last stage
 * has no use for goes to the game. The help rows are a table of their own that ActionFor does not
 * read, so a changed key needs both edited. The name and browser key tables come from the header's
 * macro lists and follow them by themselves.
 */
#include "player/player_keys.h"

#include <array>
#include <optional>

#include "player/status_line.h"

namespace player {

namespace {

// The order of the rows matters: the help panel packs them as they stand, and F2 must stay ahead
// of the N R row, which has kNewBoard too, for the page to label that button F2. A row whose keys
// have different actions carries the first key's: kSavePicture for F12, not the kSaveGif of
// Shift+F12. The size is written out and must grow with each new row.
constexpr std::array<KeyHelp, 20> kKeysHelp = {{
    {"F1 ?", "F1 or ?", "help", "help (the game's clock stops)",
     "Help: the rule, the colour order in the game's own coins, the modes and the keys. The "
     "game's clock stands still while it is shown; any key closes it.",
     KeyAction::kShowHelp, true},
    {"F2", "F2", "new", "new board, in the same mode",
     "A new board: the emulated PC starts again at the time of day now. In the window the new "
     "game starts in the mode of the game it ends: the window answers the mode prompt with the "
     "key that answered the last one (at a prompt no game has answered yet, you answer it).",
     KeyAction::kNewBoard, true},
    {"F3", "F3", "same", "the same board again",
     "The same board again; in the window, in the same mode.", KeyAction::kSameBoard, true},
    {"D", "D", "daily", "at the mode prompt: today's board",
     "At the mode prompt (on the page, its Daily button): the daily board, the board of today's "
     "date, the same for every player on that date (`--daily` starts the window with it). The "
     "PC starts again on it and you answer its mode prompt; the guide gives the rule from the "
     "date to the board.",
     KeyAction::kDailyBoard, true},
    {"Shift+F2 F3", "Shift+F2, Shift+F3", "new/same, choose mode", "either, at the mode prompt",
     "Window: a new board, the same board, stopping at the mode prompt, to change the mode.",
     KeyAction::kNewBoardAtPrompt, false},
    {"F4", "F4", "statistics", "statistics (the game's clock stops)",
     "Statistics, for each mode: games played and won, the best and the median clicks over par, "
     "the current and the longest run of days with a daily win, and a plot of the last 50 "
     "finished games. The game's clock stands still while they are shown; any key closes them.",
     KeyAction::kShowStatistics, true},
    {"Ctrl+C", "Ctrl+C", "copy link", "copy the board's replay link",
     "Window: copy the board's replay link with the clicks so far, which the page plays after "
     "its address: `#g=...`, a compact code of the clock, the mode and the clicks. The status "
     "line says it was copied.",
     KeyAction::kCopyLink, false},
    {"S", "S", "share", "at a daily game's end: share text",
     "At the closing notice of a daily game (on the page, its Share result button): copy a line "
     "to share: the date, the mode, "
     "how it ended, the clicks and the par, then the game's replay link, as "
     "`Tessaro 2026-12-24 normal: won in 97 clicks (par 95) #g=...`. The status line says it "
     "was copied.",
     KeyAction::kCopyShareText, true},
    {"F12 Shift+F12", "F12, Shift+F12", "save PNG/GIF", "PNG picture, GIF of game",
     "Window: F12 saves the game's picture as a PNG, as a script's `shot` writes it; Shift+F12 "
     "saves the game so far as an animated GIF, as `--gif` writes it. They go to the pictures "
     "folder (`xdg-user-dir PICTURES`, else `~/Pictures`) under `Tessaro/`, named by the date "
     "and time; the status line says where.",
     KeyAction::kSavePicture, false},
    {"Arrows", "arrow keys", "move", "move the pointer one cell",
     "While the game shows its pointer: move it one cell.", KeyAction::kMovePointer, true},
    {"Space Enter", "Space, Enter", "click", "click",
     "While the game shows its pointer: the mouse button, held while the key is held.",
     KeyAction::kButton, true},
    {"H", "H", "hint", "hint: pointer to a good cell",
     "While the pointer is shown: a hint; the pointer moves to the next cell of the shortest "
     "game the solver knows, as a mouse move would, and a frame marks that cell for a moment. "
     "The hints follow one game: from the deal, following every hint wins in par clicks; after a "
     "click of the player's own the solver finds a new game from there, and the hints follow "
     "that. Space or Enter typed after H clicks the hinted cell.",
     KeyAction::kHint, true},
    {"U Ctrl+Z", "U, Ctrl+Z", "undo", "undo: take back the last click",
     "While the game shows its pointer (on the page, its Undo button too): undo, the last counted "
     "click taken back, as far back as the first; the game is played again without it, the "
     "pointer where that click was made. At the closing notice after Escape: the game back as it "
     "was before Escape.",
     KeyAction::kUndo, true},
    {"R Ctrl+Y", "R, Ctrl+Y, Ctrl+Shift+Z", "redo", "redo: the click undone again",
     "While the game shows its pointer (on the page, its Redo button too): redo, the click taken "
     "back last made again, forward to the last one taken back; a new click ends what is left to "
     "redo.",
     KeyAction::kRedo, true},
    {"C", "C", "continue", "at the start: continue the kept game",
     "When the last run left a game unfinished, the window's strip offers it as the program "
     "starts, and the page a Continue button as it loads: C continues it, played again to where "
     "it was; any other key starts anew. The game is kept after every click, by the window in a "
     "file (`--no-resume` keeps none), by the page in the browser's storage.",
     KeyAction::kContinue, true},
    {"F5", "F5", "plain", "the picture alone",
     "Window: the plain picture, nothing the window adds, and back (`--plain` starts so).",
     KeyAction::kTogglePlain, false},
    {"F6", "F6", "marks", "colour numbers on the coins",
     "Window: colour marks, each coin's place in the colour order on it, and a ring round the "
     "pointer, and back (`--marks` starts so).",
     KeyAction::kToggleMarks, false},
    {"Alt+Enter F11", "Alt+Enter, F11", "full screen", "full screen and back",
     "Full screen and back.", KeyAction::kToggleFullScreen, true},
    {"Esc", "Escape", "end game", "end the game", "The game's own key: end the game.",
     KeyAction::kToGame, true},
    {"N R", "N, R", "at the end: new/same", "at the end: new, same board",
     "At the closing notice: a new board, the same board (in the window, in the mode of the game "
     "that ended; Shift+F2, Shift+F3 stop at the prompt); U after Escape, the game back; any "
     "other key closes the window.",
     KeyAction::kNewBoard, true},
}};

// How to play, before the keys; then a blank line, the keys, a blank line
// and kLastLine.
constexpr std::array<std::string_view, 12> kHowToPlay = {{
    "              How to play",
    "",
    "A click flips the coins from the one",
    "clicked to the edge, the way the arrow",
    "points. Make all 96 coins one colour.",
    "",
    "Each flip turns a coin one colour on:",
    kCoinRow,
    "and the last comes round to the first.",
    "1 normal: up, down, left, right in turn",
    "0 hard: a way drawn at random, at times",
    "  hidden behind the compass",
}};
// The leading spaces are part of the text, since DrawHelpPanel draws each line from x = 0.
constexpr std::string_view kLastLine = "          Any key goes back";
// The panel is as wide as the status line: the screen's 40 columns.
constexpr int kHelpColumns = kStatusColumns;
// Two spaces, because a single one already stands between a key and its words: "F2 new  F3 same".
constexpr std::string_view kBetweenKeys = "  ";

#define TESSARO_PLAYER_KEY_NAME(enumerator, name, browserKeys) \
  EnumName{static_cast<int>(PlayerKey::enumerator), #name},
// The explicit string_view sets the element type deduced for kBrowserKeys; bare literals would
// make it an array of const char*.
#define TESSARO_BROWSER_KEYS(enumerator, name, browserKeys) std::string_view(browserKeys),
// The name is only turned into a string, never used as an identifier, so the keyword "continue"
// can stand in the list.
#define TESSARO_KEY_ACTION_NAME(enumerator, name) \
  EnumName{static_cast<int>(KeyAction::enumerator), #name},
// The sizes of these three arrays are deduced, so an entry added to a list lengthens them without
// an edit here.
constexpr std::array kPlayerKeyNames = {TESSARO_PLAYER_KEYS(TESSARO_PLAYER_KEY_NAME)};
constexpr std::array kKeyActionNames = {TESSARO_KEY_ACTIONS(TESSARO_KEY_ACTION_NAME)};
// The elements stand in enumerator order with no gaps, which is what lets BrowserKeys index by the
// key's number.
constexpr std::array kBrowserKeys = {TESSARO_PLAYER_KEYS(TESSARO_BROWSER_KEYS)};
#undef TESSARO_PLAYER_KEY_NAME
#undef TESSARO_BROWSER_KEYS
#undef TESSARO_KEY_ACTION_NAME

// The board in play, waiting for a click: undo and redo act only then.
bool Pointing(const KeySituation& situation) {
  // Stricter than the test for the arrows, the button and the hint, for which ActionFor asks only
  // that the pointer is shown.
  return situation.pointerShown && situation.phase == game::Phase::kPlaying;
}

// What a key does both while the game runs and once its run is over; none
// for the keys that do otherwise in the two.
std::optional<KeyAction> ActionEither(PlayerKey key) {
  // ActionFor asks this before it looks at afterRun, so F2 at the closing notice makes a new board
  // and does not close the program. A key listed here never reaches the two switches of ActionFor.
  switch (key) {
    case PlayerKey::kNewBoard:
      return KeyAction::kNewBoard;
    case PlayerKey::kSameBoard:
      return KeyAction::kSameBoard;
    case PlayerKey::kNewBoardAtPrompt:
      return KeyAction::kNewBoardAtPrompt;
    case PlayerKey::kSameBoardAtPrompt:
      return KeyAction::kSameBoardAtPrompt;
    case PlayerKey::kCopyLink:
      return KeyAction::kCopyLink;
    case PlayerKey::kStatistics:
      return KeyAction::kShowStatistics;
    case PlayerKey::kFullScreen:
      return KeyAction::kToggleFullScreen;
    case PlayerKey::kSavePicture:
      return KeyAction::kSavePicture;
    case PlayerKey::kSaveGame:
      return KeyAction::kSaveGif;
    default:
      return std::nullopt;
  }
}

}  // namespace

// The order of the tests is the precedence. R shows it: kSameBoard at the closing notice, kRedo
// while the board waits for a click, and kToGame at the mode prompt. Held keys and watched replays
// are not part of KeySituation; KeyDispatch::Press deals with those.
KeyAction ActionFor(PlayerKey key, const KeySituation& situation) {
  // First of all, so that with the help up even F2 only closes it.
  if (situation.helpShown) return KeyAction::kCloseHelp;
  // Must come before the stages below, where C would close the program after a run or go to the
  // game during one.
  if (situation.gameToContinue && key == PlayerKey::kLetterC) return KeyAction::kContinue;
  if (const std::optional<KeyAction> either = ActionEither(key)) return *either;
  // No game is left to take a key, so every case returns and none gives kToGame. Keys such as F1,
  // F5 and F6 close here as well. KeyDispatch::Press holds back modifiers and repeats at the
  // notice, so that pressing Shift for Shift+F2 does not end the program.
  if (situation.afterRun) {
    switch (key) {
      case PlayerKey::kLetterN:
        return KeyAction::kNewBoard;
      case PlayerKey::kLetterR:
        return KeyAction::kSameBoard;
      case PlayerKey::kLetterS:
        // Given for any finished game: KeySituation does not say whether the board was a daily
        // one.
        return KeyAction::kCopyShareText;
      case PlayerKey::kUndo:
        // Here undo takes back the Escape, so it needs a game that ended with one; otherwise U
        // closes like any other key.
        return situation.quit ? KeyAction::kUndo : KeyAction::kClose;
      default:
        return KeyAction::kClose;
    }
  }
  switch (key) {
    case PlayerKey::kHelp:
      return KeyAction::kShowHelp;
    case PlayerKey::kUp:
    case PlayerKey::kDown:
    case PlayerKey::kLeft:
    case PlayerKey::kRight:
      // Without the pointer an arrow is an ordinary key, which can still answer a wait for any
      // key.
      return situation.pointerShown ? KeyAction::kMovePointer : KeyAction::kToGame;
    case PlayerKey::kButton:
      return situation.pointerShown ? KeyAction::kButton : KeyAction::kToGame;
    case PlayerKey::kHint:
      return situation.pointerShown ? KeyAction::kHint : KeyAction::kToGame;
    case PlayerKey::kUndo:
      return Pointing(situation) ? KeyAction::kUndo : KeyAction::kToGame;
    case PlayerKey::kRedo:
    // R and kRedo are the same only in this switch; at the closing notice R is the same board, and
    // kRedo closes.
    case PlayerKey::kLetterR:
      return Pointing(situation) ? KeyAction::kRedo : KeyAction::kToGame;
    case PlayerKey::kPlain:
      return KeyAction::kTogglePlain;
    case PlayerKey::kMarks:
      return KeyAction::kToggleMarks;
    // The game reads only 1 and 0 at its prompt: D is free there.
    case PlayerKey::kLetterD:
      return situation.phase == game::Phase::kModePrompt ? KeyAction::kDailyBoard
                                                         : KeyAction::kToGame;
    // What these do in either, above.
    case PlayerKey::kNewBoard:
    case PlayerKey::kSameBoard:
    case PlayerKey::kNewBoardAtPrompt:
    case PlayerKey::kSameBoardAtPrompt:
    case PlayerKey::kCopyLink:
    case PlayerKey::kStatistics:
    case PlayerKey::kFullScreen:
    case PlayerKey::kSavePicture:
    case PlayerKey::kSaveGame:
    // S and N have a task only after the run, and C only while a kept game is offered; at other
    // times they go to the game like kOther. The switch has no default, so a compiler that warns
    // of unhandled enumerators points to a new key here.
    case PlayerKey::kLetterS:
    case PlayerKey::kLetterN:
    case PlayerKey::kLetterC:
    case PlayerKey::kOther:
      break;
  }
  return KeyAction::kToGame;
}

// The rows have static storage, so the span and the views in it stay valid as long as the program
// runs.
std::span<const KeyHelp> KeysHelp() { return kKeysHelp; }

// The panel is full as it stands. The how-to-play lines take 14 rows, as the coin row counts for
// three; the keys pack into 8 lines, and two blank lines and the last line make 25 rows, or 200
// pixels. Words added to a row's `keys` or `brief` can push the keys to a ninth line, and the last
// line off the panel.
std::vector<std::string> HelpLines() {
  std::vector<std::string> lines(kHowToPlay.begin(), kHowToPlay.end());
  lines.emplace_back();
  // As many keys a line as fit, in the order of the table.
  std::string line;
  for (const KeyHelp& key : kKeysHelp) {
    std::string entry = std::string(key.keys) + " " + std::string(key.brief);
    // A line may fill all 40 columns: "F4 statistics" (13), "Ctrl+C copy link" (16) and "S share"
    // (7) with two gaps of 2 make exactly 40 and stay together. The test for an empty line keeps
    // an entry too long for any line from putting a blank one before it.
    if (!line.empty() &&
        CharacterCount(line) + CharacterCount(kBetweenKeys) + CharacterCount(entry) >
            kHelpColumns) {
      lines.push_back(std::move(line));
      // A moved-from string holds an unspecified value, so it is cleared before the next entry is
      // added.
      line.clear();
    }
    line += line.empty() ? entry : std::string(kBetweenKeys) + entry;
  }
  // The loop stores a line only when the next entry does not fit, so the last one is still waiting
  // here.
  if (!line.empty()) lines.push_back(std::move(line));
  lines.emplace_back();
  lines.emplace_back(kLastLine);
  return lines;
}

std::span<const EnumName> PlayerKeyNames() { return kPlayerKeyNames; }

std::span<const EnumName> KeyActionNames() { return kKeyActionNames; }

std::string_view BrowserKeys(PlayerKey key) {
  const auto index = static_cast<size_t>(key);
  // Any number from 0 to 255 can be cast to a PlayerKey, so the index is checked; one past the
  // table gives an empty view, as does a key with no browser name, such as kOther.
  return index < kBrowserKeys.size() ? kBrowserKeys[index] : std::string_view();
}

}  // namespace player
