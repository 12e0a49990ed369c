#include "host/common/command_line.h"

#include <CLI/CLI.hpp>
#include <cstdio>
#include <iostream>
#include <regex>

#ifndef TESSARO_VERSION
#define TESSARO_VERSION "0.0.0"
#endif

namespace host {

std::optional<uint32_t> ParseClock(const std::string& text) {
  static const std::regex pattern(R"(^(\d{1,2}):(\d{2}):(\d{2})\.(\d{2})$)");
  std::smatch match;
  if (!std::regex_match(text, match, pattern)) return std::nullopt;
  const uint32_t hours = std::stoul(match[1]);
  const uint32_t minutes = std::stoul(match[2]);
  const uint32_t seconds = std::stoul(match[3]);
  const uint32_t hundredths = std::stoul(match[4]);
  if (hours > 23 || minutes > 59 || seconds > 59) return std::nullopt;
  return ((hours * 60 + minutes) * 60 + seconds) * 100 + hundredths;
}

std::string FormatClock(uint32_t clock_cs) {
  char text[16];
  std::snprintf(text, sizeof text, "%02u:%02u:%02u.%02u", clock_cs / 360000 % 24,
                clock_cs / 6000 % 60, clock_cs / 100 % 60, clock_cs % 100);
  return text;
}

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
      throw CLI::ValidationError("--record", "records the window; it cannot be used with --headless");
    }
  } catch (const CLI::CallForHelp&) {
    std::cout << app.help();
    return ExitNow{0};
  } catch (const CLI::CallForVersion&) {
    std::cout << app.version() << "\n";
    return ExitNow{0};
  } catch (const CLI::ParseError& error) {
    std::string message = error.what();
    for (char& c : message) {
      if (c == '\n') c = ' ';
    }
    std::cerr << "tessaro: " << message << "\n";
    return ExitNow{2};
  }
  return options;
}

}  // namespace host
