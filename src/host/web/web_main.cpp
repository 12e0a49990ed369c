// tessaro.wasm: the game on the emulated PC, shown by the web page.
#include <emscripten.h>

#include <string>

#include "host/common/options.h"
#include "host/common/run_game.h"
#include "host/common/screen_geometry.h"
#include "host/web/browser.h"
#include "host/web/web_clock.h"
#include "host/web/web_host.h"
#include "pc/screen_text.h"

namespace {

pc::Machine* runningMachine = nullptr;

}  // namespace

// The characters the screen shows, its 25 rows joined by line feeds: how a
// test reads the screen without reading pixels.
extern "C" EMSCRIPTEN_KEEPALIVE const char* tessaro_screen_text() {
  static std::string text;
  text.clear();
  if (runningMachine == nullptr) return "";
  for (const std::string& row : pc::ScreenRows(runningMachine->Video())) {
    text += row;
    text += '\n';
  }
  return text.c_str();
}

int main() {
  using namespace host::web;

  const host::PictureSize box = host::PictureUnit(false);
  SetPictureBox(box.width, box.height);

  const FragmentClock named = ClockFromFragment(AddressFragment());
  pc::MachineOptions options;
  options.timeOfDay_cs = named.clock_cs.value_or(LocalTimeOfDay_cs());
  ShowClockLink(host::FormatClock(options.timeOfDay_cs), named.named && !named.clock_cs);

  // The machine outlives main, so that the page can still read the screen
  // the program left behind.
  static pc::Machine machine(options);
  static WebHost host;
  runningMachine = &machine;
  machine.SetHost(&host);

  const host::GameEnd end = host::PlayGame(machine);
  // The closing notice, or the error message, stays on the screen.
  host.ShowFrame(machine);
  ShowEnd(end.status, end.fault);
  return 0;
}
