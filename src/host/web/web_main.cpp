// tessaro.wasm: the game on the emulated PC, shown by the web page.
//
// One module plays game after game: a new board or the same board again
// starts a fresh machine and a fresh game without reloading the page. The
// page reads what the game shows through the few functions exported here;
// it never writes the game's variables.
#include <emscripten.h>

#include <memory>
#include <string>

#include "game/game.h"
#include "host/common/options.h"
#include "host/web/browser.h"
#include "host/web/page_view.h"
#include "host/web/web_clock.h"
#include "host/web/web_host.h"
#include "pc/screen_text.h"

namespace {

// One game on its own machine. The machine outlives the game's run, so
// that the page can still read the screen the program left behind.
struct Session {
  explicit Session(const pc::MachineOptions& options) : machine(options), game(machine) {
    machine.SetHost(&host);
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

// The cells clicked so far in this game: column, row, column, row...
extern "C" EMSCRIPTEN_KEEPALIVE const int32_t* tessaro_clicks() { return view.Clicks().data(); }

// The colours of the eight coins, 0xRRGGBB, in the order a flip turns them.
extern "C" EMSCRIPTEN_KEEPALIVE const uint32_t* tessaro_coin_colours() {
  static const std::array<uint32_t, game::kPieceColours> colours = host::web::CoinColours();
  return colours.data();
}

int main() {
  using namespace host::web;

  const FragmentClock named = ClockFromFragment(AddressFragment());
  uint32_t clock_cs = named.clock_cs.value_or(LocalTimeOfDay_cs());
  bool fragmentWasBad = named.named && !named.clock_cs;

  for (;;) {
    pc::MachineOptions options;
    options.timeOfDay_cs = clock_cs;
    session = std::make_unique<Session>(options);
    view.Start(clock_cs);
    session->host.SetPollObserver([] { view.Observe(session->game, session->machine); });
    ShowClockLink(host::FormatClock(clock_cs), fragmentWasBad);
    fragmentWasBad = false;

    int status = 0;
    std::string message;
    std::optional<RestartRequest> restart;
    try {
      status = session->game.Main();
    } catch (const RestartRequest& request) {
      restart = request;
    } catch (const game::GameFault& fault) {
      status = 70;
      message = std::string("internal fault: ") + fault.what();
    }
    if (!restart) {
      // The closing notice, or the error message, stays on the screen until
      // the player asks for another board.
      view.End(status);
      session->host.ShowFrame(session->machine);
      ShowEnd(status, message);
      restart = WaitForRestart();
    }
    clock_cs = restart->clock_cs.value_or(LocalTimeOfDay_cs());
  }
}
