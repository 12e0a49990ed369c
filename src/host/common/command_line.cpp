/*
 * Turns the program's arguments into an Options value, or into an ExitNow with the status to leave
 * with. ParseCommandLine binds the options to fields and locals, lets CLI11 fill them, and then
 * tests by hand which may stand together. Its own refusals are thrown as CLI11 exceptions, so they
 * end in the same handler as the parser's errors. Help and version leave by handlers too, with the
 * status Print returns.
 */
#include "host/common/command_line.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <iostream>

#include "host/common/exit_status.h"
#include "host/common/local_date.h"
#include "host/common/printable.h"
#include "pc/clock_text.h"
#include "player/daily_board.h"
#include "player/player_keys.h"

#ifndef TESSARO_VERSION
#define TESSARO_VERSION "0.0.0"
#endif

namespace host {

namespace {

// The keys of the window, listed after the options.
std::string KeysFooter() {
  std::string text = "Keys in the window:\n";
  for (const player::KeyHelp& key : player::KeysHelp()) {
    std::string keys(key.keys);
    // Pads a short name to 16 characters and keeps a longer one whole, where a plain resize to 16
    // would cut it. A name of 2 characters gets 14 blanks, and its description starts after 18.
    keys.resize(std::max<size_t>(keys.size(), 16), ' ');
    text += "  " + keys + std::string(key.what) + "\n";
  }
  return text +
         "  1 / 0           at the prompt: normal / hard play\n"
         "\n"
         "The player's guide (guide.md, installed with the README) and `man tessaro`\n"
         "tell more: the rules, the colour order, the script language, the exit statuses.";
}

// Options that only the window has a use for.
constexpr const char* kWindowOnly[] = {"--scale",  "--fullscreen", "--square-pixels",
                                       "--record", "--replay",     "--plain",
                                       "--marks",  "--no-results", "--no-resume"};

// A file named after an option that takes one: a value that looks like an
// option is the option itself, its file forgotten ("--script --headless"); an
// empty one names no file at all, and would pass for the option left out.
void NeedsFile(const CLI::App& app, const char* option, const std::string& value) {
  if (app.count(option) > 0 && value.empty()) {
    throw CLI::ValidationError(option, "lacks its FILE: the name given is empty");
  }
  // The size test lets a lone "-" through, which names standard input for --script. A name such as
  // ./-x begins with a dot and passes too.
  if (app.count(option) > 0 && value.size() > 1 && value.front() == '-') {
    throw CLI::ValidationError(option, "lacks its FILE: '" + Quoted(value) +
                                           "' is an option (write ./" + Quoted(value) +
                                           " for a file of that name)");
  }
}

// Help and version go to standard output, which may be a full disk.
int Print(const std::string& text) {
  // The flush forces the write to happen here; left in the buffer, it could fail after success had
  // been returned.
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
  // A switch takes no value: "--no-mouse=0" would otherwise turn it off.
  app.option_defaults()->disable_flag_override();

  // CLI11 keeps references to the bound variables and writes them during parse, so they must live
  // until then. The time stays text here because clock_cs takes it only after ParseClockText
  // accepts it.
  std::string clockText;
  // Options copy the defaults as they are added, so the setting above must come before the first
  // switch.
  app.add_flag("--headless", options.headless, "no window; virtual time; needs --script");
  app.add_option("--script", options.scriptPath, "the input script (- is standard input)")
      ->type_name("FILE");
  app.add_option("--clock", clockText, "the emulated time of day at start (it seeds the board)")
      ->type_name("HH:MM:SS.CC");
  bool daily = false;
  app.add_flag("--daily", daily,
               "the board of today's date instead of --clock, the same for every player");
  app.add_flag("--no-mouse", options.noMouse, "start with no mouse driver installed");
  app.add_flag("--no-graphics", options.noGraphics,
               "start with a display that has no 320 x 200 16-colour mode");
  // The check still refuses 0 or 17. Only its description is blanked, which help would print
  // beside N, repeating the range.
  app.add_option("--scale", options.scale, "window only: whole-number scale, 1 to 16")
      ->check(CLI::Range(1, 16).description(""))
      ->type_name("N");
  app.add_flag("--fullscreen", options.fullscreen, "window only: start full screen");
  app.add_flag("--square-pixels", options.squarePixels,
               "window only: square pixels instead of the 4:3 picture");
  app.add_option("--record", options.recordPath,
                 "window only: write what the player does as a replayable script")
      ->type_name("FILE");
  app.add_option("--replay", options.replayPath,
                 "window only: play a recorded script in the window in real time")
      ->type_name("FILE");
  app.add_flag("--plain", options.plain,
               "window only: the game's picture alone, nothing the window adds (F5)");
  app.add_flag(
      "--marks", options.marks,
      "window only: each coin's colour number drawn small on it and a ring round the pointer (F6)");
  app.add_flag("--no-results", options.noResults, "window only: keep no results file");
  app.add_flag("--no-resume", options.noResume,
               "window only: keep no unfinished game to continue, and offer none");
  app.footer(KeysFooter());
  std::string solveText;
  app.add_option("--solve", solveText, "no window: print the par and bound of the board of --clock")
      ->type_name("normal|hard");
  app.add_option("--solution", options.solutionPath,
                 "with --solve: write a script that replays headless to a win in par clicks")
      ->type_name("FILE");
  app.add_option("--gif", options.gifPath,
                 "with --headless --script: also write the game as an animated GIF")
      ->type_name("FILE");
  app.add_option(
         "--prove", options.proveSeconds,
         "with --solve: seek a proof for at most SECONDS, printing the bracket as it narrows")
      ->check(CLI::Range(0.0, 1e7).description(""))
      ->type_name("SECONDS");
  app.add_option("--threads", options.threads,
                 "with --solve: the threads of the search and the proof (default: all)")
      ->check(CLI::Range(1, 1024).description(""))
      ->type_name("N");

  try {
    app.parse(argc, argv);
    // Empty names are refused first because later checks take an empty path for an option left
    // out: with --script "" and no --headless, the test that --script needs --headless would let
    // the run go on.
    NeedsFile(app, "--script", options.scriptPath);
    NeedsFile(app, "--record", options.recordPath);
    NeedsFile(app, "--replay", options.replayPath);
    if (!clockText.empty() || app.count("--clock") > 0) {
      const auto clock = pc::ParseClockText(clockText);
      if (!clock) {
        throw CLI::ValidationError("--clock", "'" + Quoted(clockText) + "' is not HH:MM:SS.CC");
      }
      options.clock_cs = *clock;
    }
    // Settled before the solve branch returns, so --daily picks the board for --solve as well.
    // --clock is refused beside it since both set clock_cs. The date is read once for both the
    // text and the clock, so the two agree even if midnight passes meanwhile.
    if (daily) {
      if (app.count("--clock") > 0) {
        throw CLI::ValidationError("--daily",
                                   "deals the board of today; it cannot be used with --clock");
      }
      std::string why;
      const auto today = Today(why);
      if (!today) throw CLI::ValidationError("--daily", why);
      options.dailyDate = player::FormatDate(*today);
      options.clock_cs = player::DailyClock(today->year, today->month, today->day);
    }
    NeedsFile(app, "--gif", options.gifPath);
    // This branch returns early, so it makes its own test of the window options. --clock and
    // --daily are in neither list, as they choose the board to solve.
    if (app.count("--solve") > 0) {
      if (solveText != "normal" && solveText != "hard") {
        throw CLI::ValidationError("--solve",
                                   "'" + Quoted(solveText) + "' is neither normal nor hard");
      }
      NeedsFile(app, "--solution", options.solutionPath);
      options.solveMode = solveText == "normal" ? 1 : 0;
      // A solve plays no game: the options of a run of it have no meaning.
      for (const char* option : kWindowOnly) {
        // Counting occurrences, not comparing values, refuses an option even when it is given its
        // default value.
        if (app.count(option) > 0) {
          throw CLI::ValidationError(option, "window only; it cannot be used with --solve");
        }
      }
      for (const char* option :
           {"--headless", "--script", "--no-mouse", "--no-graphics", "--gif"}) {
        if (app.count(option) > 0) {
          throw CLI::ValidationError(option, "plays the game; it cannot be used with --solve");
        }
      }
      return options;
    }
    for (const char* option : {"--solution", "--prove", "--threads"}) {
      if (app.count(option) > 0) throw CLI::ValidationError(option, "needs --solve");
    }
    // This test and the next make --headless and --script a pair: both or neither.
    if (options.headless && options.scriptPath.empty()) {
      throw CLI::ValidationError("--headless", "needs --script FILE");
    }
    if (!options.headless && !options.scriptPath.empty()) {
      throw CLI::ValidationError("--script", "needs --headless");
    }
    // A headless run is known to have its script by now, so testing --headless alone covers both
    // options the message names.
    if (!options.headless && app.count("--gif") > 0) {
      throw CLI::ValidationError("--gif", "needs --headless --script FILE");
    }
    for (const char* option : kWindowOnly) {
      if (options.headless && app.count(option) > 0) {
        throw CLI::ValidationError(option, "window only; it cannot be used with --headless");
      }
    }
    if (!options.replayPath.empty() && !options.recordPath.empty()) {
      throw CLI::ValidationError("--replay", "plays a script; it cannot be used with --record");
    }
  } catch (const CLI::CallForHelp&) {
    // CallForHelp and CallForVersion derive from ParseError, so they must be caught before it, or
    // help would be reported as a usage error.
    return ExitNow{Print(app.help())};
  } catch (const CLI::CallForVersion&) {
    return ExitNow{Print(app.version() + "\n")};
  } catch (const CLI::ParseError& error) {
    std::string message = error.what();
    // A newline, which a quoted argument can bring in, becomes a blank so that the report stays on
    // one line.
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
