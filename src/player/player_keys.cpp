#include "player/player_keys.h"

#include <array>

namespace player {

namespace {

constexpr std::array<KeyHelp, 14> kKeysHelp = {{
    {"F1 ?", "help (the game's clock stops)"},
    {"F2", "new board, in the same mode"},
    {"F3", "the same board again"},
    {"Shift+F2 F3", "either, at the mode prompt"},
    {"F4", "statistics (the game's clock stops)"},
    {"Ctrl+C", "copy the board's replay link"},
    {"Arrows", "move the pointer one cell"},
    {"Space Enter", "click"},
    {"H", "hint: pointer to a good cell"},
    {"F5", "the picture alone"},
    {"F6", "colour numbers on the coins"},
    {"Alt+Enter F11", "full screen and back"},
    {"Esc", "end the game"},
    {"N R", "at the end: new, same board"},
}};

constexpr std::array<std::string_view, 23> kHelpLines = {{
    "              How to play",
    "",
    "A click flips the coins from the one",
    "clicked to the edge, the way the arrow",
    "points. Make all 96 coins one colour.",
    "",
    "Each flip turns a coin one colour on:",
    kCoinRow,
    "and the last colour comes round to the",
    "first again.",
    "",
    "1 normal: up, down, left, right in turn",
    "0 hard: a way drawn at random, at times",
    "  hidden behind the compass",
    "",
    "F1 ?     help    F2 new  F3 same board",
    "Shift+F2 F3      new/same, choose mode",
    "Ctrl+C   copy link  Space Enter  click",
    "Arrows   move    H hint  Esc end game",
    "F5       picture alone  F6 colour marks",
    "F4 statistics  Alt+Enter F11 full screen",
    "",
    "          Any key goes back",
}};

}  // namespace

KeyAction ActionFor(PlayerKey key, const KeySituation& situation) {
  if (situation.helpShown) return KeyAction::kCloseHelp;
  if (situation.afterRun) {
    switch (key) {
      case PlayerKey::kNewBoard:
      case PlayerKey::kLetterN:
        return KeyAction::kNewBoard;
      case PlayerKey::kSameBoard:
      case PlayerKey::kLetterR:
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
      default:
        return KeyAction::kClose;
    }
  }
  switch (key) {
    case PlayerKey::kHelp:
      return KeyAction::kShowHelp;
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
    case PlayerKey::kUp:
    case PlayerKey::kDown:
    case PlayerKey::kLeft:
    case PlayerKey::kRight:
      return situation.pointerShown ? KeyAction::kMovePointer : KeyAction::kToGame;
    case PlayerKey::kButton:
      return situation.pointerShown ? KeyAction::kButton : KeyAction::kToGame;
    case PlayerKey::kHint:
      return situation.pointerShown ? KeyAction::kHint : KeyAction::kToGame;
    case PlayerKey::kPlain:
      return KeyAction::kTogglePlain;
    case PlayerKey::kMarks:
      return KeyAction::kToggleMarks;
    case PlayerKey::kFullScreen:
      return KeyAction::kToggleFullScreen;
    case PlayerKey::kLetterN:
    case PlayerKey::kLetterR:
    case PlayerKey::kOther:
      break;
  }
  return KeyAction::kToGame;
}

std::span<const KeyHelp> KeysHelp() { return kKeysHelp; }

std::span<const std::string_view> HelpLines() { return kHelpLines; }

}  // namespace player
