#include "player/session.h"

#include <algorithm>

namespace player {

namespace {

constexpr int kColumns = 12;
constexpr int kRows = 8;

bool PastThePrompt(game::Phase phase) {
  return phase != game::Phase::kStarting && phase != game::Phase::kModePrompt;
}

bool IsRestart(KeyAction action) {
  return action == KeyAction::kNewBoard || action == KeyAction::kSameBoard ||
         action == KeyAction::kNewBoardAtPrompt || action == KeyAction::kSameBoardAtPrompt;
}

}  // namespace

void Session::Begin(uint32_t clock_cs, ResultStore* store, bool keep) {
  // The game before is left for good: its quit goes where its game's
  // results go.
  KeepTheQuit();
  clock_cs_ = clock_cs;
  store_ = store;
  keep_ = keep;
  dealt_ = false;
  resultKept_ = false;
  hints_ = 0;
  hintPresses_ = 0;
  hintAsked_.reset();
  hintAnswer_.reset();
  helpShown_ = false;
  answerModeKey_ = nextModeKey_;
  nextModeKey_.reset();
  answering_ = answerModeKey_.has_value();
  daily_.reset();
  clicks_.clear();
  clicksSeen_ = 0;
  note_.clear();
  log_ = InputLog{};
  redoLog_.reset();
  rebuild_.reset();
  undos_ = 0;
  boardToDeal_.reset();
  refusal_.reset();
  keepDue_ = false;
}

bool Session::Watch(const game::GameView& view) {
  if (view.CurrentPhase() == game::Phase::kPlaying && view.ClickCount() != clicksSeen_) {
    // The game counts a click and reads the pointer again only on its
    // next pass: every poll between sees the clicked cell.
    if (view.ClickCount() == clicksSeen_ + 1) {
      clicks_.push_back({view.CurrentColumn(), view.CurrentRow()});
      // A click played again is marked in the log already; a new one of
      // the player's ends what was left to redo.
      if (!rebuild_ && view.ClickCount() > log_.Clicks()) {
        log_.MarkClick();
        redoLog_.reset();
        offer_.reset();
        keepDue_ = true;
      }
    }
    clicksSeen_ = view.ClickCount();
  }
  bool dealtNow = false;
  if (!dealt_ && view.CurrentPhase() == game::Phase::kPlaying) {
    dealt_ = true;
    dealtNow = true;
    lastModeKey_ = view.GameMode() == 1 ? '1' : '0';
    dealtBoard_ = view.Board();
    if (boardToDeal_ && *boardToDeal_ != dealtBoard_) {
      refusal_ = "its board deals otherwise";
    }
    par_.Start(view.GameMode(), clock_cs_, view.Board());
  }
  KeepResult(view);
  return dealtNow;
}

std::optional<char> Session::PromptAnswer(const game::GameView& view, bool waiting) {
  if (!answering_) return std::nullopt;
  const game::Phase phase = view.CurrentPhase();
  if (phase != game::Phase::kStarting && phase != game::Phase::kModePrompt) {
    answering_ = false;
    return std::nullopt;
  }
  // The key goes in as the player's did, once the game waits for it.
  if (!answerModeKey_ || phase != game::Phase::kModePrompt || !waiting) return std::nullopt;
  const char key = *answerModeKey_;
  answerModeKey_.reset();
  return key;
}

KeySituation Session::Situation(const game::GameView* view, bool afterRun) const {
  KeySituation situation;
  if (view != nullptr) {
    situation.phase = view->CurrentPhase();
    situation.pointerShown = view->PointerShown();
  }
  situation.helpShown = helpShown_;
  situation.afterRun = afterRun;
  situation.quit = view != nullptr && view->HowEnded() == game::Ending::kQuit;
  situation.gameToContinue = offer_.has_value();
  return situation;
}

KeyReply Session::Press(const KeyPress& press, const game::GameView* view) {
  KeyReply reply;
  reply.action = ActionFor(press.key, Situation(view, press.afterRun));
  reply.taken = reply.action != KeyAction::kToGame;
  if (press.repeat) return reply;
  // Any key but C (or the help, to read what C does) starts anew: the kept
  // game stays kept until a click of the new game's takes its place.
  if (reply.action != KeyAction::kContinue && reply.action != KeyAction::kShowHelp &&
      reply.action != KeyAction::kCloseHelp) {
    offer_.reset();
  }
  if (IsRestart(reply.action)) {
    if (view != nullptr) KeepLeftGame(*view);
    const bool atPrompt = reply.action == KeyAction::kNewBoardAtPrompt ||
                          reply.action == KeyAction::kSameBoardAtPrompt;
    nextModeKey_ = atPrompt ? std::nullopt : lastModeKey_;
    return reply;
  }
  // The daily board is asked for at a prompt the player was answering: the
  // new one is theirs too.
  if (reply.action == KeyAction::kDailyBoard) {
    nextModeKey_.reset();
    return reply;
  }
  switch (reply.action) {
    case KeyAction::kShowHelp:
      helpShown_ = true;
      break;
    case KeyAction::kHint:
      if (!press.replaying && view != nullptr) AskHint();
      break;
    case KeyAction::kTogglePlain:
      plain_ = !plain_;
      reply.repaint = true;
      break;
    case KeyAction::kToggleMarks:
      marks_ = !marks_;
      reply.repaint = true;
      break;
    case KeyAction::kUndo:
      reply.rebuild = !press.replaying && view != nullptr && Undo(*view);
      break;
    case KeyAction::kRedo:
      reply.rebuild = !press.replaying && view != nullptr && Redo(*view);
      break;
    case KeyAction::kContinue:
      reply.rebuild = offer_.has_value();
      break;
    default:
      break;
  }
  return reply;
}

bool Session::KeepResult(const game::GameView& view) {
  if (resultKept_) return false;
  if (view.HowEnded() != game::Ending::kQuit && view.HowEnded() != game::Ending::kWin) {
    return false;
  }
  Keep(view, view.HowEnded() == game::Ending::kWin ? Outcome::kWin : Outcome::kQuit);
  return true;
}

bool Session::KeepLeftGame(const game::GameView& view) {
  if (resultKept_) return false;
  if (view.CurrentPhase() != game::Phase::kPlaying || view.HowEnded() != game::Ending::kNone) {
    return false;
  }
  Keep(view, Outcome::kLeft);
  return true;
}

bool Session::KeepTheQuit() {
  if (!quitToKeep_) return false;
  if (store_ != nullptr) store_->Keep(*quitToKeep_);
  quitToKeep_.reset();
  return true;
}

void Session::Keep(const game::GameView& view, Outcome outcome) {
  resultKept_ = true;
  if (!keep_) return;
  ResultRecord record;
  record.clock_cs = clock_cs_;
  record.gameMode = view.GameMode();
  record.outcome = outcome;
  record.clicks = view.PlayerClicks();
  record.flips = view.PlayerFlips();
  record.hints = hints_;
  record.undos = undos_;
  if (par_.Current() == ParState::kKnown) record.par = par_.Par();
  if (daily_) {
    record.daily = true;
    record.date = FormatDate(*daily_);
  }
  // Held as it stands at the Escape, with a store or without: either way
  // the game stays kept to continue until its quit is final.
  if (outcome == Outcome::kQuit) {
    quitToKeep_ = record;
    return;
  }
  if (store_ != nullptr) store_->Keep(record);
}

bool Session::AskHint() {
  const ParState state = par_.Current();
  if (state == ParState::kNone || state == ParState::kUnavailable) return false;
  ++hintPresses_;
  return true;
}

HintServed Session::ServeHint(const game::GameView& view, bool pressOnItsWay) {
  HintServed served;
  if (hintPresses_ == 0) return served;
  if (auto answer = par_.TakeHint()) {
    hintAnswer_ = std::move(answer);
    hintAsked_.reset();
  }
  if (view.CurrentPhase() != game::Phase::kPlaying || par_.Current() == ParState::kUnavailable) {
    // The game has left the board (or has no hints): nothing to point at.
    hintPresses_ = 0;
    hintAnswer_.reset();
    hintAsked_.reset();
    served.outcome = HintOutcome::kDropped;
    return served;
  }
  // A hint is for the position the game waits in: its pointer up, and no
  // press of the player's still on its way to the game.
  if (!view.PointerShown() || pressOnItsWay) return served;
  const int clicks = view.ClickCount();
  if (hintAnswer_ && hintAnswer_->board == view.Board() && hintAnswer_->clicksSoFar == clicks) {
    served.outcome = HintOutcome::kAnswered;
    served.cell = hintAnswer_->cell;
    served.presses = hintPresses_;
    hintPresses_ = 0;
    hintAnswer_.reset();
    if (served.cell) hints_ += served.presses;
    return served;
  }
  // The answer came for a position the game has since left: asked again.
  if (!hintAsked_ || hintAsked_->first != view.Board() || hintAsked_->second != clicks) {
    par_.AskHint(view.Board(), clicks);
    hintAsked_.emplace(view.Board(), clicks);
  }
  return served;
}

bool Session::Undo(const game::GameView& view) {
  if (!keep_ || rebuild_) return false;
  if (view.HowEnded() == game::Ending::kQuit) {
    // A quit stored already (the page went and came back) stays.
    if (resultKept_ && !quitToKeep_) return false;
    auto before = log_.BeforeLastEscape();
    if (!before) return false;
    log_ = std::move(*before);
    // The Escape costs nothing: no result, and the game is to be played
    // again, its result still to come.
    quitToKeep_.reset();
    resultKept_ = false;
    return true;
  }
  if (view.CurrentPhase() != game::Phase::kPlaying || view.HowEnded() != game::Ending::kNone) {
    return false;
  }
  const int clicks = log_.Clicks();
  if (clicks == 0) return false;
  if (!redoLog_) redoLog_ = log_;
  log_ = redoLog_->Prefix(clicks - 1);
  ++undos_;
  return true;
}

bool Session::Redo(const game::GameView& view) {
  if (!keep_ || rebuild_ || RedoLeft() == 0) return false;
  if (view.CurrentPhase() != game::Phase::kPlaying || view.HowEnded() != game::Ending::kNone) {
    return false;
  }
  log_ = redoLog_->Prefix(log_.Clicks() + 1);
  return true;
}

int Session::RedoLeft() const { return redoLog_ ? redoLog_->Clicks() - log_.Clicks() : 0; }

void Session::BeginRebuild() {
  const std::span<const LoggedInput> entries = log_.Entries();
  rebuild_.emplace(std::vector<LoggedInput>(entries.begin(), entries.end()));
  // What is watched of the game starts again with the fresh machine; the
  // deal, its par and the hints asked stay the game's.
  clicks_.clear();
  clicksSeen_ = 0;
  resultKept_ = false;
  quitToKeep_.reset();
  hintPresses_ = 0;
  hintAsked_.reset();
  hintAnswer_.reset();
  helpShown_ = false;
  answerModeKey_.reset();
  answering_ = false;
}

bool Session::FeedRebuild(const game::GameView& view, pc::Machine& machine, pc::PollKind kind,
                          bool idle) {
  if (!rebuild_) return false;
  if (!refusal_ && rebuild_->Feed(machine, kind, idle)) return true;
  rebuild_.reset();
  if (!refusal_ && boardToDeal_) {
    if (!dealt_) {
      refusal_ = "it does not reach its board";
    } else if (view.ClickCount() != log_.Clicks() || view.HowEnded() != game::Ending::kNone) {
      refusal_ = "it does not play the same";
    }
  }
  boardToDeal_.reset();
  if (!refusal_) keepDue_ = true;
  return false;
}

void Session::Offer(KeptGame game) { offer_ = std::move(game); }

std::optional<KeptGame> Session::TakeOffer() { return std::exchange(offer_, std::nullopt); }

void Session::BeginContinue(const KeptGame& game) {
  log_ = game.log;
  undos_ = game.undos;
  boardToDeal_ = game.board;
  BeginRebuild();
}

std::optional<KeptGame> Session::GameToKeep(const game::GameView& view,
                                            std::string programVersion) {
  if (!keepDue_ || rebuild_) return std::nullopt;
  keepDue_ = false;
  if (!keep_ || !dealt_ || resultKept_ || view.CurrentPhase() != game::Phase::kPlaying ||
      view.HowEnded() != game::Ending::kNone) {
    return std::nullopt;
  }
  KeptGame game;
  game.programVersion = std::move(programVersion);
  game.clock_cs = clock_cs_;
  game.board = dealtBoard_;
  game.undos = undos_;
  game.log = log_;
  return game;
}

void Session::Logged(uint64_t elapsed_pit, const HeldAction& action) {
  if (!keep_ || rebuild_) return;
  log_.Add(elapsed_pit, action);
}

CopiedLink Session::LinkToCopy(const game::GameView& view) const {
  ReplayLink link;
  link.clock_cs = clock_cs_;
  link.gameMode = lastModeKey_ == '0' ? 0 : 1;
  const bool dealt = PastThePrompt(view.CurrentPhase());
  if (dealt) link.gameMode = view.GameMode();
  // Every click must be a cell of the board for the link to replay them.
  const bool onBoard = std::all_of(clicks_.begin(), clicks_.end(), [](const BoardCell& c) {
    return c.column >= 0 && c.column < kColumns && c.row >= 0 && c.row < kRows;
  });
  if (dealt && onBoard) link.moves = clicks_;
  return {FormatReplayLink(link), static_cast<int>(link.moves.size())};
}

bool Session::HasShareText(const game::GameView& view) const {
  const game::Ending ending = view.HowEnded();
  return daily_ && (ending == game::Ending::kWin || ending == game::Ending::kQuit);
}

std::optional<std::string> Session::ShareText(const game::GameView& view) const {
  if (!HasShareText(view)) return std::nullopt;
  const game::Ending ending = view.HowEnded();
  const int clicks = view.PlayerClicks();
  const std::string counted = std::to_string(clicks) + (clicks == 1 ? " click" : " clicks");
  std::string text =
      "Tessaro " + FormatDate(*daily_) + (view.GameMode() == 1 ? " normal" : " hard");
  text += ending == game::Ending::kWin ? ": won in " + counted : ": quit after " + counted;
  if (hints_ > 0) text += ", " + std::to_string(hints_) + (hints_ == 1 ? " hint" : " hints");
  if (par_.Current() == ParState::kKnown) text += " (par " + std::to_string(par_.Par()) + ")";
  return text + " " + LinkToCopy(view).text;
}

bool Session::NoteShared(bool hadText, bool copied) {
  if (!hadText) return SetNote("Only a daily game has a share text");
  return SetNote(copied ? "Share text copied" : "The share text could not be copied");
}

bool Session::NoteCopied(bool copied, int clicks) {
  if (!copied) return SetNote("The link could not be copied");
  return SetNote(clicks == 0 ? "Board link copied"
                             : "Link copied: " + std::to_string(clicks) + " clicks");
}

bool Session::SetNote(std::string note) {
  if (note == note_) return false;
  note_ = std::move(note);
  return true;
}

StatusFacts Session::Facts(const game::GameView& view) const {
  StatusFacts facts;
  facts.parState = par_.Current();
  facts.par = par_.Par();
  // The best is shown from the deal on.
  if (store_ != nullptr && dealt_) facts.best = store_->Best(view.GameMode());
  facts.hints = hints_;
  facts.board_cs = clock_cs_;
  facts.marks = marks_;
  facts.note = note_;
  return WithGameFacts(facts, view);
}

}  // namespace player
