// A player's run of games, whatever shows it: the middle layer between the
// game and a front end. The front end turns its events into player keys and
// draws; the session says what each key does where it is pressed, and keeps
// what lasts from game to game and within one: which board comes next and how
// its mode prompt is answered, help shown or not, the plain picture and the
// colour marks, the hints asked and given, the par, the clicks for the
// replay link, the note in the status line and the result kept at the end.
//
// It reads the game only through its view and owns no machine and no clock:
// what the game is to hear (a pointer moved, a button, a key) the front end
// delivers, as it would a player's own.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "game/game_view.h"
#include "pc/machine.h"
#include "player/daily_board.h"
#include "player/held_input.h"
#include "player/input_log.h"
#include "player/kept_game.h"
#include "player/player_keys.h"
#include "player/replay_link.h"
#include "player/result_record.h"
#include "player/status_line.h"

namespace player {

// The answer to a hint asked: the position asked about and its cell; no
// cell when the board is solved or no deal is known.
struct HintAnswer {
  game::BoardColours board{};
  int clicksSoFar = 0;
  std::optional<BoardCell> cell;
};

// The front end's solver, at work away from its frames (a thread in the
// window, a worker on the page).
class ParSource {
 public:
  virtual ~ParSource() = default;
  // The game dealt at clock_cs in gameMode, to solve; hints asked before
  // are forgotten.
  virtual void Start(int16_t gameMode, uint32_t clock_cs, const game::BoardColours& dealt) = 0;
  // kNone before the first Start.
  virtual ParState Current() const = 0;
  virtual int Par() const = 0;
  // One question at a time: a new one replaces one not taken up yet.
  virtual void AskHint(const game::BoardColours& board, int clicksSoFar) = 0;
  // The answer to the last question taken up, once.
  virtual std::optional<HintAnswer> TakeHint() = 0;
};

// Where the results of finished games are kept.
class ResultStore {
 public:
  virtual ~ResultStore() = default;
  // The record comes without its date, and the store dates it as it keeps
  // it; a daily game's comes dated with the date whose board it is.
  virtual void Keep(const ResultRecord& record) = 0;
  // The fewest clicks of a win kept for this board in this mode.
  virtual std::optional<int> Best(int16_t gameMode) const = 0;
};

struct KeyPress {
  PlayerKey key = PlayerKey::kOther;
  bool repeat = false;     // a held key's repeat
  bool afterRun = false;   // at the closing notice, the run over
  bool replaying = false;  // a replay plays the game: the player watches
};

// What the front end is to do after a key (beyond what the session did to
// itself): the action is ActionFor's, `taken` false when the key goes to
// the game after all.
struct KeyReply {
  KeyAction action = KeyAction::kToGame;
  bool taken = false;
  // The picture is to be drawn whole again (a toggle changed it).
  bool repaint = false;
  // Undo or redo: the game is to be played again from its log on a fresh
  // machine (see Session::BeginRebuild).
  bool rebuild = false;
};

// How a waiting hint stands after a look at the game.
enum class HintOutcome : uint8_t {
  kNone,      // no hint asked, or its answer still to come
  kDropped,   // the game left the board (or has no hints): forgotten
  kAnswered,  // the answer came for the position the game waits in
};
struct HintServed {
  HintOutcome outcome = HintOutcome::kNone;
  std::optional<BoardCell> cell;
  int presses = 0;
};

// The replay link and the number of clicks it holds.
struct CopiedLink {
  std::string text;
  int clicks = 0;
};

class Session {
 public:
  explicit Session(ParSource& par) : par_(par) {}

  // A new game on a fresh machine, dealt at clock_cs. Its results go to
  // `store` (none: none kept, none shown) and are kept only when `keep`
  // (a replay is someone else's game, played again). The new game's mode
  // prompt is answered as the last game's was when the player asked for
  // that.
  void Begin(uint32_t clock_cs, ResultStore* store, bool keep);
  // The game begun is on the daily board of `date` (--daily, D at the mode
  // prompt, or the same board again after one): its result is marked daily
  // and dated with that date, and it has a share text.
  void SetDaily(std::optional<Date> date) { daily_ = date; }
  const std::optional<Date>& Daily() const { return daily_; }

  // A look at the game at one of its polls: the clicks counted, the deal
  // (true the once the board is first seen dealt: par starts then), and the
  // result kept when the game has ended.
  bool Watch(const game::GameView& view);

  // The key to answer the game's mode prompt with, once, when it waits for
  // it (`waiting`: the game reads input and has nothing else to do).
  std::optional<char> PromptAnswer(const game::GameView& view, bool waiting);
  // The mode prompt is the session's to answer: what the game shows until
  // the board is dealt is not worth a frame.
  bool Answering() const { return answering_; }

  KeySituation Situation(const game::GameView* view, bool afterRun) const;
  // A player's key where it is pressed. Help, the toggles, the hint and
  // the next board's prompt answer are the session's own; a game left for
  // another board is kept as left.
  KeyReply Press(const KeyPress& press, const game::GameView* view);
  void CloseHelp() { helpShown_ = false; }

  // The result of a game that has ended, if not kept yet. True when kept
  // now. A quit is held, not stored, while the closing notice may still
  // take its Escape back (Undo): KeepTheQuit stores it once the game is
  // really left.
  bool KeepResult(const game::GameView& view);
  // The quit held is stored, once: the next game begins (Begin does it
  // too, for a front end that has nothing to do beside it), the program
  // closes, the display or the page goes. True when there was one.
  bool KeepTheQuit();
  // A game the player leaves while it is played (another board asked for,
  // the window gone), kept as left.
  bool KeepLeftGame(const game::GameView& view);

  // A hint press: asked of the solver when it has or may have an answer.
  // False when it is taken and nothing comes of it.
  bool AskHint();
  bool HintsWaiting() const { return hintPresses_ > 0; }
  // The waiting hint for the game as it is now; `pressOnItsWay`: a press
  // of the player's the game has not read yet (the click goes where the
  // pointer is then, so the hint waits for it).
  HintServed ServeHint(const game::GameView& view, bool pressOnItsWay);

  // Undo and redo. The session keeps the game's input as the machine gets
  // it (Logged, from the front end's delivery of what the player did), and
  // marks the press of each click the game counts. An undo or a redo
  // changes the log to the game wanted and returns true; the front end
  // then starts a fresh machine at Clock(), calls BeginRebuild, and gives
  // every poll of that machine to FeedRebuild, showing nothing and handing
  // over none of the player's input, until it returns false: the game is
  // there, and the front end shows it and goes on. Undo goes back as far as
  // the first click, redo forward to the last click taken back; a new click
  // ends what was there to redo. At the closing notice after Escape, Undo
  // brings back the game as it was before that key, and its quit held is
  // dropped: nothing of it is kept. False when there is
  // nothing to do (or the game is not the player's own: a replay).
  bool Undo(const game::GameView& view);
  bool Redo(const game::GameView& view);
  void BeginRebuild();
  bool FeedRebuild(const game::GameView& view, pc::Machine& machine, pc::PollKind kind, bool idle);
  bool Rebuilding() const { return rebuild_.has_value(); }
  // What the machine got, at its elapsed timer clocks.
  void Logged(uint64_t elapsed_pit, const HeldAction& action);
  const InputLog& Log() const { return log_; }
  int Undos() const { return undos_; }
  // Clicks that Redo would make again.
  int RedoLeft() const;

  // Resume. A game the last run left unfinished is offered until the
  // player's first key or click: C takes it (KeyAction::kContinue), and
  // the front end then starts a fresh machine at the kept game's clock,
  // begins the game there (Begin) and calls BeginContinue, and plays it
  // as an undo is played. A game that does not deal the board it kept, or
  // counts other clicks, is refused (Refusal) and never shown: the front
  // end starts anew and says why.
  void Offer(KeptGame game);
  const std::optional<KeptGame>& Offered() const { return offer_; }
  void DropOffer() { offer_.reset(); }
  // The game taken with C, to begin on a fresh machine at its clock.
  std::optional<KeptGame> TakeOffer();
  void BeginContinue(const KeptGame& game);
  const std::optional<std::string>& Refusal() const { return refusal_; }
  // The game to keep now, once after each counted click and each undo,
  // redo or continue, while it is the player's own, dealt and not over:
  // the front end writes it whole where it keeps it. None otherwise.
  std::optional<KeptGame> GameToKeep(const game::GameView& view, std::string programVersion);
  // The game is over (won, quit or left) and its result kept: what was kept
  // of it to continue is to go. A quit still held is not over: the Escape
  // may yet be taken back, and the game stays kept until its quit is.
  bool OwnGameOver() const { return keep_ && resultKept_ && !quitToKeep_; }
  // A quit is held at its closing notice: Undo takes the Escape back.
  bool QuitHeld() const { return quitToKeep_.has_value(); }

  CopiedLink LinkToCopy(const game::GameView& view) const;
  // The line a player shares after a daily game that has ended, followed by
  // the game's replay link: "Tessaro 2026-12-24 normal: won in 97 clicks
  // (par 95) #g=...". None for a game not daily, or not ended.
  std::optional<std::string> ShareText(const game::GameView& view) const;
  // There is a line to share: the game is daily and has ended.
  bool HasShareText(const game::GameView& view) const;
  // The note that says how the share went (`text` none: there was none to
  // share); true when the note changed.
  bool NoteShared(bool hadText, bool copied);
  // The note that says how the copy went; true when the note changed.
  bool NoteCopied(bool copied, int clicks);
  // True when it changed.
  bool SetNote(std::string note);

  StatusFacts Facts(const game::GameView& view) const;

  void SetPlain(bool plain) { plain_ = plain; }
  void SetMarks(bool marks) { marks_ = marks; }
  bool Plain() const { return plain_; }
  bool Marks() const { return marks_; }
  bool HelpShown() const { return helpShown_; }
  uint32_t Clock() const { return clock_cs_; }
  int Hints() const { return hints_; }
  bool Dealt() const { return dealt_; }
  bool ResultKept() const { return resultKept_; }
  const std::vector<BoardCell>& Clicks() const { return clicks_; }

 private:
  void Keep(const game::GameView& view, Outcome outcome);

  ParSource& par_;
  ResultStore* store_ = nullptr;
  bool keep_ = false;
  uint32_t clock_cs_ = 0;
  bool dealt_ = false;
  // The result is decided (kept, or held as a quit).
  bool resultKept_ = false;
  std::optional<ResultRecord> quitToKeep_;
  int hints_ = 0;
  // Hint presses waiting for their answer, the question asked for them,
  // and the answer come for a position the game has not settled in yet.
  int hintPresses_ = 0;
  std::optional<std::pair<game::BoardColours, int>> hintAsked_;
  std::optional<HintAnswer> hintAnswer_;
  bool plain_ = false;
  bool marks_ = false;
  bool helpShown_ = false;
  // The mode key of the last game that got past its prompt ('1' or '0'),
  // the one to give the next game's prompt, and whether this game's prompt
  // is the session's to answer.
  std::optional<char> lastModeKey_;
  std::optional<char> nextModeKey_;
  std::optional<char> answerModeKey_;
  bool answering_ = false;
  std::optional<Date> daily_;
  std::vector<BoardCell> clicks_;
  int16_t clicksSeen_ = 0;
  // The game's input, and the longer game an undo left to redo.
  InputLog log_;
  std::optional<InputLog> redoLog_;
  std::optional<LogReplay> rebuild_;
  int undos_ = 0;
  // The board dealt, and the one a continued game must deal.
  game::BoardColours dealtBoard_{};
  std::optional<game::BoardColours> boardToDeal_;
  std::optional<std::string> refusal_;
  std::optional<KeptGame> offer_;
  bool keepDue_ = false;
  // A word in the status line for the player until their next press.
  std::string note_;
};

}  // namespace player
