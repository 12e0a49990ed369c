// tessaro: the game in a window, or headless on a script.
#include <iostream>
#include <variant>

#include "host/common/command_line.h"
#include "host/headless/headless_host.h"

#ifdef TESSARO_HAS_WINDOW
#include "host/sdl/sdl_host.h"
#endif

int main(int argc, char** argv) {
  const auto parsed = host::ParseCommandLine(argc, argv);
  if (const auto* exit = std::get_if<host::ExitNow>(&parsed)) return exit->status;
  const auto& options = std::get<host::Options>(parsed);
  if (options.headless) return host::RunHeadless(options);
#ifdef TESSARO_HAS_WINDOW
  return host::RunWindow(options);
#else
  std::cerr << "tessaro: this build has no window; run it with --headless --script FILE\n";
  return 2;
#endif
}
