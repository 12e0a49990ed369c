#include "host/common/command_line.h"

#include <CLI/CLI.hpp>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <iostream>

#include "host/common/exit_status.h"
#include "host/common/printable.h"

#ifndef TESSARO_VERSION
#define TESSARO_VERSION "0.0.0"
#endif

namespace host {

namespace {

// The keys, as the window, the page, the man page and the player's guide
// list them.
constexpr const char* kKeysHelp = R"(Keys:
  1 / 0           at the prompt: normal / hard play
  Escape          end the game
  any key         at "Hit any key" and during the celebration: go on
  F1 or ?         help (the game's clock stands still; any key closes it)
  F2              a new board (the emulated PC starts again at the time now)
  F3              the same board again
  N / R           at the closing notice: a new board / the same board;
                  any other key closes
  arrow keys      while the game shows its pointer: move it one cell
  Space, Enter    while the game shows its pointer: the mouse button
  H               while the pointer is shown: a hint (moves it to the next cell)
  F5              window: the plain picture, nothing the window adds
  F6              window: colour marks (each coin's colour number)
  Alt+Enter, F11  window: full screen and back

The player's guide (guide.md, installed with the README) and `man tessaro`
tell more: the rules, the colour order, the script language, the exit statuses.)";

// Options that only the window has a use for.
constexpr const char* kWindowOnly[] = {"--scale", "--fullscreen", "--square-pixels", "--record"};

// A file named after an option that takes one: a value that looks like an
// option is the option itself, its file forgotten ("--script --headless").
void NeedsFile(const CLI::App& app, const char* option, const std::string& value) {
  if (app.count(option) > 0 && value.size() > 1 && value.front() == '-') {
    throw CLI::ValidationError(option, "lacks its FILE: '" + Quoted(value) +
                                           "' is an option (write ./" + Quoted(value) +
                                           " for a file of that name)");
  }
}

// Help and version go to standard output, which may be a full disk.
int Print(const std::string& text) {
  std::cout << text << std::flush;
  if (!std::cout) {
    std::cerr << "tessaro: cannot write standard output: " << std::strerror(errno) << "\n";
    return kExitUsage;
  }
  return EXIT_SUCCESS;
}

}  // namespace

std::variant<Options, ExitNow> ParseCommandLine(int argc, char** argv) {
  Options options;
  CLI::App app("Tessaro: make all 96 coins one colour.", "tessaro");
  app.set_version_flag("--version", std::string("tessaro ") + TESSARO_VERSION);
  app.footer(kKeysHelp);

  std::string clockText;
  app.add_flag("--headless", options.headless, "no window; virtual time; needs --script");
  app.add_option("--script", options.scriptPath, "the input script (- is standard input)")
      ->type_name("FILE");
  app.add_option("--clock", clockText, "the emulated time of day at start (it seeds the board)")
      ->type_name("HH:MM:SS.CC");
  app.add_flag("--no-mouse", options.noMouse, "start with no mouse driver installed");
  app.add_flag("--no-graphics", options.noGraphics,
               "start with a display that has no 320 x 200 16-colour mode");
  app.add_option("--scale", options.scale, "window only: whole-number scale, 1 to 16")
      ->check(CLI::Range(1, 16).description(""))
      ->type_name("N");
  app.add_flag("--fullscreen", options.fullscreen, "window only: start full screen");
  app.add_flag("--square-pixels", options.squarePixels,
               "window only: square pixels instead of the 4:3 picture");
  app.add_option("--record", options.recordPath,
                 "window only: write what the player does as a replayable script")
      ->type_name("FILE");

  try {
    app.parse(argc, argv);
    NeedsFile(app, "--script", options.scriptPath);
    NeedsFile(app, "--record", options.recordPath);
    if (!clockText.empty() || app.count("--clock") > 0) {
      const auto clock = ParseClock(clockText);
      if (!clock) {
        throw CLI::ValidationError("--clock", "'" + Quoted(clockText) + "' is not HH:MM:SS.CC");
      }
      options.clock_cs = *clock;
    }
    if (options.headless && options.scriptPath.empty()) {
      throw CLI::ValidationError("--headless", "needs --script FILE");
    }
    if (!options.headless && !options.scriptPath.empty()) {
      throw CLI::ValidationError("--script", "needs --headless");
    }
    for (const char* option : kWindowOnly) {
      if (options.headless && app.count(option) > 0) {
        throw CLI::ValidationError(option, "window only; it cannot be used with --headless");
      }
    }
  } catch (const CLI::CallForHelp&) {
    return ExitNow{Print(app.help())};
  } catch (const CLI::CallForVersion&) {
    return ExitNow{Print(app.version() + "\n")};
  } catch (const CLI::ParseError& error) {
    std::string message = error.what();
    for (char& c : message) {
      if (c == '\n') c = ' ';
    }
    // The message quotes the arguments as they came.
    std::cerr << "tessaro: " << Printable(message) << "\n";
    return ExitNow{kExitUsage};
  }
  return options;
}

}  // namespace host
