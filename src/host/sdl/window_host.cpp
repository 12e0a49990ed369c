#include "host/sdl/window_host.h"

#include <algorithm>
#include <cstdlib>
#include <iostream>

#include "game/game.h"
#include "host/common/dirty_region.h"
#include "host/common/local_date.h"
#include "host/common/pictures_folder.h"
#include "host/common/real_time.h"
#include "host/headless/headless_host.h"
#include "pc/clock_text.h"
#include "player/board_geometry.h"
#include "player/replay_link.h"
#include "player/statistics_panel.h"

namespace host {

namespace {

using std::chrono::nanoseconds;

// A typed character's click is held by no key.
static_assert(SDLK_UNKNOWN == PlayerInput::kNoKey);

bool IsModifier(SDL_Keycode key) {
  return key == SDLK_LSHIFT || key == SDLK_RSHIFT || key == SDLK_LCTRL || key == SDLK_RCTRL ||
         key == SDLK_LALT || key == SDLK_RALT || key == SDLK_LGUI || key == SDLK_RGUI;
}

bool NeedsRepaint(uint8_t windowEvent) {
  return windowEvent == SDL_WINDOWEVENT_EXPOSED || windowEvent == SDL_WINDOWEVENT_SIZE_CHANGED ||
         windowEvent == SDL_WINDOWEVENT_RESIZED || windowEvent == SDL_WINDOWEVENT_SHOWN;
}

uint16_t ButtonBit(uint8_t sdlButton) {
  switch (sdlButton) {
    case SDL_BUTTON_LEFT:
      return pc::kLeftButton;
    case SDL_BUTTON_RIGHT:
      return pc::kRightButton;
    case SDL_BUTTON_MIDDLE:
      return pc::kMiddleButton;
    default:
      return 0;
  }
}

// Today, for the runs of days with a daily win: the date the daily board
// takes, else the system's.
player::Date TodayForStatistics() {
  std::string why;
  if (const auto today = Today(why)) return *today;
  return player::ParseDate(LocalDate()).value_or(player::Date{});
}

// How long an event SDL stamped at `timestamp_ms` has waited in its queue.
uint32_t QueuedSince(uint32_t timestamp_ms) { return SDL_GetTicks() - timestamp_ms; }

// An event type of the window's own; 0 when SDL has none left.
Uint32 RegisterEvent() {
  const Uint32 first = SDL_RegisterEvents(1);
  return first == static_cast<Uint32>(-1) ? 0 : first;
}

}  // namespace

WindowHost::WindowHost(Window& window, ScriptRecorder* recorder, bool trace)
    : window_(window),
      recorder_(recorder),
      trace_(trace),
      input_(trace_, [this](const pc::Machine& machine) { AwaitAnswer(machine); }),
      parReadyEvent_(RegisterEvent()),
      par_([event = parReadyEvent_] {
        // From the solver's thread: only an event, which wakes the window.
        if (event == 0) return;
        SDL_Event ready{};
        ready.type = event;
        SDL_PushEvent(&ready);
      }),
      historyReadyEvent_(RegisterEvent()),
      history_([event = historyReadyEvent_] {
        if (event == 0) return;
        SDL_Event ready{};
        ready.type = event;
        SDL_PushEvent(&ready);
      }),
      workerPar_(par_),
      fileResults_(history_),
      session_(workerPar_),
      statisticsReadyEvent_(RegisterEvent()),
      statistics_([event = statisticsReadyEvent_] {
        if (event == 0) return;
        SDL_Event ready{};
        ready.type = event;
        SDL_PushEvent(&ready);
      }),
      strip_(player::kStripWidth_px, window.StripHeight()) {}

void WindowHost::Attach(const game::Game& game, uint32_t clock_cs, ResultsFile* results,
                        ScriptPlayer* replay) {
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
    const int clicks = offered->log.Clicks();
    session_.SetNote("C continues " + pc::FormatClockText(offered->clock_cs) + ", " +
                     std::to_string(clicks) + (clicks == 1 ? " click" : " clicks"));
  }
  // The title names the board too, with or without the strip.
  window_.SetTitle("Tessaro " + pc::FormatClockText(clock_cs));
}

void WindowHost::SetDaily(std::optional<player::Date> date, bool asked) {
  session_.SetDaily(date);
  if (date && asked) {
    session_.SetNote("Daily board " + player::FormatDate(*date) + ": 1 normal 0 hard");
    StripNews();
  }
}

void WindowHost::BeginContinue(const player::KeptGame& game) {
  session_.BeginContinue(game);
  trace_.RebuildAsked();
}

void WindowHost::KeepTheGame(pc::PollKind kind, bool idle) {
  if (keptFile_ == nullptr || game_ == nullptr || kind != pc::PollKind::kInput || !idle) return;
  const auto game = session_.GameToKeep(game_->View(), KeptGameProgramVersion());
  if (!game) return;
  std::string error;
  if (!keptFile_->Write(player::FormatKeptGame(*game), error) && !keepFailureTold_) {
    keepFailureTold_ = true;
    std::cerr << "tessaro: the game in play could not be kept to continue: " << error << "\n";
  }
}

void WindowHost::ForgetTheGameIfOver() {
  if (keptFile_ == nullptr || keptGameForgotten_ || !session_.OwnGameOver()) return;
  keptGameForgotten_ = true;
  keptFile_->Remove();
}

void WindowHost::Reattach(const game::Game& game) {
  game_ = &game;
  input_.StartAfresh();
  session_.BeginRebuild();
  // A game brought back from its closing notice is in play again.
  ForgetTheLastMachine();
}

void WindowHost::ForgetTheLastMachine() {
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

bool WindowHost::Rebuilding(pc::Machine& machine, pc::PollKind kind, bool idle) {
  if (!session_.Rebuilding()) return false;
  if (session_.FeedRebuild(game_->View(), machine, kind, idle)) return true;
  if (const auto& refusal = session_.Refusal()) {
    // Never played wrongly: the game starts anew, and the strip says why.
    if (keptFile_ != nullptr) keptFile_->Remove();
    nextNote_ = "Not continued: " + *refusal;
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

void WindowHost::SetPlain(bool plain) {
  session_.SetPlain(plain);
  window_.ShowStrip(!plain);
  repaint_ = true;
}

void WindowHost::Start() {
  times_.Start(SteadyClock::now());
  trace_.Started();
}

void WindowHost::OnPoll(pc::Machine& machine, pc::PollKind kind, bool idle) {
  WatchTheGame(machine);
  if (Rebuilding(machine, kind, idle)) return;
  KeepTheGame(kind, idle);
  trace_.Polled(machine.Clock().TickCount(), machine.ScreenGeneration(), idle, input_.Empty());

  // A replay plays as the headless run plays its script
  // (host/common/script_player.h): what is due now goes in before the
  // sleep, and the time moves no further than the end of the command that
  // waits, where the sleep ends too.
  std::optional<uint64_t> hold;
  bool replayEndsNow = false;
  if (replay_ != nullptr && !replay_->Ended()) {
    hold = replay_->StartPoll(machine, kind, idle);
    replayEndsNow = replay_->Ended();
  }
  const bool replaying = replay_ != nullptr && !replay_->Ended();
  PollPlan plan = PlanPoll(kind, idle, NextTickDue(machine), Pacing(machine));
  // The script's last input has just gone in: the program has it at once,
  // with no event of the player's to wake the window.
  if (replayEndsNow) plan.wait = PollWait::kNone;
  // A press held for this moment goes now, without a sleep.
  const player::PollFacts facts = input_.FactsAt(game_, machine, kind, idle);
  if (input_.Ready(facts)) plan.wait = PollWait::kNone;
  if (hold && plan.wait != PollWait::kNone) {
    const nanoseconds due = DurationOf(*hold);
    plan.wakeAt = plan.wakeAt ? std::min(*plan.wakeAt, due) : due;
  }
  // The hint's mark goes at its time, with no event to wake the window.
  if (const auto until = input_.HintMarkUntil(); until && plan.wait != PollWait::kNone) {
    plan.wakeAt = plan.wakeAt ? std::min(*plan.wakeAt, *until) : *until;
  }
  if (plan.wait != PollWait::kNone) WaitUntil(plan.wakeAt);
  SDL_PumpEvents();
  const bool eventsWaiting =
      SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT) == SDL_TRUE || input_.Ready(facts);
  // The machine's time moves as the headless host would move it, so that a
  // recording replays to the same end (host/common/real_time.h); a replay
  // holds it where the script player says.
  const uint64_t elapsed = machine.Clock().Elapsed();
  const TimeStep step = StepAtPoll(kind, idle, elapsed, machine.Clock().PitClocksUntilNextTick(),
                                   PitClocksIn(SinceStart()), eventsWaiting);
  uint64_t target = step.elapsed_pit;
  if (hold) target = std::min(target, std::max(*hold, elapsed));
  if (target > elapsed) machine.AdvanceTime(target - elapsed);
  if (replaying) replay_->EndPoll(machine, idle);
  if (replay_ != nullptr) trace_.ReplayFed(replay_->Ended());
  if (step.deliver) {
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) Handle(machine, event);
    input_.Deliver(machine, facts, session_, recorder_);
  }
  ServeHint(machine);
  // The mark goes after a moment, or at once when the game takes a click.
  if (input_.DropHintMark(SinceStart(), game_)) repaint_ = true;
  if (session_.HelpShown()) ShowPanel(machine, Panel::kHelp);
  if (statisticsShown_) ShowPanel(machine, Panel::kStatistics);
  AnswerModePrompt(machine, kind, idle);
  // The start texts and the prompt the window answers are not shown: the
  // board follows them within milliseconds.
  if (session_.Answering()) return;
  if (ShowFrameNow(Pacing(machine), SinceStart())) Present(machine);
}

void WindowHost::AnswerModePrompt(pc::Machine& machine, pc::PollKind kind, bool idle) {
  if (game_ == nullptr) return;
  const auto key = session_.PromptAnswer(game_->View(), kind == pc::PollKind::kInput && idle);
  if (!key) return;
  AwaitAnswer(machine);
  const WindowKey answer = KeyForTypedCharacter(static_cast<char32_t>(*key));
  input_.PressKey(answer.press, answer.scriptName);
}

void WindowHost::WatchTheGame(pc::Machine& machine) {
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

void WindowHost::KeepResult() {
  if (game_ != nullptr && session_.KeepResult(game_->View())) stripDrawn_ = false;
  ForgetTheGameIfOver();
}

void WindowHost::KeepLeftGame() {
  if (game_ != nullptr && session_.KeepLeftGame(game_->View())) stripDrawn_ = false;
  ForgetTheGameIfOver();
}

void WindowHost::KeepAtLostDisplay(const pc::Machine& machine) {
  if (recorder_ != nullptr) recorder_->WaitUntil(machine.Clock().Elapsed());
  if (game_ == nullptr) return;
  // A game that has ended is kept as it ended; one still in play is left
  // where it stood.
  if (game_->View().HowEnded() != game::Ending::kNone) {
    KeepResult();
  } else {
    // Kept too to be continued, as it stood at its last click.
    keptGameForgotten_ = true;
    KeepLeftGame();
  }
}

void WindowHost::SetIconOnce(const pc::Machine& machine) {
  iconSet_ = true;
  const player::CoinSet coins = player::CoinsOf(game_->View(), machine.Video().Palette());
  // The red coin: the third colour of the order.
  window_.SetIcon(coins.coins[2], coins.palette);
}

AfterRun WindowHost::WaitForDismissal(pc::Machine& machine) {
  KeepResult();
  repaint_ = true;
  stripDrawn_ = false;
  Present(machine);
  trace_.NoticeShown();
  SDL_Event event;
  while (SDL_WaitEvent(&event) != 0) {
    switch (event.type) {
      case SDL_QUIT:
      case SDL_MOUSEBUTTONDOWN:
        return AfterRun::kClose;
      case SDL_KEYDOWN: {
        // Shift, Ctrl and Alt alone are left for Alt+Enter; a held key's
        // repeats are not a new press.
        if (event.key.repeat != 0 || IsModifier(event.key.keysym.sym)) break;
        player::KeyPress press;
        press.key = PlayerKeyFor(event.key.keysym.sym, event.key.keysym.mod);
        press.afterRun = true;
        std::optional<game::GameView> view;
        if (game_ != nullptr) view = game_->View();
        const player::KeyReply reply = session_.Press(press, view ? &*view : nullptr);
        const player::KeyAction action = reply.action;
        switch (action) {
          case player::KeyAction::kUndo:
            if (!reply.rebuild) break;
            trace_.RebuildAsked();
            swallowText_ = TypesText(event.key.keysym.sym, event.key.keysym.mod);
            return AfterRun::kUndo;
          case player::KeyAction::kToggleFullScreen:
            ToggleFullScreen();
            Present(machine);
            break;
          case player::KeyAction::kNewBoard:
          case player::KeyAction::kNewBoardAtPrompt:
          case player::KeyAction::kSameBoard:
          case player::KeyAction::kSameBoardAtPrompt:
            PlayNext(QueuedSince(event.key.timestamp));
            return action == player::KeyAction::kNewBoard ||
                           action == player::KeyAction::kNewBoardAtPrompt
                       ? AfterRun::kNewBoard
                       : AfterRun::kSameBoard;
          case player::KeyAction::kCopyLink:
            CopyLink();
            Present(machine);
            break;
          case player::KeyAction::kCopyShareText:
            CopyShareText();
            Present(machine);
            break;
          case player::KeyAction::kSavePicture:
            SavePicture(machine);
            Present(machine);
            break;
          case player::KeyAction::kSaveGif:
            SaveGif(machine);
            Present(machine);
            break;
          case player::KeyAction::kShowStatistics:
            ShowPanel(machine, Panel::kStatistics);
            Present(machine);
            break;
          default:
            return AfterRun::kClose;
        }
        break;
      }
      case SDL_RENDER_DEVICE_RESET:
        window_.ForgetTexture();
        Present(machine);
        break;
      case SDL_RENDER_TARGETS_RESET:
        Present(machine);
        break;
      case SDL_WINDOWEVENT:
        if (NeedsRepaint(event.window.event)) Present(machine);
        break;
      default:
        if (event.type == parReadyEvent_ || event.type == historyReadyEvent_) {
          stripDrawn_ = false;
          Present(machine);
        }
        break;
    }
  }
  return AfterRun::kClose;
}

nanoseconds WindowHost::SinceStart() const { return times_.SinceStart(SteadyClock::now()); }

FramePacing WindowHost::Pacing(const pc::Machine& machine) const {
  FramePacing pacing;
  pacing.pending = repaint_ || stripRefresh_ || machine.ScreenGeneration() != shownGeneration_;
  pacing.answerPending = answerPending_;
  pacing.lastShown = times_.LastShown();
  pacing.interval = window_.FrameInterval();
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

void WindowHost::WaitUntil(std::optional<nanoseconds> wakeAt) const {
  // The event that ends the sleep stays queued for the time step to see.
  if (!wakeAt) {
    SDL_WaitEvent(nullptr);
    return;
  }
  const auto left = *wakeAt - SinceStart();
  // Rounded up: waking a little late costs nothing, waking early costs a
  // second sleep.
  const auto left_ms = std::chrono::ceil<std::chrono::milliseconds>(left).count();
  SDL_WaitEventTimeout(nullptr, static_cast<int>(std::max<int64_t>(0, left_ms)));
}

const player::Canvas* WindowHost::Strip(const pc::Machine& machine) {
  if (session_.Plain() || game_ == nullptr) return nullptr;
  const game::GameView view = game_->View();
  player::StatusLine line = player::StatusText(session_.Facts(view));
  const bool atNotice =
      machine.Video().Mode() == pc::VideoMode::kText80x25 &&
      (view.HowEnded() == game::Ending::kQuit || view.HowEnded() == game::Ending::kWin);
  if (atNotice && view.CurrentPhase() == game::Phase::kEnded) {
    line.second = std::string(player::kClosingChoice);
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

void WindowHost::Present(pc::Machine& machine) {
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
  // What the window is given differs from what it shows only where the
  // screen (or its marks) changed.
  const bool whole =
      repaint_ || shownFrame_.width != shown->width || shownFrame_.height != shown->height;
  const std::vector<PictureRect> changed =
      whole ? std::vector<PictureRect>{{0, 0, shown->width, shown->height}}
            : ChangedRects(shownFrame_, *shown, palette != shownPalette_);
  repaint_ = false;
  stripRefresh_ = false;
  window_.Present(*shown, changed, Strip(machine));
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

void WindowHost::AwaitAnswer(const pc::Machine& machine) {
  answerPending_ = true;
  answerAfter_ = machine.ScreenGeneration();
  times_.Pressed(SteadyClock::now());
}

void WindowHost::Handle(pc::Machine& machine, const SDL_Event& event) {
  const bool replaying = replay_ != nullptr && !replay_->Ended();
  // A note stays until the player's next press; a click starts anew.
  if (event.type == SDL_KEYDOWN || event.type == SDL_MOUSEBUTTONDOWN) {
    if (session_.SetNote("")) StripNews();
  }
  if (event.type == SDL_MOUSEBUTTONDOWN) session_.DropOffer();
  switch (event.type) {
    case SDL_QUIT:
      throw WindowClosed{};
    case SDL_WINDOWEVENT:
      if (NeedsRepaint(event.window.event)) repaint_ = true;
      // A button held while the window loses the focus would never see
      // its release.
      if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) input_.ReleaseButtons();
      break;
    case SDL_RENDER_DEVICE_RESET:
      window_.ForgetTexture();
      stripDrawn_ = false;
      repaint_ = true;
      break;
    case SDL_RENDER_TARGETS_RESET:
      repaint_ = true;
      break;
    case SDL_MOUSEMOTION:
      if (!replaying) MovePointer(event.motion.x, event.motion.y);
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      if (replaying) break;
      const uint16_t bit = ButtonBit(event.button.button);
      if (bit == 0) break;
      MovePointer(event.button.x, event.button.y);
      const bool down = event.type == SDL_MOUSEBUTTONDOWN;
      // A release whose press the machine never saw (it began outside the
      // window) is no news to it.
      if (!down && !input_.ButtonDown(bit)) break;
      if (down) {
        AwaitAnswer(machine);
        trace_.InputHandled("button press", QueuedSince(event.button.timestamp),
                            machine.ScreenGeneration());
      }
      input_.SetButton(machine, bit, down);
      break;
    }
    case SDL_KEYDOWN:
      HandleKeyDown(machine, event.key);
      break;
    case SDL_KEYUP:
      HandleKeyUp(machine, event.key);
      break;
    case SDL_TEXTINPUT:
      HandleText(machine, event.text);
      break;
    default:
      if (event.type == parReadyEvent_) {
        stripDrawn_ = false;
        stripRefresh_ = true;
        if (par_.Current() == ParWorker::State::kKnown) trace_.ParKnown(par_.Par());
      } else if (event.type == historyReadyEvent_) {
        stripDrawn_ = false;
        stripRefresh_ = true;
      }
      break;
  }
}

void WindowHost::HandleKeyDown(pc::Machine& machine, const SDL_KeyboardEvent& event) {
  const SDL_Keysym& key = event.keysym;
  // Whatever text the previous key-down was to bring has come by now.
  swallowText_ = false;
  const player::PlayerKey playerKey = PlayerKeyFor(key.sym, key.mod);
  keyTimestamp_ms_ = event.timestamp;
  if (Act(machine, playerKey, event.repeat != 0, key.sym)) {
    if (TypesText(key.sym, key.mod)) swallowText_ = true;
    return;
  }
  if (replay_ != nullptr && !replay_->Ended()) return;
  // Repeats are passed on: the BIOS buffers a held key's typematic
  // repeats too.
  if (const auto windowKey = KeyForKeyDown(key.sym, key.mod)) {
    AwaitAnswer(machine);
    trace_.InputHandled("key press", QueuedSince(event.timestamp), machine.ScreenGeneration());
    input_.PressKey(windowKey->press, windowKey->scriptName);
  }
}

void WindowHost::HandleKeyUp(pc::Machine& machine, const SDL_KeyboardEvent& event) {
  input_.KeyUp(machine, event.keysym.sym);
}

void WindowHost::HandleText(pc::Machine& machine, const SDL_TextInputEvent& event) {
  if (swallowText_) {
    swallowText_ = false;
    return;
  }
  bool pressed = false;
  for (const char32_t character : DecodeUtf8(event.text)) {
    if (Act(machine, PlayerKeyForText(character), false, SDLK_UNKNOWN)) continue;
    if (replay_ != nullptr && !replay_->Ended()) continue;
    if (!pressed) {
      AwaitAnswer(machine);
      trace_.InputHandled("key press", QueuedSince(event.timestamp), machine.ScreenGeneration());
      pressed = true;
    }
    const WindowKey typed = KeyForTypedCharacter(character);
    input_.PressKey(typed.press, typed.scriptName);
  }
}

bool WindowHost::Act(pc::Machine& machine, player::PlayerKey key, bool repeat, SDL_Keycode sym) {
  using player::KeyAction;
  const bool replaying = replay_ != nullptr && !replay_->Ended();
  player::KeyPress press;
  press.key = key;
  press.repeat = repeat;
  press.replaying = replaying;
  std::optional<game::GameView> view;
  if (game_ != nullptr) view = game_->View();
  const player::KeyReply reply = session_.Press(press, view ? &*view : nullptr);
  const KeyAction action = reply.action;
  if (reply.repaint) repaint_ = true;
  switch (action) {
    case KeyAction::kToGame:
      return false;
    case KeyAction::kShowHelp:
      return true;
    case KeyAction::kShowStatistics:
      if (!repeat) statisticsShown_ = true;
      return true;
    case KeyAction::kCloseHelp:
      return true;
    case KeyAction::kNewBoard:
    case KeyAction::kSameBoard:
    case KeyAction::kNewBoardAtPrompt:
    case KeyAction::kSameBoardAtPrompt:
      if (repeat) return true;
      // The game left for another is over: kept as left, not to continue.
      ForgetTheGameIfOver();
      input_.ReleaseButtons();
      PlayNext(sym == SDLK_UNKNOWN ? 0 : QueuedSince(keyTimestamp_ms_));
      throw PlayAgain{action == KeyAction::kSameBoard || action == KeyAction::kSameBoardAtPrompt,
                      std::nullopt};
    case KeyAction::kCopyLink:
      if (!repeat) CopyLink();
      return true;
    case KeyAction::kDailyBoard: {
      if (repeat) return true;
      std::string why;
      const auto today = Today(why);
      if (!today) {
        std::cerr << "tessaro: no daily board: " << why << "\n";
        if (session_.SetNote("No daily board: the date is unknown")) StripNews();
        return true;
      }
      input_.ReleaseButtons();
      PlayNext(sym == SDLK_UNKNOWN ? 0 : QueuedSince(keyTimestamp_ms_));
      throw PlayAgain{false, *today};
    }
    case KeyAction::kCopyShareText:
      if (!repeat) CopyShareText();
      return true;
    case KeyAction::kSavePicture:
      if (!repeat) SavePicture(machine);
      return true;
    case KeyAction::kSaveGif:
      if (!repeat) SaveGif(machine);
      return true;
    case KeyAction::kContinue:
      if (!reply.rebuild) return true;
      swallowText_ = sym != SDLK_UNKNOWN;
      throw ContinueKept{};
    case KeyAction::kUndo:
    case KeyAction::kRedo:
      if (!reply.rebuild) return true;
      trace_.RebuildAsked();
      // The text the key types is not the next machine's.
      swallowText_ = sym != SDLK_UNKNOWN;
      throw Rebuild{};
    case KeyAction::kMovePointer:
      if (!replaying) input_.StepPointer(machine, key);
      return true;
    case KeyAction::kButton:
      if (repeat || replaying) return true;
      input_.KeyClick(machine, session_.HintsWaiting(), sym);
      return true;
    case KeyAction::kHint:
      if (!repeat && !replaying) ServeHint(machine);
      return true;
    case KeyAction::kTogglePlain:
      if (!repeat) window_.ShowStrip(!session_.Plain());
      return true;
    case KeyAction::kToggleMarks:
      return true;
    case KeyAction::kToggleFullScreen:
      if (!repeat) ToggleFullScreen();
      return true;
    case KeyAction::kClose:
    case KeyAction::kNothing:
      return true;
  }
  return false;
}

void WindowHost::PlayNext(uint32_t queued_ms) {
  trace_.NewGameAsked(queued_ms);
  newGameTraced_ = false;
}

void WindowHost::CopyLink() {
  if (game_ == nullptr) return;
  const player::CopiedLink link = session_.LinkToCopy(game_->View());
  const bool copied = SDL_SetClipboardText(link.text.c_str()) == 0;
  if (session_.NoteCopied(copied, link.clicks)) StripNews();
}

void WindowHost::CopyShareText() {
  if (game_ == nullptr) return;
  const auto text = session_.ShareText(game_->View());
  const bool copied = text && SDL_SetClipboardText(text->c_str()) == 0;
  if (session_.NoteShared(text.has_value(), copied)) StripNews();
}

void WindowHost::SavePicture(const pc::Machine& machine) {
  pc::Frame frame;
  machine.ComposeFrame(frame);
  Saved(PictureKind::kPng, SavePicturePng(std::getenv("HOME"), frame));
}

void WindowHost::SaveGif(const pc::Machine& machine) {
  if (game_ == nullptr) return;
  if (replayed_) {
    if (session_.SetNote("A replay's GIF: --gif writes it")) StripNews();
    return;
  }
  const auto pausedAt = SteadyClock::now();
  std::string gif;
  try {
    gif = GifOfGameSoFar(session_.Log(), session_.Clock(), machine.Clock().Elapsed(),
                         machineOptions_);
  } catch (const ScriptError& error) {
    std::cerr << "tessaro: the game so far is not saved as a GIF: " << error.what() << "\n";
  }
  // The clock stood still while the game was played again.
  times_.Pause(SteadyClock::now() - pausedAt);
  Saved(PictureKind::kGif, gif.empty() ? SavedPicture{std::nullopt, ""}
                                       : SavePictureBytes(std::getenv("HOME"), gif, "gif"));
}

void WindowHost::Saved(PictureKind kind, const SavedPicture& saved) {
  if (saved.path) {
    trace_.PictureSaved(saved.path->string());
  } else if (!saved.why.empty()) {
    std::cerr << "tessaro: the " << (kind == PictureKind::kPng ? "picture" : "GIF")
              << " is not saved: " << saved.why << "\n";
  }
  if (session_.SetNote(SavedNote(kind, saved, std::getenv("HOME")))) StripNews();
}

void WindowHost::StripNews() {
  stripDrawn_ = false;
  stripRefresh_ = true;
}

void WindowHost::ToggleFullScreen() {
  window_.ToggleFullScreen();
  repaint_ = true;
}

void WindowHost::ServeHint(pc::Machine& machine) {
  if (input_.ServeHint(machine, session_, game_, SinceStart())) {
    repaint_ = true;
    StripNews();
  }
}

void WindowHost::ShowPanel(pc::Machine& machine, Panel shown) {
  const auto pausedAt = SteadyClock::now();
  input_.ReleaseButtons();
  if (shown == Panel::kStatistics && results_ != nullptr) {
    statistics_.Start(*results_, TodayForStatistics());
  }
  const auto draw = [&] {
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
    window_.Present(frame, {{0, 0, frame.width, frame.height}}, Strip(machine));
  };
  draw();
  SDL_Event event;
  bool open = true;
  while (open && SDL_WaitEvent(&event) != 0) {
    switch (event.type) {
      case SDL_QUIT:
        throw WindowClosed{};
      case SDL_KEYDOWN:
        if (event.key.repeat != 0 || IsModifier(event.key.keysym.sym)) break;
        if (PlayerKeyFor(event.key.keysym.sym, event.key.keysym.mod) ==
            player::PlayerKey::kFullScreen) {
          window_.ToggleFullScreen();
          draw();
          break;
        }
        open = false;
        swallowText_ = TypesText(event.key.keysym.sym, event.key.keysym.mod);
        break;
      case SDL_MOUSEBUTTONDOWN:
        open = false;
        break;
      case SDL_WINDOWEVENT:
        if (NeedsRepaint(event.window.event)) draw();
        break;
      case SDL_RENDER_DEVICE_RESET:
        window_.ForgetTexture();
        stripDrawn_ = false;
        draw();
        break;
      default:
        if (event.type == statisticsReadyEvent_ && statisticsReadyEvent_ != 0) draw();
        break;
    }
  }
  session_.CloseHelp();
  statisticsShown_ = false;
  statistics_.Stop();
  // The clock stood still: the time the panel was up never reaches the PC.
  times_.Pause(SteadyClock::now() - pausedAt);
  // The mouse button that closed the panel is not a click.
  SDL_FlushEvent(SDL_MOUSEBUTTONUP);
  repaint_ = true;
  stripDrawn_ = false;
}

void WindowHost::DrawStatistics(player::Canvas& panel) const {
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

void WindowHost::MovePointer(int windowX, int windowY) {
  const DriverPosition position = window_.ToDriver(windowX, windowY);
  // The driver's pointer is in the picture; the desktop's would hide it.
  if (position.insidePicture != cursorHidden_) {
    cursorHidden_ = position.insidePicture;
    SDL_ShowCursor(cursorHidden_ ? SDL_DISABLE : SDL_ENABLE);
  }
  input_.MoveTo(position.x_units, position.y_units);
}

}  // namespace host
