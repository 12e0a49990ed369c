// What the command line asked for.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace host {

struct Options {
  bool headless = false;
  std::string scriptPath;  // "-" is standard input
  // The emulated time of day at start, in hundredths of a second since
  // midnight; when absent, the host's local time in a window and 12:00:00.00
  // headless.
  std::optional<uint32_t> clock_cs;
  bool noMouse = false;
  bool noGraphics = false;
  std::optional<int> scale;  // window only: 1 to 16
  bool fullscreen = false;
  bool squarePixels = false;
  std::string recordPath;  // window only
  std::string replayPath;  // window only: a script played in real time
  bool plain = false;      // window only: the game's picture alone
  bool marks = false;      // window only: colour numbers on the coins
  bool noResults = false;  // window only: keep no results file
  bool noResume = false;   // window only: keep no unfinished game, offer none
  // --solve: the GameMode of the board to solve (1 normal, 0 hard).
  std::optional<int16_t> solveMode;
  std::string solutionPath;  // with --solve
  std::string gifPath;       // headless: the game as an animated GIF
  // --daily: the date whose board is dealt, YYYY-MM-DD (clock_cs holds
  // its clock); empty otherwise.
  std::string dailyDate;
  // With --solve: the seconds of wall time to seek a proof for (--prove),
  // and the threads of the search and the proof (--threads; none: all).
  std::optional<double> proveSeconds;
  std::optional<int> threads;
};

constexpr uint32_t kHeadlessDefaultClock_cs = 12u * 60u * 60u * 100u;

}  // namespace host
