#include "host/common/live_player.h"

#include <algorithm>
#include <cstdlib>
#include <iostream>

#include "host/common/dirty_region.h"
#include "host/common/local_date.h"
#include "host/common/real_time.h"
#include "host/common/script.h"
#include "pc/clock_text.h"
#include "pc/key_codes.h"
#include "player/replay_link.h"
#include "player/statistics_panel.h"

namespace host {

namespace {

using std::chrono::nanoseconds;

// Today, for the runs of days with a daily win: the date the daily board
// takes, else the system's.
player::Date TodayForStatistics() {
  std::string why;
  if (const auto today = Today(why)) return *today;
  return player::ParseDate(LocalDate()).value_or(player::Date{});
}

}  // namespace

LivePlayer::LivePlayer(PlayerScreen& screen, ScriptRecorder* recorder, bool trace,
                       PlayerServices services)
    : screen_(screen),
      services_(std::move(services)),
      recorder_(recorder),
      trace_(trace),
      input_(trace_, [this](const pc::Machine& machine) { AwaitAnswer(machine); }),
      par_(services_.parKnown),
      history_(services_.historyRead),
      workerPar_(par_),
      fileResults_(history_),
      session_(workerPar_),
      keys_(session_,
            [] {
              std::string why;
              const auto today = Today(why);
              if (!today) std::cerr << "tessaro: no daily board: " << why << "\n";
              return today;
            }),
      statistics_(services_.statisticsRead),
      strip_(player::kStripWidth_px, screen.StripHeight()) {}

LivePlayer::~LivePlayer() { KeepTheQuit(); }

void LivePlayer::Attach(const game::Game& game, uint32_t clock_cs, ResultsFile* results,
                        ScriptPlayer* replay) {
  KeepTheQuit();
  game_ = &game;
  input_.DropHeld();
  replay_ = replay;
  replayed_ = replay != nullptr;
  machineOptions_.timeOfDay_cs = clock_cs;
  results_ = results;
  // Read while the game starts: the best is wanted once the board is dealt.
  if (results != nullptr) history_.Start(*results, clock_cs);
  fileResults_.Use(results);
  // A replay is someone else's game, played again: its result is not kept.
  session_.Begin(clock_cs, results != nullptr ? &fileResults_ : nullptr, replay == nullptr);
  ForgetTheLastMachine();
  if (!nextNote_.empty()) {
    session_.SetNote(std::exchange(nextNote_, std::string()));
  } else if (const auto& offered = session_.Offered()) {
    session_.SetNote(player::OfferNote(*offered));
  }
  // The title names the board too, with or without the strip.
  screen_.SetTitle("Tessaro " + pc::FormatClockText(clock_cs));
}

void LivePlayer::SetDaily(std::optional<player::Date> date, bool asked) {
  session_.SetDaily(date);
  if (date && asked) {
    session_.SetNote(player::DailyBoardNote(*date));
    StripNews();
  }
}

void LivePlayer::BeginContinue(const player::KeptGame& game) {
  session_.BeginContinue(game);
  trace_.RebuildAsked();
}

void LivePlayer::KeepTheGame(pc::PollKind kind, bool idle) {
  if (keptFile_ == nullptr || game_ == nullptr || kind != pc::PollKind::kInput || !idle) return;
  const auto game = session_.GameToKeep(game_->View(), KeptGameProgramVersion());
  if (!game) return;
  std::string error;
  if (!keptFile_->Write(player::FormatKeptGame(*game), error) && !keepFailureTold_) {
    keepFailureTold_ = true;
    std::cerr << "tessaro: the game in play could not be kept to continue: " << error << "\n";
  }
}

void LivePlayer::ForgetTheGameIfOver() {
  if (keptFile_ == nullptr || keptGameForgotten_ || !session_.OwnGameOver()) return;
  keptGameForgotten_ = true;
  keptFile_->Remove();
}

void LivePlayer::Reattach(const game::Game& game) {
  game_ = &game;
  input_.StartAfresh();
  session_.BeginRebuild();
  // A game brought back from its closing notice is in play again.
  ForgetTheLastMachine();
}

void LivePlayer::ForgetTheLastMachine() {
  input_.ForgetTheLastMachine();
  statisticsShown_ = false;
  shownGeneration_ = ~uint64_t{0};
  repaint_ = true;
  stripDrawn_ = false;
  // Nothing of the last machine's screen is waiting for its answer.
  answerPending_ = false;
  stripDeferred_ = false;
  keptGameForgotten_ = false;
}

bool LivePlayer::Rebuilding(pc::Machine& machine, pc::PollKind kind, bool idle) {
  if (!session_.Rebuilding()) return false;
  if (session_.FeedRebuild(game_->View(), machine, kind, idle)) return true;
  if (const auto& refusal = session_.Refusal()) {
    // Never played wrongly: the game starts anew, and the strip says why.
    if (keptFile_ != nullptr) keptFile_->Remove();
    nextNote_ = player::RefusalNote(*refusal);
    std::cerr << "tessaro: the game kept to continue is not continued: " << *refusal << "\n";
    throw PlayAgain{false, std::nullopt};
  }
  // The machine's clock goes on from where the game played again left it,
  // in step with the real one from now: neither waits for the other.
  times_.Pause(SinceStart() - DurationOf(machine.Clock().Elapsed()));
  // The pointer stands where the log left it, until the player moves it.
  input_.PointerFrom(machine);
  trace_.Rebuilt(game_->View().ClickCount());
  repaint_ = true;
  stripDrawn_ = false;
  return false;
}

void LivePlayer::SetPlain(bool plain) {
  session_.SetPlain(plain);
  screen_.ShowStrip(!plain);
  repaint_ = true;
}

void LivePlayer::Start() {
  times_.Start(SteadyClock::now());
  trace_.Started();
}

std::optional<PollPlan> LivePlayer::BeginPoll(pc::Machine& machine, pc::PollKind kind, bool idle) {
  WatchTheGame(machine);
  if (Rebuilding(machine, kind, idle)) return std::nullopt;
  KeepTheGame(kind, idle);
  trace_.Polled(machine.Clock().TickCount(), machine.ScreenGeneration(), idle, input_.Empty());

  // A replay plays as the headless run plays its script
  // (host/common/script_player.h): what is due now goes in before the
  // sleep, and the time moves no further than the end of the command that
  // waits, where the sleep ends too.
  hold_.reset();
  bool replayEndsNow = false;
  if (Replaying()) {
    hold_ = replay_->StartPoll(machine, kind, idle);
    replayEndsNow = replay_->Ended();
  }
  replayingPoll_ = Replaying();
  PollPlan plan = PlanPoll(kind, idle, NextTickDue(machine), Pacing(machine));
  // The script's last input has just gone in: the program has it at once,
  // with no event of the player's to wake the front end.
  if (replayEndsNow) plan.wait = PollWait::kNone;
  // A press held for this moment goes now, without a sleep.
  facts_ = input_.FactsAt(game_, machine, kind, idle);
  if (input_.Ready(facts_)) plan.wait = PollWait::kNone;
  if (hold_ && plan.wait != PollWait::kNone) {
    const nanoseconds due = DurationOf(*hold_);
    plan.wakeAt = plan.wakeAt ? std::min(*plan.wakeAt, due) : due;
  }
  // The hint's mark goes at its time, with no event to wake the front end.
  if (const auto until = input_.HintMarkUntil(); until && plan.wait != PollWait::kNone) {
    plan.wakeAt = plan.wakeAt ? std::min(*plan.wakeAt, *until) : *until;
  }
  return plan;
}

bool LivePlayer::MoveTime(pc::Machine& machine, pc::PollKind kind, bool idle, bool eventsWaiting) {
  // The machine's time moves as the headless host would move it, so that a
  // recording replays to the same end (host/common/real_time.h); a replay
  // holds it where the script player says.
  const uint64_t elapsed = machine.Clock().Elapsed();
  const TimeStep step =
      StepAtPoll(kind, idle, elapsed, machine.Clock().PitClocksUntilNextTick(),
                 PitClocksIn(SinceStart()), eventsWaiting || input_.Ready(facts_));
  uint64_t target = step.elapsed_pit;
  if (hold_) target = std::min(target, std::max(*hold_, elapsed));
  if (target > elapsed) machine.AdvanceTime(target - elapsed);
  if (replayingPoll_) replay_->EndPoll(machine, idle);
  if (replay_ != nullptr) trace_.ReplayFed(replay_->Ended());
  return step.deliver;
}

void LivePlayer::AfterDelivery(pc::Machine& machine) {
  ServeHint(machine);
  // The mark goes after a moment, or at once when the game takes a click.
  if (input_.DropHintMark(SinceStart(), game_)) repaint_ = true;
}

std::optional<LivePlayer::Panel> LivePlayer::PanelDue() const {
  if (session_.HelpShown()) return Panel::kHelp;
  if (statisticsShown_) return Panel::kStatistics;
  return std::nullopt;
}

void LivePlayer::EndPoll(pc::Machine& machine, pc::PollKind kind, bool idle) {
  AnswerModePrompt(machine, kind, idle);
  // The start texts and the prompt the session answers are not shown: the
  // board follows them within milliseconds.
  if (session_.Answering()) return;
  if (ShowFrameNow(Pacing(machine), SinceStart())) Present(machine);
}

void LivePlayer::AnswerModePrompt(pc::Machine& machine, pc::PollKind kind, bool idle) {
  if (game_ == nullptr) return;
  const auto key = session_.PromptAnswer(game_->View(), kind == pc::PollKind::kInput && idle);
  if (!key) return;
  AwaitAnswer(machine);
  // '1' or '0', typed as the player would.
  input_.PressKey(*pc::KeyForCharacter(*key), std::string(1, *key));
}

void LivePlayer::WatchTheGame(pc::Machine& machine) {
  if (game_ == nullptr) return;
  const game::GameView view = game_->View();
  // The icon waits for the first frame: the player sees the game first.
  if (!iconSet_ && times_.LastShown() && view.CurrentPhase() != game::Phase::kStarting) {
    SetIconOnce(machine);
  }
  const bool keptBefore = session_.ResultKept();
  if (session_.Watch(view)) trace_.Dealt();
  if (session_.ResultKept() != keptBefore) stripDrawn_ = false;
  ForgetTheGameIfOver();
}

void LivePlayer::KeepResult() {
  if (game_ != nullptr && session_.KeepResult(game_->View())) stripDrawn_ = false;
  ForgetTheGameIfOver();
}

void LivePlayer::KeepLeftGame() {
  if (game_ != nullptr && session_.KeepLeftGame(game_->View())) stripDrawn_ = false;
  ForgetTheGameIfOver();
}

void LivePlayer::KeepTheQuit() {
  session_.KeepTheQuit();
  ForgetTheGameIfOver();
}

void LivePlayer::KeepAtLostDisplay(const pc::Machine& machine) {
  if (recorder_ != nullptr) recorder_->WaitUntil(machine.Clock().Elapsed());
  if (game_ == nullptr) return;
  // A game that has ended is kept as it ended; one still in play is left
  // where it stood.
  if (game_->View().HowEnded() != game::Ending::kNone) {
    KeepResult();
    KeepTheQuit();
  } else {
    // Kept too to be continued, as it stood at its last click.
    keptGameForgotten_ = true;
    KeepLeftGame();
  }
}

void LivePlayer::SetIconOnce(const pc::Machine& machine) {
  iconSet_ = true;
  const player::CoinSet coins = player::CoinsOf(game_->View(), machine.Video().Palette());
  // The red coin: the third colour of the order.
  screen_.SetIcon(coins.coins[2], coins.palette);
}

void LivePlayer::ShowNotice(pc::Machine& machine) {
  KeepResult();
  repaint_ = true;
  stripDrawn_ = false;
  Present(machine);
  trace_.NoticeShown();
}

LivePlayer::NoticeReply LivePlayer::NoticeKey(pc::Machine& machine, player::PlayerKey key,
                                              bool repeat, bool modifier, uint32_t queued_ms) {
  using player::KeyAction;
  player::KeyEvent event;
  event.key = key;
  event.repeat = repeat;
  event.modifier = modifier;
  event.afterRun = true;
  const player::KeyEffect effect = Carry(machine, event, PlayerInput::kNoKey);
  if (effect.next) {
    PlayNext(queued_ms);
    return {effect.next->sameBoard ? AfterRun::kSameBoard : AfterRun::kNewBoard};
  }
  if (effect.rebuild) {
    trace_.RebuildAsked();
    return {AfterRun::kUndo};
  }
  if (effect.action == KeyAction::kNothing) return {};
  if (effect.action == KeyAction::kClose) return {AfterRun::kClose};
  return {std::nullopt, true};
}

bool LivePlayer::PanelKey(const pc::Machine& machine, Panel shown, player::PlayerKey key,
                          bool repeat, bool modifier) {
  player::KeyEvent event;
  event.key = key;
  event.repeat = repeat;
  event.modifier = modifier;
  event.panelShown = true;
  const player::KeyEffect effect = keys_.Press(event, nullptr);
  if (effect.action == player::KeyAction::kToggleFullScreen) {
    screen_.ToggleFullScreen();
    PresentPanel(machine, shown);
  }
  return effect.action != player::KeyAction::kCloseHelp;
}

nanoseconds LivePlayer::SinceStart() const { return times_.SinceStart(SteadyClock::now()); }

FramePacing LivePlayer::Pacing(const pc::Machine& machine) const {
  FramePacing pacing;
  pacing.pending = repaint_ || stripRefresh_ || machine.ScreenGeneration() != shownGeneration_;
  pacing.answerPending = answerPending_;
  pacing.lastShown = times_.LastShown();
  pacing.interval = screen_.FrameInterval();
  // What waits was drawn before the press (the pointer moved to where it
  // is pressed): shown now it would only delay the answer, a poll or two
  // away, by a frame of its own. It goes out with the answer, or paced as
  // if the press had just been shown, whichever is first.
  if (answerPending_ && !repaint_ && !stripRefresh_ && machine.ScreenGeneration() == answerAfter_ &&
      pacing.lastShown) {
    pacing.answerPending = false;
    pacing.lastShown = std::max(*pacing.lastShown, times_.PressedAt());
  }
  return pacing;
}

const player::Canvas* LivePlayer::Strip(const pc::Machine& machine) {
  if (session_.Plain() || game_ == nullptr) return nullptr;
  const game::GameView view = game_->View();
  player::StatusLine line = player::StatusText(session_.Facts(view));
  const bool atNotice =
      machine.Video().Mode() == pc::VideoMode::kText80x25 &&
      (view.HowEnded() == game::Ending::kQuit || view.HowEnded() == game::Ending::kWin);
  if (atNotice && view.CurrentPhase() == game::Phase::kEnded) {
    line.second = std::string(view.HowEnded() == game::Ending::kQuit ? player::kQuitChoice
                                                                     : player::kClosingChoice);
  }
  if (!stripDrawn_ || line.first != stripLine_.first || line.second != stripLine_.second) {
    // The answer to a press goes out first; the strip follows a frame on.
    if (answerPending_ && stripDrawn_) {
      stripDeferred_ = true;
      return &strip_;
    }
    // The coins before the pictures are made would be blank: the strip
    // shows its colour order once the game has drawn them.
    player::CoinSet coins;
    if (view.CurrentPhase() != game::Phase::kStarting) {
      coins = player::CoinsOf(view, machine.Video().Palette());
    }
    player::DrawStatusStrip(strip_, line, coins);
    stripLine_ = line;
    stripDrawn_ = true;
  }
  return &strip_;
}

void LivePlayer::Present(pc::Machine& machine) {
  machine.ComposeFrame(frame_);
  const pc::Frame* shown = &frame_;
  const bool playing = game_ != nullptr && game_->View().CurrentPhase() == game::Phase::kPlaying &&
                       frame_.width == pc::kGraphicsWidth;
  const bool colourMarks = playing && session_.Marks() && !session_.Plain();
  const auto hintMark = playing ? input_.HintMark(SinceStart()) : std::nullopt;
  if (colourMarks || hintMark) {
    player::Canvas marked(frame_.width, frame_.height, frame_.pixels);
    if (hintMark) player::DrawHintMark(marked, hintMark->column, hintMark->row);
    if (colourMarks) player::DrawColourMarks(marked, game_->View().Board());
    const pc::MouseDriver& mouse = machine.Mouse();
    if (colourMarks && mouse.PointerShown()) {
      const auto& shape = mouse.Picture();
      player::DrawPointerOutline(marked, std::span<const uint16_t, 16>(shape.data() + 16, 16),
                                 mouse.X() / pc::kMouseUnitsPerPixelX - mouse.HotSpotColumn(),
                                 mouse.Y() - mouse.HotSpotRow());
    }
    marked_.width = frame_.width;
    marked_.height = frame_.height;
    marked_.pixels = marked.Pixels();
    shown = &marked_;
  }
  const auto& palette = machine.Video().Palette();
  // What the screen is given differs from what it shows only where the
  // screen (or its marks) changed.
  const bool whole =
      repaint_ || shownFrame_.width != shown->width || shownFrame_.height != shown->height;
  const std::vector<PictureRect> changed =
      whole ? std::vector<PictureRect>{{0, 0, shown->width, shown->height}}
            : ChangedRects(shownFrame_, *shown, palette != shownPalette_);
  repaint_ = false;
  stripRefresh_ = false;
  screen_.Present(*shown, changed, Strip(machine));
  if (!session_.Plain()) trace_.StripShown(stripLine_.first, stripLine_.second);
  if (shown == &frame_) {
    std::swap(frame_, shownFrame_);
  } else {
    shownFrame_ = *shown;
  }
  shownPalette_ = palette;
  shownGeneration_ = machine.ScreenGeneration();
  times_.Shown(SteadyClock::now());
  if (shownGeneration_ != answerAfter_) answerPending_ = false;
  if (stripDeferred_ && !answerPending_) {
    stripDeferred_ = false;
    stripRefresh_ = true;
  }
  trace_.Presented(shownGeneration_);
  if (!newGameTraced_ && game_ != nullptr) {
    const game::Phase phase = game_->View().CurrentPhase();
    if (phase == game::Phase::kPlaying || phase == game::Phase::kModePrompt) {
      newGameTraced_ = true;
      trace_.NewGameShown(pc::FormatClockText(session_.Clock()),
                          phase == game::Phase::kPlaying ? "board" : "mode prompt");
    }
  }
}

void LivePlayer::AwaitAnswer(const pc::Machine& machine) {
  answerPending_ = true;
  answerAfter_ = machine.ScreenGeneration();
  times_.Pressed(SteadyClock::now());
}

void LivePlayer::Pressed(const pc::Machine& machine, const char* what, uint32_t queued_ms) {
  AwaitAnswer(machine);
  trace_.InputHandled(what, queued_ms, machine.ScreenGeneration());
}

void LivePlayer::PlayerPresses(bool click) {
  // A note stays until the player's next press; a click starts anew.
  if (session_.SetNote("")) StripNews();
  if (click) session_.DropOffer();
}

void LivePlayer::ParNews() {
  StripNews();
  if (par_.Current() == ParWorker::State::kKnown) trace_.ParKnown(par_.Par());
}

bool LivePlayer::Act(pc::Machine& machine, player::PlayerKey key, bool repeat, int32_t holdingKey,
                     uint32_t queued_ms) {
  using player::KeyAction;
  player::KeyEvent event;
  event.key = key;
  event.repeat = repeat;
  event.replaying = Replaying();
  const player::KeyEffect effect = Carry(machine, event, holdingKey);
  if (effect.next) {
    // The game left for another is over: kept as left, not to continue.
    ForgetTheGameIfOver();
    input_.ReleaseButtons();
    PlayNext(queued_ms);
    throw PlayAgain{effect.next->sameBoard, effect.next->daily};
  }
  if (effect.rebuild) {
    if (effect.action == KeyAction::kContinue) throw ContinueKept{};
    trace_.RebuildAsked();
    throw Rebuild{};
  }
  return effect.action != KeyAction::kToGame;
}

player::KeyEffect LivePlayer::Carry(pc::Machine& machine, const player::KeyEvent& event,
                                    int32_t holdingKey) {
  using player::KeyAction;
  std::optional<game::GameView> view;
  if (game_ != nullptr) view = game_->View();
  const player::KeyEffect effect = keys_.Press(event, view ? &*view : nullptr);
  if (effect.repaint) repaint_ = true;
  if (effect.noted) StripNews();
  switch (effect.action) {
    case KeyAction::kShowStatistics:
      statisticsShown_ = true;
      break;
    case KeyAction::kCopyLink:
      CopyLink();
      break;
    case KeyAction::kCopyShareText:
      CopyShareText();
      break;
    case KeyAction::kSavePicture:
      SavePicture(machine);
      break;
    case KeyAction::kSaveGif:
      SaveGif(machine);
      break;
    case KeyAction::kMovePointer:
      input_.StepPointer(machine, event.key);
      break;
    case KeyAction::kButton:
      input_.KeyClick(machine, session_.HintsWaiting(), holdingKey);
      break;
    case KeyAction::kHint:
      ServeHint(machine);
      break;
    case KeyAction::kTogglePlain:
      screen_.ShowStrip(!session_.Plain());
      break;
    case KeyAction::kToggleFullScreen:
      ToggleFullScreen();
      break;
    default:
      // The session's own, or another machine's, which the caller makes.
      break;
  }
  return effect;
}

void LivePlayer::PlayNext(uint32_t queued_ms) {
  trace_.NewGameAsked(queued_ms);
  newGameTraced_ = false;
}

void LivePlayer::CopyLink() {
  if (game_ == nullptr) return;
  const player::CopiedLink link = session_.LinkToCopy(game_->View());
  const bool copied = screen_.CopyText(link.text);
  if (session_.NoteCopied(copied, link.clicks)) StripNews();
}

void LivePlayer::CopyShareText() {
  if (game_ == nullptr) return;
  const auto text = session_.ShareText(game_->View());
  const bool copied = text && screen_.CopyText(*text);
  if (session_.NoteShared(text.has_value(), copied)) StripNews();
}

void LivePlayer::SavePicture(const pc::Machine& machine) {
  pc::Frame frame;
  machine.ComposeFrame(frame);
  Saved(PictureKind::kPng, SavePicturePng(std::getenv("HOME"), frame));
}

void LivePlayer::SaveGif(const pc::Machine& machine) {
  if (game_ == nullptr) return;
  if (replayed_) {
    if (session_.SetNote("A replay's GIF: --gif writes it")) StripNews();
    return;
  }
  const auto pausedAt = SteadyClock::now();
  std::string gif;
  try {
    gif = services_.gifOfGame(session_.Log(), session_.Clock(), machine.Clock().Elapsed(),
                              machineOptions_);
  } catch (const ScriptError& error) {
    std::cerr << "tessaro: the game so far is not saved as a GIF: " << error.what() << "\n";
  }
  // The clock stood still while the game was played again.
  times_.Pause(SteadyClock::now() - pausedAt);
  Saved(PictureKind::kGif, gif.empty() ? SavedPicture{std::nullopt, ""}
                                       : SavePictureBytes(std::getenv("HOME"), gif, "gif"));
}

void LivePlayer::Saved(PictureKind kind, const SavedPicture& saved) {
  if (saved.path) {
    trace_.PictureSaved(saved.path->string());
  } else if (!saved.why.empty()) {
    std::cerr << "tessaro: the " << (kind == PictureKind::kPng ? "picture" : "GIF")
              << " is not saved: " << saved.why << "\n";
  }
  if (session_.SetNote(SavedNote(kind, saved, std::getenv("HOME")))) StripNews();
}

void LivePlayer::StripNews() {
  stripDrawn_ = false;
  stripRefresh_ = true;
}

void LivePlayer::ToggleFullScreen() {
  screen_.ToggleFullScreen();
  repaint_ = true;
}

void LivePlayer::ServeHint(pc::Machine& machine) {
  if (input_.ServeHint(machine, session_, game_, SinceStart())) {
    repaint_ = true;
    StripNews();
  }
}

void LivePlayer::OpenPanel(Panel shown) {
  panelOpenedAt_ = SteadyClock::now();
  input_.ReleaseButtons();
  if (shown == Panel::kStatistics && results_ != nullptr) {
    statistics_.Start(*results_, TodayForStatistics());
  }
}

void LivePlayer::PresentPanel(const pc::Machine& machine, Panel shown) {
  player::Canvas panel(player::kPanelWidth_px, player::kPanelHeight_px);
  player::CoinSet coins;
  if (game_ != nullptr && game_->View().CurrentPhase() != game::Phase::kStarting) {
    coins = player::CoinsOf(game_->View(), machine.Video().Palette());
  }
  if (shown == Panel::kHelp) {
    player::DrawHelpPanel(panel, coins);
  } else {
    DrawStatistics(panel);
  }
  pc::Frame frame;
  frame.width = panel.Width();
  frame.height = panel.Height();
  frame.pixels = panel.Pixels();
  screen_.Present(frame, {{0, 0, frame.width, frame.height}}, Strip(machine));
}

void LivePlayer::ClosePanel() {
  session_.CloseHelp();
  statisticsShown_ = false;
  statistics_.Stop();
  // The clock stood still: the time the panel was up never reaches the PC.
  times_.Pause(SteadyClock::now() - panelOpenedAt_);
  repaint_ = true;
  stripDrawn_ = false;
}

void LivePlayer::DrawStatistics(player::Canvas& panel) const {
  if (results_ == nullptr) {
    player::DrawStatisticsPanel(panel, std::nullopt,
                                "No results are kept in this run:\nnothing to count.");
    return;
  }
  switch (statistics_.Current()) {
    case StatisticsWorker::State::kRead:
      player::DrawStatisticsPanel(panel, statistics_.Figures());
      break;
    case StatisticsWorker::State::kFailed:
      player::DrawStatisticsPanel(panel, std::nullopt, "The results could not be read.");
      break;
    case StatisticsWorker::State::kIdle:
    case StatisticsWorker::State::kReading:
      player::DrawStatisticsPanel(panel, std::nullopt, "Reading the results...");
      break;
  }
}

}  // namespace host
