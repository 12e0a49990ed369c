/*
 * Splits the command line at the first "--": the words before it go to CLI11 as the probe's own
 * options and steps, and the words after it become the command to measure, untouched. A parse
 * error comes back as the exit status CLI11 gives it, success as an empty optional.
 */
#include "window_probe_options.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <cstring>

std::optional<int> ParseProbeOptions(int argc, char** argv, ProbeOptions& options) {
  CLI::App app{"Measures an X program from outside: start, latency, idle cost, memory."};
  app.add_option("--quiet-ms", options.quiet_ms,
                 "how long the window must draw nothing to be settled")
      ->check(CLI::PositiveNumber);
  app.add_option("--timeout-s", options.timeout_s, "the longest wait for anything")
      ->check(CLI::PositiveNumber);
  app.add_option("steps", options.steps, "key=KEYSYM, click=FX,FY, idle=SECONDS or wait=MS");
  try {
    // Everything after "--" is the program's.
    std::vector<std::string> own;
    int i = 1;
    for (; i < argc && std::strcmp(argv[i], "--") != 0; ++i) own.emplace_back(argv[i]);
    // Without a "--", `i` is argc and the range copied below would begin past its end.
    if (i == argc) throw CLI::RequiredError("a program to measure, after --");
    options.command.assign(argv + i + 1, argv + argc);
    if (options.command.empty()) throw CLI::RequiredError("a program to measure, after --");
    // CLI11 takes the words last first.
    std::reverse(own.begin(), own.end());
    app.parse(own);
  } catch (const CLI::ParseError& error) {
    return app.exit(error);
  }
  return std::nullopt;
}
