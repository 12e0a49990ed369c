// tessaro.wasm: the game on the emulated PC, shown by the web page.
//
// One module plays game after game: a new board or the same board again
// starts a fresh machine and a fresh game without reloading the page. The
// player session (player/session.h) keeps the run of games, as it does for
// the window: page.js gives it the player's keys (tessaro_press) and the
// workers' answers, and reads what to show through the few functions
// exported here; it never writes the game's variables.
//
// Undo, redo and a game continued after a reload are the session's too: it
// logs what the machine gets, and the page plays the log again on a fresh
// machine, unseen, to the game wanted (Session::BeginRebuild). The game in
// play is kept in localStorage after every counted click, to be offered
// when the page is loaded again.
#include <emscripten.h>

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "game/game.h"
#include "host/common/options.h"
#include "host/common/run_game.h"
#include "host/common/screen_geometry.h"
#include "host/web/browser.h"
#include "host/web/page_buttons.h"
#include "host/web/page_replay.h"
#include "host/web/page_services.h"
#include "host/web/page_view.h"
#include "host/web/page_words.h"
#include "host/web/web_host.h"
#include "pc/clock_text.h"
#include "pc/screen_text.h"
#include "player/daily_board.h"
#include "player/kept_game.h"
#include "player/key_dispatch.h"
#include "player/player_keys.h"
#include "player/replay_link.h"
#include "player/session.h"
#include "player/statistics.h"
#include "player/status_line.h"

namespace {

// One game on its own machine. The machine outlives the game's run, so
// that the page can still read the screen the program left behind.
struct Run {
  explicit Run(const pc::MachineOptions& options) : machine(options), game(machine) {
    machine.SetHost(&host);
    host.SetGame(&game);
  }
  pc::Machine machine;
  host::web::WebHost host;
  game::Game game;
};

class BrowserWorkers : public host::web::PageWorkers {
 public:
  int AskPar(int game, int16_t gameMode, uint32_t clock_cs) override {
    return host::web::AskParWorkers(game, gameMode, clock_cs);
  }
  bool AskHint(int game, int question, int16_t gameMode, uint32_t clock_cs, int clicks,
               const game::BoardColours& board, std::optional<player::BoardCell> last) override {
    return host::web::AskHintWorker(game, question, gameMode, clock_cs, clicks, board, last);
  }
};

class BrowserStorage : public host::web::PageStorage {
 public:
  std::optional<std::string> Load() override {
    return host::web::LoadStored(std::string(host::web::kResultsKey));
  }
  void Save(const std::string& text) override {
    // Storage full or refused: the game goes on without it.
    host::web::Store(std::string(host::web::kResultsKey), text);
  }
  bool SetAside(const std::string& lines) override {
    const std::string key(host::web::kResultsAsideKey);
    return host::web::Store(key, host::web::LoadStored(key).value_or("") + lines);
  }
  void Note(const std::string& text) override { host::web::ShowKeptNote(text); }
  std::string Today() override { return host::web::LocalDate(); }
};

std::unique_ptr<Run> run;
host::web::PageView view;
BrowserWorkers workers;
host::web::PagePar par(workers);
BrowserStorage storage;
host::web::PageResults results(storage);
player::Session session(par);
// D asks for the board of the page's own date.
player::KeyDispatch keys(session, [] { return player::ParseDate(storage.Today()); });
host::web::PageReplay replay;
// The game the player asked for next: by default a new board at the time
// of day.
player::NextGame nextGame;
// The board seen still (its pointer up) last, to ask the hint for the
// position after its click while the flip is drawn.
struct StillBoard {
  game::BoardColours board{};
  int clicks = -1;
};
StillBoard still;

// ---- Undo, redo and continue.
// The key the game in play is kept under (player/kept_game.h's text).
constexpr std::string_view kKeptGameKey = "tessaro.game";
// The version a kept game is written and read with, as the window's.
constexpr std::string_view kProgramVersion = TESSARO_VERSION;
// The machine made again: for the same game with its log changed (undo,
// redo), or for the game kept from the last visit.
enum class Rerun : uint8_t { kNone, kRebuild, kContinue };
Rerun rerunAsked = Rerun::kNone;
// Thrown from a poll once a rerun is asked: it unwinds the game to the
// page's main loop, which makes the machine again.
struct RerunRequest {};
// The game's result is kept and what was kept of it to continue is gone.
bool keptGameForgotten = false;
// What the page says as the next game begins (a kept game refused).
std::string nextNote;

void AskRerun(Rerun rerun) {
  rerunAsked = rerun;
  host::web::WakeHost();
}

void ForgetTheGameIfOver() {
  if (keptGameForgotten || !session.OwnGameOver()) return;
  keptGameForgotten = true;
  host::web::Forget(std::string(kKeptGameKey));
}

// Kept once the game waits for the next click after one counted (or an
// undo, a redo, a continue): the log then holds the whole click, its
// release too, and a game continued from it stops where this one waits.
void KeepTheGame(pc::PollKind kind, bool idle) {
  const game::GameView gameView(run->game);
  if (kind != pc::PollKind::kInput || !idle || !gameView.PointerShown()) return;
  const auto game = session.GameToKeep(gameView, std::string(kProgramVersion));
  // Storage full or refused: the game goes on without it.
  if (game) host::web::Store(std::string(kKeptGameKey), player::FormatKeptGame(*game));
}

// First at every poll: a rerun asked for, the game played again from its
// log while the session plays it, and the game kept.
bool AtPoll(pc::Machine& machine, pc::PollKind kind, bool idle) {
  if (rerunAsked != Rerun::kNone) throw RerunRequest{};
  if (session.Rebuilding()) {
    view.Observe(run->game, machine);
    const game::GameView gameView(run->game);
    session.Watch(gameView);
    if (session.FeedRebuild(gameView, machine, kind, idle)) return true;
    if (const auto& refusal = session.Refusal()) {
      // Never played wrongly: a new board, and the page says why.
      host::web::Forget(std::string(kKeptGameKey));
      nextNote = "Not continued: " + *refusal + ".";
      throw host::web::RestartRequest{};
    }
    run->host.Rebase(machine);
  }
  KeepTheGame(kind, idle);
  ForgetTheGameIfOver();
  return false;
}

// The hint the session waits to give, served as soon as the game waits
// in the position it is for: the pointer to the cell, a mark over it.
void ServeHint() {
  if (!run || !session.HintsWaiting()) return;
  const game::GameView gameView(run->game);
  const bool pressOnItsWay = run->host.PressesWaiting(run->machine) > 0;
  // A second look takes up an answer that was in already.
  for (int look = 0; look < 2; ++look) {
    const player::HintServed served = session.ServeHint(gameView, pressOnItsWay);
    if (served.outcome == player::HintOutcome::kNone) continue;
    if (served.outcome == player::HintOutcome::kAnswered && served.cell) {
      run->host.MoveToCell(*served.cell);
      host::web::ShowHintMark(*served.cell, gameView.ClickCount());
      host::web::WakeHost();
    }
    return;
  }
}

void StopReplay(const std::string& note) {
  if (replay.Stop()) host::web::ShowNote(note);
}

// At every poll: what the session follows of the game, the hints asked
// ahead and served, and the replay's next step.
std::optional<double> LookAtTheGame() {
  view.Observe(run->game, run->machine);
  const game::GameView gameView(run->game);
  const bool keptBefore = session.ResultKept();
  if (session.Watch(gameView)) results.Use(session.Clock());
  if (!keptBefore && session.ResultKept() && gameView.HowEnded() == game::Ending::kWin) {
    host::web::ShowLink("This game:", session.LinkToCopy(gameView).text);
  }
  if (gameView.CurrentPhase() == game::Phase::kPlaying) {
    const int clicks = gameView.ClickCount();
    const auto& cells = session.Clicks();
    if (gameView.PointerShown()) {
      still = {gameView.Board(), clicks};
      par.AskAhead(gameView.Board(), clicks);
    } else if (still.clicks + 1 == clicks && static_cast<int>(cells.size()) == clicks) {
      par.AskAhead(still.board, clicks, cells.back());
    }
  }
  ServeHint();
  const host::web::ReplayStep step = replay.Look(gameView, host::web::NowMs());
  if (!step.note.empty() || step.stopped) host::web::ShowNote(step.note);
  if (step.modeKey) run->host.TypeKey(*step.modeKey);
  if (step.click) {
    run->host.MoveToCell(*step.click);
    run->host.Click();
  }
  return replay.WakeAt();
}

}  // namespace

// The characters the screen shows, its 25 rows joined by line feeds: how a
// test reads the screen without reading pixels.
extern "C" EMSCRIPTEN_KEEPALIVE const char* tessaro_screen_text() {
  static std::string text;
  text.clear();
  if (!run) return "";
  for (const std::string& row : pc::ScreenRows(run->machine.Video())) {
    text += row;
    text += '\n';
  }
  return text.c_str();
}

// What the page shows around the picture, as host::web::PageState's words.
extern "C" EMSCRIPTEN_KEEPALIVE const int32_t* tessaro_state() {
  if (run) view.Update(run->game, run->machine);
  return view.State().words.data();
}

// Presses the player made that the game has not taken yet.
extern "C" EMSCRIPTEN_KEEPALIVE int tessaro_presses_waiting() {
  return run ? run->host.PressesWaiting(run->machine) : 0;
}

// The cells clicked so far in this game: column, row, column, row...
extern "C" EMSCRIPTEN_KEEPALIVE const int32_t* tessaro_clicks() { return view.Clicks().data(); }

// The colours of the eight coins, 0xRRGGBB, in the order a flip turns them.
extern "C" EMSCRIPTEN_KEEPALIVE const uint32_t* tessaro_coin_colours() {
  static const std::array<uint32_t, game::kPieceColours> colours = host::web::CoinColours();
  return colours.data();
}

// The status line of the player session, its two lines joined by a line
// feed.
extern "C" EMSCRIPTEN_KEEPALIVE const char* tessaro_status_text() {
  static std::string text;
  if (!run) return "";
  const player::StatusLine line = player::StatusText(session.Facts(game::GameView(run->game)));
  text = line.first + "\n" + line.second;
  return text.c_str();
}

// The live text, the tab's title and the next flip, joined by line feeds.
extern "C" EMSCRIPTEN_KEEPALIVE const char* tessaro_page_words() {
  static std::string text;
  std::string note;
  if (run) {
    view.Update(run->game, run->machine);
    note = session.Facts(game::GameView(run->game)).note;
  }
  const host::web::PageWords words = host::web::WordsFor(view.State(), note);
  text = words.says + "\n" + words.title + "\n" + words.nextFlip;
  return text.c_str();
}

// The par as the page shows it (-1 none yet, -2 unavailable), whether the
// solver still seeks a shorter game, and the hints given.
extern "C" EMSCRIPTEN_KEEPALIVE const int32_t* tessaro_par_facts() {
  static std::array<int32_t, 3> facts{};
  const player::ParState state = par.Current();
  facts[0] = state == player::ParState::kUnavailable ? -2
             : state == player::ParState::kKnown || state == player::ParState::kImproving
                 ? par.Par()
                 : -1;
  facts[1] = state == player::ParState::kImproving ? 1 : 0;
  facts[2] = session.Hints();
  return facts.data();
}

// A player's key (player::PlayerKey) where it is pressed, through the
// player's key dispatch (player/key_dispatch.h): the player::KeyAction
// returned says what is left for the page to do. panelShown: the help or
// the statistics are over the page (the help may have been opened by its
// button or closed by its own); modifier: Shift, Ctrl or Alt alone, which
// leaves a replay playing.
extern "C" EMSCRIPTEN_KEEPALIVE int tessaro_press(int playerKey, int repeat, int panelShown,
                                                  int modifier) {
  // The page's dialogs say whether the help is up: one closed by its own
  // button, or by this key, is closed for the session now, not at the
  // dialog's close event, which the next key may come before.
  session.CloseHelp();
  std::optional<game::GameView> gameView;
  if (run) gameView.emplace(run->game);
  player::KeyEvent event;
  event.afterRun = view.Ended();
  event.key = host::web::PageKey(static_cast<player::PlayerKey>(playerKey), event.afterRun);
  event.repeat = repeat != 0;
  event.modifier = modifier != 0;
  event.panelShown = panelShown != 0;
  event.replaying = replay.Active();
  const player::KeyEffect effect = keys.Press(event, gameView ? &*gameView : nullptr);
  if (!event.panelShown && !event.modifier) StopReplay("Replay stopped: your turn.");
  if (effect.next) {
    // A game left for another board is over.
    ForgetTheGameIfOver();
    nextGame = *effect.next;
  }
  if (effect.rebuild) {
    AskRerun(effect.action == player::KeyAction::kContinue ? Rerun::kContinue : Rerun::kRebuild);
  }
  if (effect.action == player::KeyAction::kHint) ServeHint();
  return static_cast<int>(effect.action);
}

// The line to share after a daily game that has ended, its replay link
// after it; empty when there is none.
extern "C" EMSCRIPTEN_KEEPALIVE const char* tessaro_share_text() {
  static std::string text;
  text = run ? session.ShareText(game::GameView(run->game)).value_or("") : "";
  return text.c_str();
}

// How the share went: there was a text to share, and the clipboard took it.
extern "C" EMSCRIPTEN_KEEPALIVE void tessaro_shared(int hadText, int copied) {
  session.NoteShared(hadText != 0, copied != 0);
}

// A replay link's game is being played.
extern "C" EMSCRIPTEN_KEEPALIVE int tessaro_replaying() { return replay.Active() ? 1 : 0; }

// The player did something else with the page (a tap, a button): a game
// kept from the last visit is no longer offered.
extern "C" EMSCRIPTEN_KEEPALIVE void tessaro_player_acted() {
  StopReplay("Replay stopped: your turn.");
  session.DropOffer();
}

// The page's buttons for the game (page_buttons.h), as bits: shown, live,
// main; by the state the page read last (tessaro_state).
extern "C" EMSCRIPTEN_KEEPALIVE const uint32_t* tessaro_buttons(int hintAvailable) {
  static std::array<uint32_t, 3> words{};
  host::web::ButtonFacts facts;
  facts.ended = view.Ended();
  facts.shareText = facts.ended && run && session.HasShareText(game::GameView(run->game));
  // Undo and redo take the player's own clicks, none while a replay plays.
  const bool own = !replay.Active() && !session.Rebuilding();
  facts.undo = own ? session.Log().Clicks() : 0;
  facts.redo = own ? session.RedoLeft() : 0;
  facts.offer = session.Offered().has_value();
  facts.quitHeld = own && session.QuitHeld();
  facts.hintAvailable = hintAvailable != 0;
  const host::web::PageButtons buttons = host::web::ButtonsFor(view.State(), facts);
  words = {buttons.shown, buttons.live, buttons.main};
  return words.data();
}

// The game kept from the last visit, while it is offered: its board's clock
// and clicks ("12:00:00.00, 3 clicks"); empty when none is.
extern "C" EMSCRIPTEN_KEEPALIVE const char* tessaro_offer() {
  static std::string text;
  text.clear();
  if (const auto& offered = session.Offered()) {
    const int clicks = offered->log.Clicks();
    text = pc::FormatClockText(offered->clock_cs) + ", " + std::to_string(clicks) +
           (clicks == 1 ? " click" : " clicks");
  }
  return text.c_str();
}

// The page is hidden or goes: the quit held at the closing notice while U
// could take the Escape back is kept, and the game kept to continue goes,
// for a tab the browser may evict unseen, as a phone does.
extern "C" EMSCRIPTEN_KEEPALIVE void tessaro_page_hidden() {
  session.KeepTheQuit();
  ForgetTheGameIfOver();
}

// The help closed, by a key or otherwise.
extern "C" EMSCRIPTEN_KEEPALIVE void tessaro_help_closed() { session.CloseHelp(); }

// A par worker's answer (par < 0: none found; final 0: the par so far).
extern "C" EMSCRIPTEN_KEEPALIVE void tessaro_par_reply(int game, int found, int final) {
  par.ParReply(game, found, final != 0);
}

// The hint worker's answer (column < 0: no cell).
extern "C" EMSCRIPTEN_KEEPALIVE void tessaro_hint_reply(int game, int question, int column,
                                                        int row) {
  par.HintReply(game, question, column, row);
  ServeHint();
}

// The fragment of a link that replays this game's clicks so far.
extern "C" EMSCRIPTEN_KEEPALIVE const char* tessaro_replay_fragment() {
  static std::string text;
  if (!run) return "";
  text = session.LinkToCopy(game::GameView(run->game)).text;
  return text.c_str();
}

// The results kept, read once the game first waits for the player: a
// damaged value is mended then, before any game needs it.
extern "C" EMSCRIPTEN_KEEPALIVE void tessaro_read_results() { results.Read(); }

// The statistics of the results kept, as player::StatisticsJson gives them,
// the runs of days with a daily win counted to today.
extern "C" EMSCRIPTEN_KEEPALIVE const char* tessaro_statistics() {
  static std::string text;
  const auto date = player::ParseDate(storage.Today());
  text = player::StatisticsJson(
      player::StatisticsOfText(results.Read(), date.value_or(player::Date{})));
  return text.c_str();
}

namespace {

// What the page says of a link it does not follow, whole or in part.
std::string LinkNote(const player::LinkRead& link) {
  if (link.fault.empty()) return "";
  if (link.clock_cs)
    return "This link's game is not replayed: " + link.fault + ". Its board is dealt.";
  return "This link is not read: " + link.fault + ". This board is dealt at the local time.";
}

// The game kept from the last visit, offered to continue; one that cannot
// be is forgotten, and the page says why.
std::string OfferKeptGame() {
  const std::string key(kKeptGameKey);
  const auto text = host::web::LoadStored(key);
  if (!text) return "";
  auto kept = player::ParseKeptGame(*text, std::string(kProgramVersion));
  if (const auto* why = std::get_if<std::string>(&kept)) {
    host::web::Forget(key);
    return "Not continued: " + *why + ".";
  }
  session.Offer(std::get<player::KeptGame>(std::move(kept)));
  return "";
}

// The board of a game continued is today's daily board when its clock is.
std::optional<player::Date> DailyOf(uint32_t clock_cs) {
  return player::ContinuedBoard(clock_cs, player::ParseDate(storage.Today())).daily;
}

}  // namespace

int main() {
  using namespace host::web;

  const host::PictureSize box = host::PictureUnit(false);
  SetPictureBox(box.width, box.height);

  const player::LinkRead named = player::ReadLink(AddressFragment());
  uint32_t clock_cs = named.clock_cs.value_or(LocalTimeOfDay_cs());
  std::string linkNote = LinkNote(named);
  std::string replayNote;
  if (named.replay) replayNote = replay.Start(*named.replay);

  // A replay link's game is played at once: nothing is offered then.
  if (!named.replay) nextNote = OfferKeptGame();

  std::optional<player::Date> daily;
  Rerun rerun = Rerun::kNone;
  std::optional<player::KeptGame> continued;
  for (;;) {
    // A game quit before is left for good: its quit is kept, and the game
    // kept to continue goes, before the next game's is looked after. (Not
    // through a function of no arguments of ours: one that can reach a
    // wait, called here, would be one that every call through the table of
    // that type may reach, for the page's Asyncify list.)
    session.KeepTheQuit();
    ForgetTheGameIfOver();
    pc::MachineOptions options;
    options.timeOfDay_cs = clock_cs;
    run = std::make_unique<Run>(options);
    view.Start(clock_cs);
    still = {};
    keptGameForgotten = false;
    run->host.SetPollObserver(LookAtTheGame);
    // Through a lambda: a function of this type whose address the program
    // holds would be one that snprintf's calls through the table may reach,
    // for the page's Asyncify list (tools/web/asyncify-list.mjs), and every
    // caller of snprintf would carry Asyncify's code.
    run->host.SetPollTaker([](pc::Machine& machine, pc::PollKind kind, bool idle) {
      return AtPoll(machine, kind, idle);
    });
    run->host.SetDeliveryLog([](uint64_t elapsed_pit, const player::HeldAction& action) {
      session.Logged(elapsed_pit, action);
    });
    if (rerun == Rerun::kRebuild) {
      // The same game, its log cut or made longer, played again unseen.
      session.BeginRebuild();
      ShowInPlay();
    } else {
      session.Begin(clock_cs, &results, true);
      session.SetDaily(daily);
      if (continued) {
        // Its board's best, read now: the deal comes while it is played
        // again, unseen.
        results.Use(clock_cs);
        session.BeginContinue(*continued);
      }
      continued.reset();
      nextGame = {};
      if (!nextNote.empty()) {
        linkNote += (linkNote.empty() ? "" : " ") + std::exchange(nextNote, std::string());
      }
      ShowClockLink(pc::FormatClockText(clock_cs), linkNote);
      if (!replayNote.empty()) ShowNote(replayNote);
      linkNote.clear();
      replayNote.clear();
    }
    rerun = Rerun::kNone;

    host::GameEnd end;
    bool restarted = false;
    try {
      end = host::PlayGame(run->game);
    } catch (const RestartRequest&) {
      restarted = true;
    } catch (const RerunRequest&) {
      rerun = std::exchange(rerunAsked, Rerun::kNone);
    }
    if (rerun == Rerun::kNone && !restarted) {
      session.KeepResult(game::GameView(run->game));
      ForgetTheGameIfOver();
      // The closing notice, or the error message, stays on the screen until
      // the player asks for another board (or takes back the Escape).
      view.End(end.status);
      run->host.ShowFrame(run->machine);
      ShowEnd(end.status, end.fault);
      if (!WaitForRestart([] { return rerunAsked != Rerun::kNone; })) {
        rerun = std::exchange(rerunAsked, Rerun::kNone);
      }
    }
    if (rerun == Rerun::kContinue) {
      continued = session.TakeOffer();
      if (continued) {
        clock_cs = continued->clock_cs;
        daily = DailyOf(clock_cs);
      }
      StopReplay("");
      continue;
    }
    if (rerun == Rerun::kRebuild) continue;
    ForgetTheGameIfOver();
    // Only the first game of the page follows its address.
    StopReplay("");
    const player::GameBoard board = player::NextBoard({clock_cs, daily}, nextGame.sameBoard,
                                                      nextGame.daily, LocalTimeOfDay_cs());
    clock_cs = board.clock_cs;
    daily = board.daily;
  }
}
