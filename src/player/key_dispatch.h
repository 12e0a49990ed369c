// A player's key, from the front end to what it means: one dispatch for the
// window and the page. The session does what is its own (help shown, the
// toggles, the hint asked, the log cut for an undo, the next game's prompt
// answer); the dispatch adds what a key does in each situation beyond the
// game's own table (a panel up, the closing notice, a held key's repeat, a
// replay being watched, the daily board's date) and returns to the front
// end only what it must do itself: draw a panel, make another machine, step
// the pointer, press the button, copy a text, save a picture, toggle full
// screen, close.
#pragma once

#include <optional>

#include "game/game_view.h"
#include "player/daily_board.h"
#include "player/player_keys.h"
#include "player/session.h"

namespace player {

// A key as the front end has it, and where it is pressed.
struct KeyEvent {
  PlayerKey key = PlayerKey::kOther;
  bool repeat = false;  // a held key's repeat
  // Shift, Ctrl or Alt alone: only a modifier for the next key.
  bool modifier = false;
  // The help or the statistics are over the picture.
  bool panelShown = false;
  bool afterRun = false;   // at the closing notice, the run over
  bool replaying = false;  // a replay plays the game: the player watches
};

// Another game asked for: the same board again or not, and the date whose
// daily board it is (NextBoard says which board that makes).
struct NextGame {
  bool sameBoard = false;
  std::optional<Date> daily;
};

// What the front end is to do itself. `action` is the task: kToGame (the
// key goes to the game as it is), kNothing (all is done), kCloseHelp (the
// panel up closes), kShowHelp or kShowStatistics (the panel opens),
// kMovePointer, kButton, kHint (the hint the session waits to give is
// served now), kTogglePlain (the strip shown or not as Session::Plain
// says), kToggleMarks, kToggleFullScreen, kCopyLink, kCopyShareText,
// kSavePicture, kSaveGif, kClose (the player is done: the program ends),
// or another machine: a restart (`next`), kUndo or kRedo (the game played
// again from its log, Session::BeginRebuild) or kContinue (the kept game,
// Session::TakeOffer).
struct KeyEffect {
  KeyAction action = KeyAction::kToGame;
  // The picture is to be drawn whole again (a toggle changed it).
  bool repaint = false;
  // The status line's note changed.
  bool noted = false;
  std::optional<NextGame> next;
  // kUndo, kRedo or kContinue: the machine is made again.
  bool rebuild = false;
};

class KeyDispatch {
 public:
  // `today`: the date whose daily board D asks for, none when the date is
  // not known (the front end says why where it can).
  using Today = std::optional<Date> (*)();
  KeyDispatch(Session& session, Today today) : session_(session), today_(today) {}

  KeyEffect Press(const KeyEvent& event, const game::GameView* view);

 private:
  Session& session_;
  Today today_;
};

}  // namespace player
