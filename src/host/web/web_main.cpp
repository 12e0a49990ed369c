// tessaro.wasm: the game on the emulated PC, shown by the web page.
//
// One module plays game after game: a new board or the same board again
// starts a fresh machine and a fresh game without reloading the page. The
// page reads what the game shows through the few functions exported here;
// it never writes the game's variables.
#include <emscripten.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "game/game.h"
#include "host/common/options.h"
#include "host/common/run_game.h"
#include "host/common/screen_geometry.h"
#include "host/web/browser.h"
#include "host/web/page_view.h"
#include "host/web/web_host.h"
#include "pc/clock_text.h"
#include "pc/screen_text.h"
#include "player/player_keys.h"
#include "player/replay_link.h"
#include "player/result_record.h"
#include "player/statistics.h"
#include "player/status_line.h"

namespace {

// One game on its own machine. The machine outlives the game's run, so
// that the page can still read the screen the program left behind.
struct Session {
  explicit Session(const pc::MachineOptions& options) : machine(options), game(machine) {
    machine.SetHost(&host);
    host.SetGame(&game);
  }
  pc::Machine machine;
  host::web::WebHost host;
  game::Game game;
};

std::unique_ptr<Session> session;
host::web::PageView view;

}  // namespace

// The characters the screen shows, its 25 rows joined by line feeds: how a
// test reads the screen without reading pixels.
extern "C" EMSCRIPTEN_KEEPALIVE const char* tessaro_screen_text() {
  static std::string text;
  text.clear();
  if (!session) return "";
  for (const std::string& row : pc::ScreenRows(session->machine.Video())) {
    text += row;
    text += '\n';
  }
  return text.c_str();
}

// What the page shows around the picture, as host::web::PageState's words.
extern "C" EMSCRIPTEN_KEEPALIVE const int32_t* tessaro_state() {
  if (session) view.Update(session->game, session->machine);
  return view.State().words.data();
}

// The board as it stands, Board[column][row], 96 colours.
extern "C" EMSCRIPTEN_KEEPALIVE const int32_t* tessaro_board() {
  static std::array<int32_t, game::kColumns * game::kRows> board{};
  if (session) {
    for (int c = 0; c < game::kColumns; ++c) {
      for (int r = 0; r < game::kRows; ++r) board[c * game::kRows + r] = session->game.Board[c][r];
    }
  }
  return board.data();
}

// Presses the player made that the game has not taken yet.
extern "C" EMSCRIPTEN_KEEPALIVE int tessaro_presses_waiting() {
  return session ? session->host.PressesWaiting(session->machine) : 0;
}

// The cells clicked so far in this game: column, row, column, row...
extern "C" EMSCRIPTEN_KEEPALIVE const int32_t* tessaro_clicks() { return view.Clicks().data(); }

// The colours of the eight coins, 0xRRGGBB, in the order a flip turns them.
extern "C" EMSCRIPTEN_KEEPALIVE const uint32_t* tessaro_coin_colours() {
  static const std::array<uint32_t, game::kPieceColours> colours = host::web::CoinColours();
  return colours.data();
}

// The status line of the shared player core, its two lines joined by a line
// feed. par < 0: none yet (-1 computing, -2 unavailable); best < 0: none;
// improving: par is the par so far.
extern "C" EMSCRIPTEN_KEEPALIVE const char* tessaro_status_text(int par, int best, int hints,
                                                                int improving) {
  static std::string text;
  if (!session) return "";
  player::StatusFacts facts;
  facts.parState = par >= 0 && improving ? player::ParState::kImproving
                   : par >= 0            ? player::ParState::kKnown
                   : par == -1           ? player::ParState::kComputing
                                         : player::ParState::kUnavailable;
  facts.par = par;
  if (best >= 0) facts.best = best;
  facts.hints = hints;
  const player::StatusLine line =
      player::StatusText(player::WithGameFacts(facts, game::GameView(session->game)));
  text = line.first + "\n" + line.second;
  return text.c_str();
}

// What a key of the player's does now, from the table the window and the
// page share: a player::KeyAction for a player::PlayerKey.
extern "C" EMSCRIPTEN_KEEPALIVE int tessaro_key_action(int playerKey, int helpShown, int afterRun) {
  player::KeySituation situation;
  if (session && !view.Ended()) {
    const game::GameView gameView(session->game);
    situation.phase = gameView.CurrentPhase();
    situation.pointerShown = gameView.PointerShown();
  } else {
    situation.phase = game::Phase::kEnded;
  }
  situation.helpShown = helpShown != 0;
  situation.afterRun = afterRun != 0;
  return static_cast<int>(player::ActionFor(static_cast<player::PlayerKey>(playerKey), situation));
}

// The fragment of a link that replays this game's clicks so far.
extern "C" EMSCRIPTEN_KEEPALIVE const char* tessaro_replay_fragment() {
  static std::string text;
  player::ReplayLink link;
  const auto& state = view.State().words;
  link.clock_cs = static_cast<uint32_t>(state[host::web::PageState::kClock_cs]);
  link.gameMode = static_cast<int16_t>(state[host::web::PageState::kMode] == 0 ? 0 : 1);
  const std::vector<int32_t>& clicks = view.Clicks();
  for (size_t i = 0; i + 1 < clicks.size(); i += 2)
    link.moves.push_back({clicks[i], clicks[i + 1]});
  text = player::FormatReplayLink(link);
  return text.c_str();
}

// A replay link's fragment read: clock, mode, the number of clicks, then
// column and row of each; all -1 when it is not one or is malformed.
extern "C" EMSCRIPTEN_KEEPALIVE const int32_t* tessaro_parse_replay(const char* fragment) {
  static std::vector<int32_t> words;
  words.assign(3, -1);
  const auto link = player::ReadLink(fragment).replay;
  if (!link) return words.data();
  words = {static_cast<int32_t>(link->clock_cs), link->gameMode,
           static_cast<int32_t>(link->moves.size())};
  for (const player::BoardCell& cell : link->moves) {
    words.push_back(cell.column);
    words.push_back(cell.row);
  }
  return words.data();
}

namespace {

// The lines of the results kept that are neither the header nor a result
// this program writes, as they were, and the number of the first.
struct UnreadResults {
  std::string lines;
  int first = 0;
};

// The results kept: the header, then one line a game. Lines that are not
// results this program writes are left out, and noted in `unread`.
std::vector<player::ResultRecord> ReadResults(const char* stored, UnreadResults* unread = nullptr) {
  std::vector<player::ResultRecord> records;
  std::string_view text = stored == nullptr ? "" : stored;
  // The lines are of the version the first line names (the first pages
  // stored the columns of version 1 alone).
  // With no version named, a line may be of either form.
  std::optional<int> version;
  for (int number = 1; !text.empty(); ++number) {
    const size_t end = text.find('\n');
    const std::string_view line = text.substr(0, end);
    const auto named = number == 1 ? player::ResultsVersionOf(line) : std::nullopt;
    if (named) version = named;
    auto record = player::ParseResult(line, version.value_or(player::kResultsVersion));
    if (!record && !version) record = player::ParseResult(line, 2);
    if (record) {
      records.push_back(*record);
    } else if (unread != nullptr && !line.empty() && !named &&
               !(number == 2 && version && line == player::ResultColumns(*version))) {
      if (unread->first == 0) unread->first = number;
      unread->lines += std::string(line) + '\n';
    }
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
  return records;
}

UnreadResults lastUnread;

std::string WriteResults(const std::vector<player::ResultRecord>& records) {
  std::string text = player::ResultsHeader();
  for (const player::ResultRecord& record : records) text += player::FormatResult(record) + '\n';
  return text;
}

}  // namespace

// The results kept as they should be stored: only whole, valid lines. What
// it leaves out, tessaro_results_unread() and tessaro_results_first_unread()
// then give.
extern "C" EMSCRIPTEN_KEEPALIVE const char* tessaro_results_clean(const char* stored) {
  static std::string text;
  lastUnread = {};
  text = WriteResults(ReadResults(stored, &lastUnread));
  return text.c_str();
}

// The lines the last clean left out, each with its line feed.
extern "C" EMSCRIPTEN_KEEPALIVE const char* tessaro_results_unread() {
  return lastUnread.lines.c_str();
}

// The number of the first line it left out; 0 when it left out none.
extern "C" EMSCRIPTEN_KEEPALIVE int tessaro_results_first_unread() { return lastUnread.first; }

// The results kept with this finished game added (par < 0: none).
extern "C" EMSCRIPTEN_KEEPALIVE const char* tessaro_results_add(const char* stored,
                                                                const char* date, int hints,
                                                                int par) {
  static std::string text;
  std::vector<player::ResultRecord> records = ReadResults(stored);
  const auto& state = view.State().words;
  player::ResultRecord record;
  record.date = date;
  record.clock_cs = static_cast<uint32_t>(state[host::web::PageState::kClock_cs]);
  record.gameMode = static_cast<int16_t>(state[host::web::PageState::kMode] == 0 ? 0 : 1);
  record.outcome = state[host::web::PageState::kOutcome] == int32_t(host::web::PageOutcome::kWin)
                       ? player::Outcome::kWin
                       : player::Outcome::kQuit;
  record.clicks = state[host::web::PageState::kClicks];
  record.flips = state[host::web::PageState::kFlips];
  record.hints = hints;
  if (par >= 0) record.par = par;
  // A record this program could not read back is not kept.
  if (player::ParseResult(player::FormatResult(record))) records.push_back(record);
  text = WriteResults(records);
  return text.c_str();
}

// The fewest clicks of a win kept for a board; -1 when there is none.
extern "C" EMSCRIPTEN_KEEPALIVE int tessaro_results_best(const char* stored, uint32_t clock_cs,
                                                         int mode) {
  const std::vector<player::ResultRecord> records = ReadResults(stored);
  return player::BestOnBoard(records, clock_cs, static_cast<int16_t>(mode)).value_or(-1);
}

// The statistics of the results kept, as player::StatisticsJson gives
// them, the runs of days with a daily win counted to `today` (YYYY-MM-DD).
extern "C" EMSCRIPTEN_KEEPALIVE const char* tessaro_statistics(const char* stored,
                                                               const char* today) {
  static std::string text;
  const auto date = player::ParseDate(today == nullptr ? "" : today);
  text = player::StatisticsJson(
      player::StatisticsOfText(stored == nullptr ? "" : stored, date.value_or(player::Date{})));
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

}  // namespace

int main() {
  using namespace host::web;

  const host::PictureSize box = host::PictureUnit(false);
  SetPictureBox(box.width, box.height);

  const player::LinkRead named = player::ReadLink(AddressFragment());
  uint32_t clock_cs = named.clock_cs.value_or(LocalTimeOfDay_cs());
  std::string linkNote = LinkNote(named);

  for (;;) {
    pc::MachineOptions options;
    options.timeOfDay_cs = clock_cs;
    session = std::make_unique<Session>(options);
    view.Start(clock_cs);
    session->host.SetPollObserver([] { view.Observe(session->game, session->machine); });
    ShowClockLink(pc::FormatClockText(clock_cs), linkNote);
    linkNote.clear();

    host::GameEnd end;
    std::optional<RestartRequest> restart;
    try {
      end = host::PlayGame(session->game);
    } catch (const RestartRequest& request) {
      restart = request;
    }
    if (!restart) {
      // The closing notice, or the error message, stays on the screen until
      // the player asks for another board.
      view.End(end.status);
      session->host.ShowFrame(session->machine);
      ShowEnd(end.status, end.fault);
      restart = WaitForRestart();
    }
    clock_cs = restart->clock_cs.value_or(LocalTimeOfDay_cs());
  }
}
