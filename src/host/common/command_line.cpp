#include "host/common/command_line.h"

#include <CLI/CLI.hpp>
#include <cstdlib>
#include <iostream>

#include "host/common/exit_status.h"

#ifndef TESSARO_VERSION
#define TESSARO_VERSION "0.0.0"
#endif

namespace host {

std::variant<Options, ExitNow> ParseCommandLine(int argc, char** argv) {
  Options options;
  CLI::App app("Tessaro: make all 96 coins one colour.", "tessaro");
  app.set_version_flag("--version", std::string("tessaro ") + TESSARO_VERSION);

  std::string clockText;
  app.add_flag("--headless", options.headless, "no window; virtual time; needs --script");
  app.add_option("--script", options.scriptPath, "the input script (- is standard input)");
  app.add_option("--clock", clockText,
                 "the emulated time of day at start, HH:MM:SS.CC (it seeds the board)");
  app.add_flag("--no-mouse", options.noMouse, "start with no mouse driver installed");
  app.add_flag("--no-graphics", options.noGraphics,
               "start with a display that has no 320 x 200 16-colour mode");
  auto* scale = app.add_option("--scale", options.scale, "window only: whole-number scale, 1 to 16")
                    ->check(CLI::Range(1, 16));
  (void)scale;
  app.add_flag("--fullscreen", options.fullscreen, "window only: start full screen");
  app.add_flag("--square-pixels", options.squarePixels,
               "window only: square pixels instead of the 4:3 picture");
  app.add_option("--record", options.recordPath,
                 "window only: write what the player does as a replayable script");

  try {
    app.parse(argc, argv);
    if (!clockText.empty() || app.count("--clock") > 0) {
      const auto clock = ParseClock(clockText);
      if (!clock) throw CLI::ValidationError("--clock", "'" + clockText + "' is not HH:MM:SS.CC");
      options.clock_cs = *clock;
    }
    if (options.headless && options.scriptPath.empty()) {
      throw CLI::ValidationError("--headless", "needs --script FILE");
    }
    if (!options.headless && !options.scriptPath.empty()) {
      throw CLI::ValidationError("--script", "needs --headless");
    }
    if (options.headless && !options.recordPath.empty()) {
      throw CLI::ValidationError("--record",
                                 "records the window; it cannot be used with --headless");
    }
  } catch (const CLI::CallForHelp&) {
    std::cout << app.help();
    return ExitNow{EXIT_SUCCESS};
  } catch (const CLI::CallForVersion&) {
    std::cout << app.version() << "\n";
    return ExitNow{EXIT_SUCCESS};
  } catch (const CLI::ParseError& error) {
    std::string message = error.what();
    for (char& c : message) {
      if (c == '\n') c = ' ';
    }
    std::cerr << "tessaro: " << message << "\n";
    return ExitNow{kExitUsage};
  }
  return options;
}

}  // namespace host
